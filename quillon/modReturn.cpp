/*
 * Connects the generic form stack to the screens of this program. RegisterQuillonForms fills two
 * registries, one that creates a screen by name and one that handles the return to a parent
 * screen, and then installs three hooks through which the stack reaches them. From then on the
 * stack calls CreateFormByName to open a screen, DispatchChildClosed when a child closes and
 * CleanUpOnExit at the end. The remaining functions act on the way back to a menu or hub and share
 * the global state of the current appraisal.
 */
#include "quillon/modReturn.h"

#include "common/CommonForms.h"
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "data/modDB.h"
#include "quillon/frmDB.h"
#include "quillon/frmDetails.h"
#include "core/records.h"
#include "quillon/frmCertype.h"
#include "quillon/frmClient.h"
#include "quillon/frmClients.h"
#include "quillon/frmInstruments.h"
#include "quillon/frmIntro.h"
#include "quillon/frmJPhotos.h"
#include "quillon/frmJewelry.h"
#include "quillon/frmJewelrys.h"
#include "quillon/frmLogin.h"
#include "quillon/frmMain.h"
#include "quillon/gems/ShapeScreen.h"
#include "quillon/gems/frmColored.h"
#include "quillon/gems/frmDiamond.h"
#include "quillon/gems/frmEnhance.h"
#include "quillon/gems/frmInclusions.h"
#include "quillon/gems/frmGemPrice.h"
#include "quillon/gems/frmGemStone.h"
#include "quillon/gems/frmGemWeight.h"
#include "quillon/gems/frmStone.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/sections/SectionHubs.h"
#include "quillon/sections/SectionPrices.h"
#include "quillon/sections/frmMiscItem.h"
#include "quillon/sections/metal/frmMetal.h"
#include "quillon/sections/metal/frmMetalWeight.h"
#include "quillon/sections/pearl/frmPearl.h"
#include "quillon/sections/pearl/frmPearlSize.h"
#include "quillon/sections/watch/frmWatchColors.h"
#include "quillon/sections/watch/frmWatchFeatures.h"
#include "quillon/sections/watch/frmWatched.h"
#include "print/frmPrint.h"

