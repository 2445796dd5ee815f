#pragma once
// Document composition: the whole document of the current appraisal laid out on OutputDevice,
// section by section (cover letter, limiting conditions, the certificate proper, appendix),
// each section only when its printed-component flag of CurrentJewelry is exactly -1.
//
// Whoever runs a composition (the preview window, a print job, a test, the benchmark, the page
// tool) gives it a host: the progress value, the cancel request and the number of copy passes.
// A composition asks the host at every check whether to stop; the preview lets the window's
// events through there, so that Finish reaches a running composition.
//
// Typical use (the preview window):
//     PrepareComposition();                 // canvas as OutputDevice, date text, logo
//     print::CompositionHost host;           // or the window's own host
//     ComposeDocument(host);                // pages on OutputDevice; LastFormOk -1 or 0
#include <cstdint>

namespace print {

// What a running composition reads and writes of its runner.
class CompositionHost {
public:
    virtual ~CompositionHost() = default;

    // 0 to 100; a bar shows it rounded.
    float Progress = 0;
    // -1 asks the running composition to stop at its next check; ComposeDocument sets it to 0
    // when it starts.
    int16_t CancelRequested = 0;
    // How many times the running job sends the whole document (at least 1); every progress
    // share is divided by it.
    int16_t CopyPassCount = 1;

    // Run at each check, before CancelRequested is read: the preview window lets its events
    // through here. Nothing by default.
    virtual void Check() {}
    // Run after Progress changed: the preview window moves its bar. Nothing by default.
    virtual void ProgressChanged() {}
};

} // namespace print

// Prepares the print layer for a composition on the preview canvas: the canvas becomes
// OutputDevice, the list header's date text is today's date, and the store logo is loaded from
// the exported logo file when the Picture element prints (a missing or unreadable file leaves
// no logo). Run by the preview window when it loads and by the page tool.
void PrepareComposition();

// Lays out the whole document on OutputDevice. The caller has set OutputDevice, loaded the print
// setup, filled CurrentClient and CurrentJewelry with its component arrays and set
// SelectedItems/SelectedItemCount (the reports program: CompositionMode = ModeListReport after
// SetupListReport, SelectedItemCount = the rows of ReportList). Leaves the pages, PageNumber one
// past the last page, LastFormOk (-1 complete, 0 cancelled) and the host's Progress at 100
// when complete. With two or more selected items (not the list), CurrentJewelry's grand total
// becomes their sum first (each item's total as printed, rounded to the money format's
// decimals), so that every section of every pass merges the same total.
// Cancelled: the page in progress is not ended and no later section runs. The layout elements
// (whose Value, Align and Underline the printers use as registers) are left as they were found.
// Margins that leave less room than print::RoomEnough asks on the paper of OutputDevice
// compose nothing: message "Mrg1" names the room left, and the composition ends as a cancelled
// one (the host's CancelRequested -1, LastFormOk 0).
void ComposeDocument(print::CompositionHost& host);

// Adds share / CopyPassCount to the running host's Progress when the sum stays at or below 100.
void AdvanceProgress(float share);

// The orientation the document prints in: the one chosen in the printer setup (in this run, or
// kept from an earlier one), else the page setup's (Margins.Print_Orientation).
bool PrintsLandscape();
// Brings the printer's orientation in line with PrintsLandscape. Every composition and the print
// jobs run it before they open the printer's document: the orientation cannot change inside one.
void ApplyPrintOrientation();
// Before the printer setup opens: until the user has chosen there, the programs' printer is
// set to the paper and orientation the document would print in (the listed printer's own
// paper, else the locale's; the page setup's orientation), so that the dialog shows them.
void PresetPrinterSetup();

// ---- The sections and certificate parts (called by ComposeDocument and by each other) -------
// A text section: 0 cover letter, 1 limiting conditions, 2 appendix; nothing unless its
// printed-component flag is -1. The limiting conditions of an item whose appraisal type lies
// outside 0 to 10 print with an empty body.
void ComposeTextSection(int16_t index);
// The certificate of CurrentJewelry and its component arrays as they stand.
void ComposeSingleCertificate();
// The items SelectedItems(0 .. n - 1) of a multi-item certificate, each read from the appraisal
// database; CurrentJewelry (with the combined total) is kept in the working entry
// SelectedItems(n). Leaves CurrentJewelry the last item printed.
void ComposeCombinedCertificate();
// The body of one item of a combined certificate: its number behind print label 81, the item,
// its components, costs, total, instruments and sale price.
void ComposeItemBody();
// The summary page of a multi-item certificate: a line per item, the count and total, the
// metal prices and the signature. Leaves CurrentJewelry = SelectedItems(n).
void ComposeSummaryCertificate();
// One item's line of the summary.
void ComposeSummaryLine();
// The reports program's list of ReportList's rows; rows with a mark are neither printed nor
// counted. Its progress is set directly: 100 / (rows + 1) per row.
void ComposeListReport();
// Copies the job's print options, metal prices, appraisal type, date and estate data of the
// working entry SelectedItems(SelectedItemCount) into CurrentJewelry. With keepNumber 0 the
// item's number is put behind print label 81 and a blank; with -1 it stays as it is.
void LoadItemPrintOptions(int16_t keepNumber);
