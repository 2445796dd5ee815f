#pragma once
// Word-wrapped text and pictures in the text flow, on the page engine (print/modPrint.h).
//
// A picture is an image in memory (the gem diagrams with their marks) or a picture file, of
// which only the size is read until a page draws it; the page decodes it then at the size it
// is drawn there (at most the device's pixels for its rectangle, never more than its own). A
// picture's "scale size" is its pixel size x 15 twips, the size it has on the screen;
// `PrintPicture` scales it to a whole number of caption lines keeping its proportions. An
// empty picture (a file that was missing or did not load) is never painted and changes
// nothing.
//
// What a page decodes is kept while one document is composed (the logo is drawn on every
// page), in the cache a `DocumentPictures` opens and lets go when it ends; outside one,
// nothing decoded is kept.
//
// The picture memory describes the last painted picture, so that the text printed next runs
// beside a picture standing at the right and can be moved below it.
#include "core/records.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// ---- Picture memory (twips) ---------------------------------------------------------------
extern int LastPictureLeft;
extern int LastPictureTop;
extern int LastPictureHeight; // 0 = no picture
extern int LastPicturePage;   // the PageNumber it was painted on
extern long RightPictureLeft; // left X of the last picture of a row from the right; -1 empty

// Forgets the last picture and empties the row (as at the start of a composition).
void ForgetPictures();

// ---- Pictures ----------------------------------------------------------------------------------
// A picture to print: an image in memory, or a picture file read only as far as its size.
class PrintImage {
public:
    PrintImage() = default;
    // An image in memory, drawn as it is.
    PrintImage(QImage image); // NOLINT(google-explicit-constructor): any image is a picture
    // A file whose picture is `size` pixels large (its orientation applied).
    PrintImage(const QString& file, QSize size) : file_(file), size_(size) {}

    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    // The picture decoded at `pixels` (its own size when that is not smaller in both
    // directions); an image in memory as it is. Through the document's cache while one is
    // composed. A null image when the file no longer reads.
    QImage Decoded(QSize pixels) const;

private:
    QString file_; // empty: image_ is the picture
    QSize size_;
    QImage image_;
};

// The picture of a file, found as LoadPictureIfExists finds it (the exact name, then ignoring
// case), decoded whole; a null image when the file is missing or does not load.
QImage LoadPrintPicture(const QString& path);
// The same file as a picture read only as far as its size (decoded when a page draws it); a
// null picture when the file is missing or is not a picture.
PrintImage OpenPrintPicture(const QString& path);

// The cache of the pictures decoded for one document: open while the document is composed
// (ComposeDocument), emptied when the outermost one ends.
class DocumentPictures {
public:
    DocumentPictures();
    ~DocumentPictures();
    DocumentPictures(const DocumentPictures&) = delete;
    DocumentPictures& operator=(const DocumentPictures&) = delete;
};
// How many decoded pictures the cache holds now.
int DecodedPictureCount();

// The picture's size in twips at screen resolution (pixels x 15).
double PictureScaleWidth(const PrintImage& picture);
double PictureScaleHeight(const PrintImage& picture);

// Paints the picture `lines` caption lines high (Label font) at (aligned X, y), keeping its
// proportions, breaking the page first when it does not fit (y then becomes the new page's
// CurrentY). On a page where nothing has been printed since a break's furniture it shrinks to
// the room left instead. Align: 0 LeftX, 1 at RightX (starts a row from the right), 2 centred,
// 3 CurrentX, 4 left of the row's previous picture (RightX when the row is empty), other 0.
// Records the picture memory; the cursor is not moved.
void PrintPicture(const PrintImage& picture, int align, int& y, int lines);
// Breaks the page when the picture's expected printed height (one printer dot per pixel,
// clamped to one to two times `lines` caption lines) would pass BottomLimit from y.
void EnsurePictureFits(const PrintImage& picture, int y, int lines);
// That expected height in twips; 0 for an empty picture. Applies the Label font.
int ExpectedPictureHeight(const PrintImage& picture, int lines);
// The logo's painting: at y, never breaking the page; a picture taller than the room down to
// BottomLimit is shrunk to that room (proportions kept). Used by PrintLogo.
void PaintPictureWithoutBreak(const PrintImage& picture, int align, int y, int lines);

// Before `lines`, which print pictures and the text that goes with them: the page breaks first
// when, as `lines` would print them from here, a picture would end this page with the text
// after it on the next, or (with `headingBefore`) stand on a later page than the first text of
// `lines` (the heading it belongs to). Gives true when no page holds them together as they
// come (not even the next, or no break may happen): the caller then keeps the pictures on the
// page of their text, shrunk to the room left there.
bool KeepPicturesWithText(const std::function<void()>& lines, bool headingBefore);

// ---- Text beside a picture ---------------------------------------------------------------------
bool IsBesidePicture();
// Below the last picture (+ PictureGap) when it still stands beside the cursor.
void MoveBelowPicture();
// MoveBelowPicture when the last picture lies in the left third of the text area.
void MoveBelowLeftPicture();
// The width of a line from x with no picture beside it: to RightX, or when narrow to two thirds
// into the text area from LeftX (to RightX all the same where that would leave less than a
// quarter of the room).
int FullLineWidth(double x, bool narrow);
// Width left for text on the current line from CurrentX: FullLineWidth when narrow;
// else two gaps before a picture beside the line (to RightX when that leaves nothing); else
// to RightX. Whole twips.
int AvailableLineWidth(bool narrow);

