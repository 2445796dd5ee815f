#pragma once
// The reports program's list of selected appraisals, printed by the page engine in the list
// mode: the list header (print/Furniture.h), one row of six column captions, then two lines
// per appraisal with an empty line between appraisals, and the count at the end. The captions
// are written into the fields of the current client and item by SetupListReport, so that the
// caption row is printed like an appraisal row; the reports program builds the headers of its
// grid and its export from the same fields.
#include <QString>
#include <array>
#include <cstdint>

// The X where the next cell starts (twips).
extern long ListColumnX;
// The widths of the six columns (twips): name, telephone, jewelry, certificate number, value,
// last update; fixed by SetListColumns from the captions. The value and the last update are at
// least as wide as the widest amount and date they can print (or the widest word of their
// caption); when the columns pass the text area they give up room as much as the page lacks:
// first what their texts do not use (ListWidestTexts), but not below the widest word of their
// caption, then the text columns, the widest first, down to one width (a text wider than its
// column continues on a second line of the row); never the value and the last update below
// what they need: no amount or date is ever cut. A caption wider than its column goes on two
// lines.
extern std::array<int, 6> ListColumnWidths;

// The widest amount text that the rows of the list print (FormatMoney of their largest value),
// set by the composition before SetListColumns; empty for the largest amount that can be typed.
extern QString ListWidestAmount;
// The widest text (twips, Text font) that the printed rows put in each of the four text
// columns, set by the composition before SetListColumns; -1 where it is not known. A column
// whose texts are narrower than its width gives up that spare room before any column cuts a
// text.
extern std::array<int, 4> ListWidestTexts;

// Writes the captions into CurrentClient and CurrentJewelry, today's date into the client's
// txtU_Date, and the print options of a list (page numbers on, one copy, no printed
// components), and clears ListWidestAmount and ListWidestTexts. Draws nothing.
void SetupListReport();
// Prints the caption row (one line, or two when a caption is wider than its column), fixes
// ListColumnWidths, then two lines down.
void SetListColumns();
// The two lines of the current appraisal, then two lines down, or a page break when two more
// lines would not fit. A name, phone number, jewelry or certificate number wider than its
// column is broken between its words and continues on a line of its own below the first (a
// row of three lines starts a new page when it would pass the text area); a first word wider
// than its column is cut with "…". The address takes the room that the type leaves beside it,
// and the type runs to the end of the text area. Every cell keeps at least a blank before the
// next column, and a tab, CR or LF inside a text prints as a blank.
void PrintListRow();
// "Total: ", a blank and the count at the left margin, cut to the text area only.
void PrintListTotal(int16_t count);
// The caption (Label font) at ListColumnX; returns its width rounded to a whole twip.
int PrintColumnCaption(const QString& text);
// The text (Text font) at ListColumnX, cut to the width and then ending with "…";
// ListColumnX moves on by the width. (The amount and the date of a row are printed whole.)
void PrintListCell(const QString& text, int width);
// The longest beginning of the text, leading blanks removed, that is not wider than `width` in
// the Text element's font on the output device. No ellipsis.
QString ClipTextToWidth(const QString& text, int width);
