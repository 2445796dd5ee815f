#include "quillon/modReturn.h"

#include "common/CommonForms.h"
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

void RegisterQuillonForms() {
    SetFormRegistryProgram(QStringLiteral("quillon"), QStringLiteral("Error Form Loop"));
    RegisterForm(QStringLiteral("frmIntro"), [] { return new frmIntro; });
    RegisterForm(QStringLiteral("frmMain"), [] { return new frmMain; });
    RegisterForm(QStringLiteral("frmLogin"), [] { return new frmLogin; });
    RegisterForm(QStringLiteral("frmDB"), [] { return new frmDB; });
    RegisterForm(QStringLiteral("frmDetails"), [] { return new frmDetails; });
    RegisterForm(QStringLiteral("frmClients"), [] { return new frmClients; });
    RegisterForm(QStringLiteral("frmClient"), [] { return new frmClient; });
    RegisterForm(QStringLiteral("frmCertype"), [] { return new frmCertype; });
    RegisterForm(QStringLiteral("frmJewelrys"), [] { return new frmJewelrys; });
    RegisterForm(QStringLiteral("frmJewelry"), [] { return new frmJewelry; });
    RegisterForm(QStringLiteral("frmJPhotos"), [] { return new frmJPhotos; });
    RegisterForm(QStringLiteral("frmGemStone"), [] { return new frmGemStone; });
    RegisterForm(QStringLiteral("frmStone"), [] { return new frmStone; });
    RegisterForm(QStringLiteral("frmShapeDiamond"), [] { return new frmShapeDiamond; });
    RegisterForm(QStringLiteral("frmShapeGemstone"), [] { return new frmShapeGemstone; });
    RegisterForm(QStringLiteral("frmEnhance"), [] { return new frmEnhance; });
    RegisterForm(QStringLiteral("frmInclusions"), [] { return new frmInclusions; });
    RegisterForm(QStringLiteral("frmInstruments"), [] { return new frmInstruments; });
    RegisterForm(QStringLiteral("frmGemWeight"), [] { return new frmGemWeight; });
    RegisterForm(QStringLiteral("frmGemPrice"), [] { return new frmGemPrice; });
    RegisterForm(QStringLiteral("frmDiamond"), [] { return new frmDiamond; });
    RegisterForm(QStringLiteral("frmColored"), [] { return new frmColored; });
    RegisterForm(QStringLiteral("frmMiscs"), [] { return new frmMiscs; });
    RegisterForm(QStringLiteral("frmMiscItem"), [] { return new frmMiscItem; });
    RegisterForm(QStringLiteral("frmMiscPrc"), [] { return new frmMiscPrc; });
    RegisterForm(QStringLiteral("frmMets"), [] { return new frmMets; });
    RegisterForm(QStringLiteral("frmMetal"), [] { return new frmMetal; });
    RegisterForm(QStringLiteral("frmMetalWeight"), [] { return new frmMetalWeight; });
    RegisterForm(QStringLiteral("frmMetalPrc"), [] { return new frmMetalPrc; });
    RegisterForm(QStringLiteral("frmPers"), [] { return new frmPers; });
    RegisterForm(QStringLiteral("frmPearlSize"), [] { return new frmPearlSize; });
    RegisterForm(QStringLiteral("frmPearl"), [] { return new frmPearl; });
    RegisterForm(QStringLiteral("frmPearlPrc"), [] { return new frmPearlPrc; });
    RegisterForm(QStringLiteral("frmWatch"), [] { return new frmWatch; });
    RegisterForm(QStringLiteral("frmWatched"), [] { return new frmWatched; });
    RegisterForm(QStringLiteral("frmWatchColors"), [] { return new frmWatchColors; });
    RegisterForm(QStringLiteral("frmWatchFeatures"), [] { return new frmWatchFeatures; });
    RegisterForm(QStringLiteral("frmWatchPrc"), [] { return new frmWatchPrc; });
    RegisterForm(QStringLiteral("frmPrint"), [] { return new print::frmPrint; });
    RegisterCommonForms();

    RegisterReturnHandler(QStringLiteral("frmIntro"), OnIntroChildClosed);
    RegisterReturnHandler(QStringLiteral("frmMain"), OnMainChildClosed);
    RegisterReturnHandler(QStringLiteral("frmClient"), OnClientChildClosed);
    RegisterReturnHandler(QStringLiteral("frmJPhotos"), OnJPhotosChildClosed);
    RegisterReturnHandler(QStringLiteral("frmJewelrys"), OnJewelrysChildClosed);
    RegisterReturnHandler(QStringLiteral("frmGemStone"), OnGemStoneChildClosed);
    RegisterReturnHandler(QStringLiteral("frmMets"), OnMetsChildClosed);
    RegisterReturnHandler(QStringLiteral("frmPers"), OnPersChildClosed);
    RegisterReturnHandler(QStringLiteral("frmWatch"), OnWatchChildClosed);
    RegisterReturnHandler(QStringLiteral("frmMiscs"), OnMiscsChildClosed);

    SetFormStackHooks({CreateFormByName, DispatchChildClosed, CleanUpOnExit});
}

void CreateFormByName(const QString& name) { CreateRegisteredForm(name); }

void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name) {
    DispatchRegisteredChildClosed(parent, returnCode, name);
}

void CleanUpOnExit() {
    UnloadGemCatalogue();
    DeleteTemporaryPictures();
}

void EndGuidedPass() {
    StepModified = kTrue;
    EditMode = 1;
    ShowCurrentForm();
}

void OnIntroChildClosed(platform::Form*, int16_t returnCode) {
    if (returnCode != 1)
        return;
    CloseAppraisalDatabase();
    ShowCurrentForm();
}

} // namespace quillon
