#pragma once
// The identification of the appraised item on the certificate: the date and the client's
// address, the estate data, the jewelry type, the two photos, the description and the
// instruments used. Each reads CurrentClient and CurrentJewelry, prints through the line
// printers of the page engine and the text flow, prints nothing for empty data and may break
// pages.

// The item's last update date at the right edge of the current line; the address caption at
// the left margin and the street at the value column (the caption even for an empty street);
// the city, then "state zip" on lines of their own when not blank; then an empty line.
void PrintDateAndClientAddress();
// Executor, deceased and date of death, each when not empty, each followed by an empty line.
void PrintEstateData();
// The jewelry type line and an empty line, when the type is not empty.
void PrintJewelryType();
// The present photos side by side at the right edge of the current line, both checked for
// fit before either is painted; a photo whose file is missing or does not load is skipped.
// The cursor is not moved.
void PrintJewelryPhotos();
// The next PrintJewelryPhotos breaks no page: the photos stay on the page of the item's heading,
// shrunk to the room left there (no page holds them with the heading at their size).
void KeepNextPhotosOnPage();
// Whether KeepNextPhotosOnPage holds for the next PrintJewelryPhotos.
bool NextPhotosKeptOnPage();
// The description, word-wrapped from the value column, and an empty line; nothing when empty.
void PrintDescription();
// The checked instruments joined by "; ", word-wrapped, and an empty line; nothing when none.
void PrintInstrumentList();
