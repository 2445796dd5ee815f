#pragma once
// The watch screens through the form stack, over a stand-in watch hub that records what its
// return handler hears. Each test registers the screens it opens: the real ones, or stand-ins
// under the names of the later screens of the chain.
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "quillon/sections/watch/frmWatchColors.h"
#include "quillon/sections/watch/frmWatchFeatures.h"
#include "quillon/sections/watch/frmWatched.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace watchtest {

inline const QString kHub = screens::frmWatch;
inline const QString kAttributes = screens::frmWatched;
inline const QString kDialAndBand = screens::frmWatchColors;
inline const QString kFeatures = screens::frmWatchFeatures;
inline const QString kInstruments = screens::frmInstruments;

class WatchFixture : public test::QuillonScreenTest {
protected:
    WatchFixture() {
        registerCaller(kHub);
        WatchBrandNames = {QStringLiteral("Zenith "), QStringLiteral(" breguet"),
                           QStringLiteral("Audemars Piguet"), QStringLiteral("Omega"), QString()};
    }
    static void registerReal(const QString& name) {
        if (name == kAttributes)
            RegisterForm(name, [] { return new quillon::frmWatched; });
        if (name == kDialAndBand)
            RegisterForm(name, [] { return new quillon::frmWatchColors; });
        if (name == kFeatures)
            RegisterForm(name, [] { return new quillon::frmWatchFeatures; });
    }
    static void registerStandIn(const QString& name) {
        RegisterForm(name, [] { return new test::StandIn; });
    }
    // Opens `screen` over the hub as its Attributes button does (the step's code 1).
    template <class F> F* open(const QString& screen) {
        GoToForm(kHub);
        CallForm(screen, 1);
        QCoreApplication::processEvents();
        return qobject_cast<F*>(CurrentForm());
    }
    static QString focusName(QWidget* s) {
        QWidget* f = s->focusWidget();
        return f ? f->objectName() : QString();
    }

    // A complete first screen: one wrist watch of a brand from the list, men's, analog, round,
    // sapphire.
    static void fillAttributes(quillon::frmWatched* s) {
        s->txtQuantity->setText(QStringLiteral("1"));
        s->btnType[0]->click();
        s->lstBrand->setEditText(QStringLiteral("Omega"));
        s->txtModel->setText(QStringLiteral("3510.50"));
        s->btnSizeGender[4]->click();
        s->chkDisplay[0]->click();
        s->btnShape[3]->click();
        s->btnCrystal[2]->click();
    }
    // A complete second screen: black dial, Roman numerals, a bracelet.
    static void fillDialAndBand(quillon::frmWatchColors* s) {
        s->btnDialColor[5]->click();
        s->chkNumericSystem[1]->click();
        s->chkBand[1]->click();
    }
};

// A watch as the three screens store it: a pocket watch with its cover, a strap with a
// buckle, a mechanical movement, and an "other..." text in every group that has one.
inline void StoredWatch(Watch_Rec& w) {
    w.numQuantity = 2;
    w.txtQuantity = QStringLiteral("2");
    w.numType = 1;
    w.txtType = QStringLiteral("Pocket Watch");
    w.numWithCover = 0;
    w.txtWithCover = QStringLiteral("With cover");
    w.txtBrand = QStringLiteral("Tissot-X");
    w.txtModel = QStringLiteral("T-1");
    w.txtSerial = QStringLiteral("S-99");
    w.numSizeGender = 6;
    w.txtSizeGender = QStringLiteral("Unisex");
    w.numDiameter = 45;
    w.txtDiameter = QStringLiteral("45");
    w.Displays[0] = {kTrue, QStringLiteral("Analog")};
    w.Displays[2] = {kTrue, QStringLiteral("LCD")};
    w.numShape = 5;
    w.txtShape = QStringLiteral("Tonneau");
    w.numCrystal = 4;
    w.txtCrystal = QStringLiteral("Hesalite");
    w.numDialColor = 14;
    w.txtDialColor = QStringLiteral("Salmon");
    w.NumericSystems[4] = {kTrue, QStringLiteral("Breguet")};
    w.Bands[0] = {kTrue, QStringLiteral("Strap")};
    w.Bands[2] = {kTrue, QStringLiteral("Mesh")};
    w.numBuckle = kTrue;
    w.numStrapColor = 12;
    w.txtStrapColor = QStringLiteral("Teal");
    w.numMechanism = 2;
    w.txtMechanism = QStringLiteral("Mechanical");
    w.numJewels = 21;
    w.Features[1] = {kTrue, QStringLiteral("Date")};
    w.Features[12] = {kTrue, QStringLiteral("Tourbillon")};
    w.DiamondLocations[4] = {kTrue, QStringLiteral("Crown")};
    w.GemstoneLocations[4] = {kTrue, QStringLiteral("Lugs")};
    w.txtDesc = QStringLiteral("Engraved case back");
}

} // namespace watchtest
