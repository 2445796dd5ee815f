#pragma once
// The component sections of a certificate: diamonds and colored stones (with their gem
// diagrams and the plotted marks), watches, pearls, metals and other items.
//
// A composition calls the section printers for the current item, in its order: watches, then
// diamonds and colored stones, then pearls, metals and other items. Each section printer reads
// the item's component array and count (core/records.h); it prints nothing when the count is
// 0. Otherwise it prints the section's caption at the left margin, and then each component in
// turn, copied into its current record (CurrentGem, CurrentWatch, CurrentPearl, CurrentMetal,
// CurrentMisc), followed by an empty line. The first attribute line starts on the caption's
// line at the value column. Every printer may break pages with the furniture of the mode.
//
// The component printers print the current record; `count` is the number of components of
// the section and `index` the 1-based position (more than one component are numbered
// "(1) ", "(2) " ...). Each ends with the component's value line (nothing under grand-total-
// only or for a value not above 0).
#include "core/records.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

// ---- Section printers (the entries of a composition) ----------------------------------------
void PrintWatchSection();
void PrintDiamondSection();
void PrintColoredStoneSection();
void PrintPearlSection();
void PrintMetalSection();
void PrintMiscItemSection();

// ---- Stones (CurrentGem) ----------------------------------------------------------------------
void PrintDiamond(int count, int index);
void PrintColoredStone(int count, int index);
// The measurements, the computed depth percentage, table, pavilion depth, crown angle, girdle
// (diamonds), bow-tie and bulge (colored stones).
void PrintStoneProportions();
// The dimensions line from the measurements as typed; nothing when none is typed.
void PrintStoneMeasurements();
// The chosen treatments joined by "; ".
void PrintEnhancementList();
// The descriptions of the plotted inclusions (blemishes), each code named once; nothing for a
// stone whose chart is not printed or a line of several stones.
void PrintInclusionList();
void PrintBlemishList();

// ---- Gem diagrams -----------------------------------------------------------------------------
// The mark colours (0x00BBGGRR): blemishes green, inclusions red.
inline constexpr int32_t kBlemishMarkColor = 0x008000;
inline constexpr int32_t kInclusionMarkColor = 0x0000FF;

// The bottom and top view outlines of CurrentGem's shape with its marks, at the right margin
// (the top view left of the bottom view), Min_Diagram_Plot caption lines high; the text that
// follows runs beside them. Nothing for a line of several stones or a chart not to be printed
// (the picture memory is emptied all the same); a missing outline is left out. The outline
// files are never written: the marks go on a copy.
void PrintGemDiagrams();
// The next PrintGemDiagrams follows the section's heading without a page break of its own:
// the heading's page was chosen to hold both (KeepLinesTogether), or is the best there is.
void KeepNextDiagramsWithHeading();
// Before the diagrams of a stone (not the first of its section): the page breaks first when the
// diagrams would end this page and the stone's first lines (`firstLines`) begin the next.
void KeepDiagramsWithFirstLine(const std::function<void()>& firstLines);
// The height the current stone's diagrams are expected to take on the page (the fit check of
// PrintGemDiagrams); 0 when the stone prints none.
int GemDiagramsHeight();
// Draws the marks of one view (0 top, 1 bottom) of CurrentGem on the picture, blemishes first,
// then inclusions, scaled from the chart on which they were placed to the picture. Nothing
// when the stored chart height is not above 0. The picture must be one a painter can draw on
// (ARGB32 or RGB32).
void DrawChartMarks(QImage& picture, int side);

// ---- Watches, pearls, metals, other items -------------------------------------------------------
void PrintWatch(int count, int index);
void PrintPearl(int count, int index);
// The maximum size, the strand lengths and the composition of strung pearls.
void PrintPearlStrands();
void PrintMetal(int count, int index);
void PrintMiscItem(int count, int index);

// ---- Shared by the component printers -----------------------------------------------------------
// "(index) " when count > 1, else "".
QString ComponentNumberLabel(int count, int index);
// Screen label k ("" when the list has no such entry).
QString ScreenLabel(int k);
// The text with trailing blanks removed.
QString RightTrimmed(const QString& text);