// ---- Room for a text ------------------------------------------------------------------------
// The text up to its first CR or LF.
QString FirstParagraph(const QString& text);
// The room a text needs on its lines to read as text, in the font applied: its widest word and
// twenty characters of the font, whichever is wider, but no more than `full` (a whole line).
double RoomToReadAsText(const QString& text, double full);
// RoomToReadAsText of a text, measured when first asked.
class ReadingRoom {
public:
    ReadingRoom(const QString& text, double full) : text_(text), full_(full) {}
    double operator()() const;

private:
    const QString& text_;
    double full_;
    mutable double room_ = -1;
};
// A line from x beside a picture standing right of x, with less room before it than `needed`
// gives, goes below the picture, unless `whole` (not empty) fits there. Nothing with narrow
// lines, or with no such picture beside the line.
void LeaveNarrowRoomBesidePicture(double x, const ReadingRoom& needed, bool narrow,
                                  const QString& whole);
// Where a number with the unit or the stop after it ("6.49mm", "3,5cm", "18K", "6.") that a
// cut at `at` (the first character of the next line) would split begins, in the word from
// wordStart; -1 when the cut splits none.
qsizetype NumberWithUnitStart(const QString& text, qsizetype wordStart, qsizetype at);
// Where a word that a cut at `at` would split must be cut instead: before the number with its
// unit that the cut would split (NumberWithUnitStart), or where the cut would leave the word's
// stop ("era" / ".") to begin the next line alone, after a hyphen or slash of the word before it,
// else one character earlier; -1 when the cut may stay.
qsizetype KeptPieceStart(const QString& text, qsizetype wordStart, qsizetype at);
// Where the text of a value printed after its caption starts, the caption having left the
// cursor at x0: there when the text fits there whole (one paragraph), or when the room from x0
// reads as text and holds the text's widest word (RoomToReadAsText); else the cursor goes to the
// next line and the text starts at minX. The element's font must be applied.
double StartOfValue(const QString& text, double x0, int minX, bool narrow);
// Whether StartOfValue would begin the text on the next line. The cursor is left as it is.
bool ValueStartsBelow(const QString& text, double x0, int minX, bool narrow);
// Before the caption (LabelElement) of a value that wraps at the cursor (the wrap element's
// Align 3): when the value will start on the line below the caption, the page breaks first
// unless the caption's line and that line both fit, so that a caption never ends a page
// without its value.
void KeepCaptionWithValue(const QString& text, int minX, bool narrow);

// ---- Word-wrap ----------------------------------------------------------------------------------
// The element whose Value is wrapped: TextElement in the certificate modes (3, 5, 6) and the
// list report, the section element of the cover letter, limiting conditions or appendix in
// modes 0, 1 and 2.
Layout_Rec& WrapElement();
// Prints LabelElement, then the wrap element's text word-wrapped from at least minX; ends at
// the start of the line below the text (one more empty line with newLineAfter). A blank text
// prints nothing with skipWhenBlank, else the caption alone. CR, LF and CR LF each end a
// paragraph; two in a row give an empty line. A word longer than the line is cut where it no
// longer fits, but never inside a number with its unit. A value that a caption leaves too little
// room beside it starts on the next line at minX (StartOfValue); lines beside a picture too
// narrow for the text to read go below it. A section element aligned right or centred wraps to the
// width from minX to the right limit and places each line by its alignment. May break pages.
void PrintWrappedText(bool newLineAfter, bool skipWhenBlank, int minX, bool narrow);
// The wrap's rule for a paragraph's last line: the page breaks before the line about to print,
// the page's last, where the rest of its paragraph (`after`, on one line from nextX) would
// otherwise start the next page alone. For the wrap's reference, which keeps the same rule.
void BreakBeforeLoneLastLine(QStringView after, double nextX, bool narrow);
// The text word-wrapped as PrintWrappedText wraps it, without a caption and as it stands
// (leading blanks kept), from the cursor's line: the rest of a text that PrintWrappedText
// began, paragraphs after paragraphs. Nothing for an empty text.
void PrintWrappedParagraphs(const QString& text, int minX);
// The element's Value, which would not stay between LeftX and RightX on its line, word-wrapped
// there: from the cursor (at least LeftX), further lines from the value column when the text
// started right of it; aligned right or centred, each line placed by its alignment between
// LeftX and RightX. The cursor stays at the end of the last line. Used by PrintElement.
void WrapOverlongElement(const Layout_Rec& element);
// Caption and value from the value column, the value wrapped; nothing when it is blank.
void PrintLabelValue(const QString& label, const QString& value);
// The same, the lines ending two thirds into the text area; a word longer than that column (and
// no longer than a line to RightX) runs on whole past it.
void PrintLabelValueNarrow(const QString& label, const QString& value);
