/*
 * Defines the hubs for metal, pearls, watches and other items as tables of steps. A config
 * function lists the steps, SectionHubConfig adds the shared layout, and the HubForm base is built
 * from the result before the constructor body runs. The body then gives names to the entries of
 * cmdStep and lblStep by position, so the order of a table and the indexes in its constructor must
 * agree. When a child screen closes, the four handlers pass the call on to one shared hub
 * function.
 */
#include "quillon/sections/SectionHubs.h"

#include "common/ScreenNames.h"
#include "quillon/sections/SectionHubParts.h"

#include <QLabel>
#include <QToolButton>

namespace quillon {
namespace {

using hub::HubStep;
using sections::SectionHubConfig;

// A step whose screen is always the same one.
HubStep step(const char* button, const char* label, const char* caption, const char* text,
             int16_t manualCode, int16_t guidedCode, const char* screen, QPixmap picture) {
    // The lambda captures its own QString, so the step can be asked for its screen long after this
    // call, without leaning on the caller's pointer.
    const QString name = QString::fromLatin1(screen);
    return HubStep{button,     label,      QString::fromLatin1(caption), QString::fromLatin1(text),
                   manualCode, guidedCode, [name] { return name; },      std::move(picture)};
}

// The manual codes run from 1 to 3 and the guided codes go on from 4 to 6, so no code occurs twice
// within the hub. The metal step's caption is empty and so, unlike the other two, carries no
// mnemonic.
hub::HubConfig metsConfig() {
    return SectionHubConfig(
        QStringLiteral("QUILLON - Precious Metal"), 7230, 4290, 6600,
        {step("cmdMetal", "lblMetal", "", "Metal: Identify the metal being appraised.", 1, 4,
              screens::frmMetal, sections::MetalPicture()),
         step("cmdWeight", "lblWeight", "&Weight",
              "Weight: Provide the weight and other characteristics of the metal being "
              "appraised:",
              2, 5, screens::frmMetalWeight, hub::WeightPicture()),
         step("cmdPrice", "lblPrice", "&Price",
              "Price: Provide the price/value of the metal being appraised.", 3, 6,
              screens::frmMetalPrc, hub::PricePicture())},
        QStringLiteral("Finish: Save current metal details and continue."));
}

// The pointer column at 6600 leaves 6600 - 5160 = 1440 twips for the buttons, as in the metal hub.
hub::HubConfig persConfig() {
    return SectionHubConfig(
        QStringLiteral("QUILLON - Pearl"), 7215, 4260, 6600,
        {step("cmdSize", "lblSize", "&Size",
              "Size: Provide the size and other characteristics of the pearls being appraised:", 1,
              4, screens::frmPearlSize, sections::SizePicture()),
         step("cmdAttributes", "lblAttributes", "&Attributes",
              "Attributes: Specify pearl attributes such as Color, Luster, etc.", 2, 5,
              screens::frmPearl, hub::AttributesPicture()),
         step("cmdPrice", "lblPrice", "&Price",
              "Price: Provide the price/value of the Pearls being appraised.", 3, 6,
              screens::frmPearlPrc, hub::PricePicture())},
        QStringLiteral("Finish: Save current pearls details and continue."));
}

// With two steps the guided codes start at 3, and the Finish row lies at 120 + 2 * 900 = 1920. The
// pointer at 6615 leaves room for the full 1455-twip button.
hub::HubConfig watchConfig() {
    return SectionHubConfig(QStringLiteral("QUILLON - Watches"), 7215, 3390, 6615,
                            {step("cmdAttributes", "lblAttributes", "&Attributes",
                                  "Attributes: Describe the watch being appraised.", 1, 3,
                                  screens::frmWatched, hub::AttributesPicture()),
                             step("cmdPrice", "lblPrice", "&Price",
                                  "Price: Provide the price/value of the watch being appraised.", 2,
                                  4, screens::frmWatchPrc, hub::PricePicture())},
                            QStringLiteral("Finish: Save current item details and continue."));
}

hub::HubConfig miscsConfig() {
    return SectionHubConfig(
        QStringLiteral("QUILLON - Other items"), 7215, 3315, 6615,
        {step("cmdAttributes", "lblAttributes", "&Attributes", "Attributes: Describe the item.", 1,
              3, screens::frmMiscItem, hub::AttributesPicture()),
         step("cmdPrice", "lblPrice", "&Price",
              "Price: Provide the price/value of the item being appraised.", 2, 4,
              screens::frmMiscPrc, hub::PricePicture())},
        QStringLiteral("Finish: Save current item details and continue."));
}

} // namespace

// The base constructor has already filled cmdStep and lblStep, so these are second names for
// existing widgets. MakeRoomForCancel needs the finished Finish label and therefore can't move
// into the config.
frmMets::frmMets() : hub::HubForm(metsConfig()) {
    cmdMetal = cmdStep[0];
    cmdWeight = cmdStep[1];
    cmdPrice = cmdStep[2];
    lblMetal = lblStep[0];
    lblWeight = lblStep[1];
    lblPrice = lblStep[2];
    sections::MakeRoomForCancel(*this);
}

// Attributes is entry 1 here but entry 0 in the watch and other-item hubs; a step inserted in the
// table shifts the indexes after it.
frmPers::frmPers() : hub::HubForm(persConfig()) {
    cmdSize = cmdStep[0];
    cmdAttributes = cmdStep[1];
    cmdPrice = cmdStep[2];
    lblSize = lblStep[0];
    lblAttributes = lblStep[1];
    lblPrice = lblStep[2];
    sections::MakeRoomForCancel(*this);
}

// The table has two steps, so 1 is the last index it provides.
frmWatch::frmWatch() : hub::HubForm(watchConfig()) {
    cmdAttributes = cmdStep[0];
    cmdPrice = cmdStep[1];
    lblAttributes = lblStep[0];
    lblPrice = lblStep[1];
    sections::MakeRoomForCancel(*this);
}

frmMiscs::frmMiscs() : hub::HubForm(miscsConfig()) {
    cmdAttributes = cmdStep[0];
    cmdPrice = cmdStep[1];
    lblAttributes = lblStep[0];
    lblPrice = lblStep[1];
    sections::MakeRoomForCancel(*this);
}

// The form and the return code are passed on unchanged, as in the three handlers below; a rule for
// one hub alone would go in its own handler.
void OnMetsChildClosed(platform::Form* hub, int16_t returnCode) {
    hub::OnHubChildClosed(hub, returnCode);
}
void OnPersChildClosed(platform::Form* hub, int16_t returnCode) {
    hub::OnHubChildClosed(hub, returnCode);
}
void OnWatchChildClosed(platform::Form* hub, int16_t returnCode) {
    hub::OnHubChildClosed(hub, returnCode);
}
void OnMiscsChildClosed(platform::Form* hub, int16_t returnCode) {
    hub::OnHubChildClosed(hub, returnCode);
}

} // namespace quillon