namespace quillon {

// Must run before the first screen is opened. Registering creates no screen: each entry is a small
// function that builds its form when called, so the order of the entries does not set the order of
// construction. A new screen needs an entry here under the same name constant that its callers
// pass to GoToForm.
void RegisterQuillonForms() {
    SetFormRegistryProgram(QStringLiteral("quillon"), QStringLiteral("Error Form Loop"));
    RegisterForm(screens::frmIntro, [] { return new frmIntro; });
    RegisterForm(screens::frmMain, [] { return new frmMain; });
    RegisterForm(screens::frmLogin, [] { return new frmLogin; });
    RegisterForm(screens::frmDB, [] { return new frmDB; });
    RegisterForm(screens::frmDetails, [] { return new frmDetails; });
    RegisterForm(screens::frmClients, [] { return new frmClients; });
    RegisterForm(screens::frmClient, [] { return new frmClient; });
    RegisterForm(screens::frmCertype, [] { return new frmCertype; });
    RegisterForm(screens::frmJewelrys, [] { return new frmJewelrys; });
    RegisterForm(screens::frmJewelry, [] { return new frmJewelry; });
    RegisterForm(screens::frmJPhotos, [] { return new frmJPhotos; });
    RegisterForm(screens::frmGemStone, [] { return new frmGemStone; });
    RegisterForm(screens::frmStone, [] { return new frmStone; });
    RegisterForm(screens::frmShapeDiamond, [] { return new frmShapeDiamond; });
    RegisterForm(screens::frmShapeGemstone, [] { return new frmShapeGemstone; });
    RegisterForm(screens::frmEnhance, [] { return new frmEnhance; });
    RegisterForm(screens::frmInclusions, [] { return new frmInclusions; });
    RegisterForm(screens::frmInstruments, [] { return new frmInstruments; });
    RegisterForm(screens::frmGemWeight, [] { return new frmGemWeight; });
    RegisterForm(screens::frmGemPrice, [] { return new frmGemPrice; });
    RegisterForm(screens::frmDiamond, [] { return new frmDiamond; });
    RegisterForm(screens::frmColored, [] { return new frmColored; });
    RegisterForm(screens::frmMiscs, [] { return new frmMiscs; });
    RegisterForm(screens::frmMiscItem, [] { return new frmMiscItem; });
    RegisterForm(screens::frmMiscPrc, [] { return new frmMiscPrc; });
    RegisterForm(screens::frmMets, [] { return new frmMets; });
    RegisterForm(screens::frmMetal, [] { return new frmMetal; });
    RegisterForm(screens::frmMetalWeight, [] { return new frmMetalWeight; });
    RegisterForm(screens::frmMetalPrc, [] { return new frmMetalPrc; });
    RegisterForm(screens::frmPers, [] { return new frmPers; });
    RegisterForm(screens::frmPearlSize, [] { return new frmPearlSize; });
    RegisterForm(screens::frmPearl, [] { return new frmPearl; });
    RegisterForm(screens::frmPearlPrc, [] { return new frmPearlPrc; });
    RegisterForm(screens::frmWatch, [] { return new frmWatch; });
    RegisterForm(screens::frmWatched, [] { return new frmWatched; });
    RegisterForm(screens::frmWatchColors, [] { return new frmWatchColors; });
    RegisterForm(screens::frmWatchFeatures, [] { return new frmWatchFeatures; });
    RegisterForm(screens::frmWatchPrc, [] { return new frmWatchPrc; });
    RegisterForm(screens::frmPrint, [] { return new print::frmPrint; });
    // Adds the screens shared with other code to the same registry, so they are opened by name in
    // the same way as those above.
    RegisterCommonForms();

    // Handlers are keyed by the parent that regains control, not by the child that closed. A
    // handler receives the parent form and a return code but not the child's name, so children of
    // one parent are told apart by their codes or by shared state. A screen that starts to open
    // children of its own needs an entry here, since a return to a name without a handler ends the
    // program.
    RegisterReturnHandler(screens::frmIntro, OnIntroChildClosed);
    RegisterReturnHandler(screens::frmMain, OnMainChildClosed);
    RegisterReturnHandler(screens::frmClient, OnClientChildClosed);
    RegisterReturnHandler(screens::frmJPhotos, OnJPhotosChildClosed);
    RegisterReturnHandler(screens::frmJewelrys, OnJewelrysChildClosed);
    RegisterReturnHandler(screens::frmGemStone, OnGemStoneChildClosed);
    RegisterReturnHandler(screens::frmMets, OnMetsChildClosed);
    RegisterReturnHandler(screens::frmPers, OnPersChildClosed);
    RegisterReturnHandler(screens::frmWatch, OnWatchChildClosed);
    RegisterReturnHandler(screens::frmMiscs, OnMiscsChildClosed);

    // The three functions are matched by position: creation, return, clean-up. They are installed
    // last, when both registries are already filled.
    SetFormStackHooks({CreateFormByName, DispatchChildClosed, CleanUpOnExit});
}

// Thin adapter that gives the registry's creation function the form the hook expects; the lookup
// and the handling of an unknown name lie in the registry.
void CreateFormByName(const QString& name) { CreateRegisteredForm(name); }

void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name) {
    DispatchRegisteredChildClosed(parent, returnCode, name);
}

// Empties the picture cache but leaves the species names in place. It belongs after the last
// screen is gone, because a screen that asked for a picture later would fill the cache again.
void CleanUpOnExit() {
    UnloadGemCatalogue();
    DeleteTemporaryPictures();
}

// Both globals are set before the hub is shown, so that whatever the hub reads from them while it
// is being displayed already reflects the finished pass. Calling it again outside a first pass
// sets the same values and shows the current form once more.
void EndGuidedPass() {
    StepModified = kTrue;
    EditMode = 1;
    ShowCurrentForm();
}

// The form parameter is unnamed because the handler acts on the current form and the open database
// alone.
void OnIntroChildClosed(platform::Form*, int16_t returnCode) {
    if (returnCode != 1)
        return;
    // The database is closed before the menu reappears, so the menu is never shown by this handler
    // with the finished appraisal still open. With any code other than 1 the function has already
    // returned, and the database stays as it was.
    CloseAppraisalDatabase();
    ShowCurrentForm();
}

} // namespace quillon
