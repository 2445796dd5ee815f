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
// when complete.
void ComposeDocument(print::CompositionHost& host);

// Adds share / CopyPassCount to the running host's Progress when the sum stays at or below 100.
void AdvanceProgress(float share);

// Brings the printer's orientation in line with Margins.Print_Orientation. The print jobs run it
// before they open the printer's document: the orientation cannot change inside one.
void ApplyPrintOrientation();
