// screenshots OUTPUT_FOLDER [PROGRAM [SCREEN]]
// Writes OUTPUT_FOLDER/<program>/<screen>.png for every screen that quillon, pagewright and
// reports register, each opened alone in its program's main window (offscreen, with its Load
// and first Activate run on reset records), so that a developer can look at every screen.
// A tabbed screen also gets <screen>-<page>.png for each of its other pages (page numbers
// from 0), of a tab control or of a tab bar over one set of controls; a screen whose layout
// follows its record also gets <screen>-<variant>.png for the variants below. A program and
// a screen name narrow the run. Exit code 1 when a screen could not be opened.
#include "core/modService.h"
#include "core/records.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/ScreenStyle.h"
#include "tools/screenwalk/ScreenWalk.h"
#include "platform/widgets/ScreenServices.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace {

// Screens shown once more on another record: the stone weight screen of a fancy shape
// (length and width captions, no depth button) beside the round one of the walk; the details
// screen of an item whose grand total is the largest amount, with both taxes and a sale shown;
// the photo screen of an item with two camera-sized photos.
struct Variant {
    const char* screen;
    const char* name;
    std::function<void()> adjust;
};
const Variant kVariants[] = {
    {"frmGemWeight", "fancy",
     [] {
         CurrentGem.numShape = 11;
         CurrentGem.txtShape = QStringLiteral("Marquise");
     }},
    {"frmDetails", "largest",
     [] {
         Factors.Value_Display_Factor = -2;
         Diamonds.assign(2, Gem_Rec{});
         Diamonds[1].numDiamond_Rec = kTrue;
         Diamonds[1].numQuantity = 1;
         Diamonds[1].txtShape = QStringLiteral("Round");
         Diamonds[1].numRetail_Price = kLargestAmount;
         DiamondCount = 1;
         CurrentJewelry.numType_Of_Tax = 1;
         CurrentJewelry.txtTax_Percent = QStringLiteral("0");
         CurrentJewelry.numType_Of_Tax2 = 1;
         CurrentJewelry.txtTax_Percent2 = QStringLiteral("0");
         CurrentJewelry.numType_Of_Sale = 1;
         CurrentJewelry.txtSale_Price = QStringLiteral("99999999999.99");
     }},
    {"frmJPhotos", "photos",
     [] {
         const QString folder = QDir::temp().filePath(QStringLiteral("quillon-screenshots"));
         QDir().mkpath(folder);
         const QString paths[2] = {folder + QStringLiteral("/photo0.jpg"),
                                   folder + QStringLiteral("/photo1.jpg")};
         for (int i = 0; i < 2; ++i) {
             QImage photo(4000, 3000, QImage::Format_RGB32);
             QPainter p(&photo);
             QLinearGradient shade(0, 0, 4000, 3000);
             shade.setColorAt(0, i ? QColor(40, 70, 140) : QColor(150, 110, 40));
             shade.setColorAt(1, QColor(235, 235, 225));
             p.fillRect(photo.rect(), shade);
             p.setBrush(QColor(250, 250, 250));
             p.drawEllipse(QPoint(2000, 1500), 900, 900);
             p.end();
             photo.save(paths[i], "JPG");
         }
         CurrentJewelry.numPicture = kTrue;
         CurrentJewelry.txtPicture = paths[0];
         CurrentJewelry.numPicture2 = kTrue;
         CurrentJewelry.txtPicture2 = paths[1];
     }},
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    platform::UseScreenStyle();
    platform::UseScreenFont();
    platform::InstallScreenServices();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER [PROGRAM [SCREEN]]\n");
        return 2;
    }
    const QString output = args.at(1);
    const QString onlyProgram = args.value(2);
    const QString onlyScreen = args.value(3);
    int failures = 0;
    int written = 0;
    screenwalk::Stage stage(QStringLiteral(QUILLON_PROGRAM_DIR));
    for (const screenwalk::Program& program : screenwalk::Programs()) {
        if (!onlyProgram.isEmpty() && program.name != onlyProgram)
            continue;
        const QString folder = output + QLatin1Char('/') + program.name;
        QDir().mkpath(folder);
        for (const QString& screen : screenwalk::ScreenNames(program)) {
            if (!onlyScreen.isEmpty() && screen != onlyScreen)
                continue;
            QString problem;
            platform::Form* form = stage.open(program, screen, &problem);
            if (!form) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(program.name), qPrintable(problem));
                ++failures;
                continue;
            }
            const QString file = folder + QLatin1Char('/') + screen + QStringLiteral(".png");
            if (!screenwalk::ScreenPicture(form).save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                ++failures;
                continue;
            }
            ++written;
            screenwalk::VisitOtherPages(form, [&](const QString&, int page) {
                const QString pageFile = folder + QLatin1Char('/') + screen + QLatin1Char('-') +
                                         QString::number(page) + QStringLiteral(".png");
                if (screenwalk::ScreenPicture(form).save(pageFile))
                    ++written;
            });
            for (const Variant& v : kVariants) {
                if (screen != QLatin1String(v.screen))
                    continue;
                platform::Form* variant = stage.open(program, screen, &problem, v.adjust);
                const QString file = folder + QLatin1Char('/') + screen + QLatin1Char('-') +
                                     QLatin1String(v.name) + QStringLiteral(".png");
                if (variant && screenwalk::ScreenPicture(variant).save(file)) {
                    ++written;
                } else {
                    std::fprintf(stderr, "%s: variant %s: %s\n", qPrintable(program.name), v.name,
                                 qPrintable(problem));
                    ++failures;
                }
            }
        }
        stage.close();
    }
    std::printf("%d screens written to %s\n", written, qPrintable(output));
    return failures ? 1 : 0;
}
