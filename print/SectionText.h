#pragma once
// The free texts of a document (cover letter, limiting conditions, appendix) with their
// mail-merge placeholders: "<<", a name of the InsertNames list, ">>". The composition copies
// the text of the part it composes into SectionText; MergePlaceholders replaces each known
// placeholder in place by the value of the name's index, and PrintSectionBody prints the
// result word-wrapped in the font and alignment of the part's layout element.
//
// Positions count characters of the text (QString positions), never bytes.
#include <QString>

// The body of the section being composed; set by the composition, merged in place.
extern QString SectionText;

// Replaces the placeholders of SectionText. A placeholder whose name is not in the list stays
// as written (a known placeholder inside it is still merged); a "<<" with no later ">>" ends
// the merge. Inserted values are never merged again. A "." right after a value that ends in
// "." is dropped, so that no full stop is doubled.
void MergePlaceholders();
// The index of the first InsertNames entry equal (case-sensitive, untrimmed) to the name
// between the brackets of `placeholder` (the whole text from "<<" to ">>"); -1 when none.
// The empty entry that the list reader adds behind the list's entries never matches.
int FindInsertName(const QString& placeholder);
// Removes `length` characters of SectionText at `position` (1-based) and inserts the value of
// the insert index there when it is not empty.
void ReplacePlaceholder(qsizetype position, qsizetype length, int index);
// The value a placeholder of the insert index stands for ("" for the indices that stand for
// nothing: 7, 12, 18 and above, and negative ones). In a combined certificate (two or more
// selected items) the jewelry type (15) lists every item's type and the description (16) every
// item's type and description, in certificate order, "; " between the items.
QString PlaceholderValue(int index);
// Prints the text as the body of the current section: an empty caption, then the text
// word-wrapped from the section element's aligned position; an empty text still prints one
// blank line. May break pages with the section's furniture. The last `closingParagraphs`
// paragraphs are the text's closing (ClosingParagraphs): they never stand on a page of their
// own where the body's last lines can go with them.
void PrintSectionBody(const QString& text, int closingParagraphs = 0);
// How many of the text's last paragraphs (CR LF, CR or LF ending each) are its closing: the
// sign-off and what follows it, such as the appraiser's name and the store's name and address.
// They are the trailing paragraphs each of at most 60 characters or made of placeholders only,
// from the first that is not empty, at most six that are not; 0 when there are more, or none,
// or nothing before them. Counted on the text before the merge.
int ClosingParagraphs(const QString& text);
