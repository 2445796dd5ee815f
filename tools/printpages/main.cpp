// printpages [options] OUTPUT_FOLDER
// Composes an appraisal's document headless, as the preview window and Print HQ compose it,
// and writes the preview pages as OUTPUT_FOLDER/page-1.png, page-2.png ... (and with --pdf the
// printed document as OUTPUT_FOLDER/document.pdf), so that a developer can look at certificate
// pages without a printer. The print setup comes from the program folder's DATA/pagewright.MDB,
// the appraisal from SAMPLE.MDB of that folder unless another database is given. Like the
// programs, it exports the logo and the item's photos into the folder's BMPS/; it never writes
// or deletes the folder's preview page files. With --list it composes the reports program's
// list of the rows of the database's report table instead, as Print of the list screen does.
// The paper is the locale's (Letter in the United States, else A4) when no printer is set up.
#include "core/AppPaths.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/Services.h"
#include "print/CanvasSurface.h"
#include "print/Composition.h"
#include "print/ListReport.h"
#include "print/PrinterSurface.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "platform/widgets/ScreenServices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

class FixedFolder : public platform::IProgramFolder {
public:
    explicit FixedFolder(QString folder) : folder_(std::move(folder)) {}
    QString path() override { return folder_; }

private:
    QString folder_;
};

// Messages go to the terminal; every question is answered with its first button.
class TerminalMessages : public platform::IMessageBox {
public:
    int show(const platform::MessageBoxRequest& request) override {
        QString text = request.text;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "printpages: %s%s%s\n", qPrintable(request.code),
                     request.code.isEmpty() ? "" : ": ", qPrintable(text));
        return (request.style & 7) == platform::MsgStyle::YesNo ? platform::MsgResult::Yes
                                                                : platform::MsgResult::Ok;
    }
    void beep() override {}
};

[[noreturn]] void fail(const QString& text) {
    std::fprintf(stderr, "printpages: %s\n", qPrintable(text));
    std::exit(1);
}

QList<int32_t> ids(const QString& list, const char* what) {
    QList<int32_t> out;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int32_t id = part.trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("not %1: %2").arg(QString::fromLatin1(what), part));
        out << id;
    }
    return out;
}

// The client: the one of `id`, or the first in name order.
void LoadClient(const QString& id) {
    if (id.isEmpty())
        SelectClientList(QString());
    else
        SelectClientList(QStringLiteral("numClient_Id = ?"), {ids(id, "a client id").value(0)});
    if (ClientList.eof())
        fail(id.isEmpty() ? QStringLiteral("the database holds no client")
                          : QStringLiteral("no client %1").arg(id));
    ReadClientListRecord();
    ReadClientPictureAndComments();
    CloseRecordset(ClientList);
}

// The item `id` of the current client with its components; false when there is none.
bool LoadItem(int32_t id) {
    ResetJewelryRecord();
    CurrentJewelry.numJewelry_Id = id;
    return LoadJewelryItem();
}

// The client's first item by creation date.
int32_t FirstItem() {
    SelectJewelryListByDate();
    if (JewelryList.eof())
        fail(QStringLiteral("the client holds no item"));
    ReadJewelryListRecord();
    const int32_t id = CurrentJewelry.numJewelry_Id;
    CloseRecordset(JewelryList);
    return id;
}

// The printed-component flags of the parts named (cover, conditions, appendix, certificate).
std::array<int16_t, kPrintedComponentCount + 1> PartFlags(const QStringList& parts) {
    static const QStringList names = {QStringLiteral("cover"), QStringLiteral("conditions"),
                                      QStringLiteral("appendix"), QStringLiteral("certificate")};
    std::array<int16_t, kPrintedComponentCount + 1> flags{};
    for (const QString& part : parts) {
        const qsizetype k = names.indexOf(part.trimmed().toLower());
        if (k < 0)
            fail(QStringLiteral("unknown part %1 (cover, conditions, certificate, appendix)")
                     .arg(part));
        flags[size_t(k)] = kTrue;
    }
    return flags;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("printpages"));
    platform::InstallScreenServices();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the pages of an appraisal's document as page-1.png, page-2.png ... "
                       "(and document.pdf with --pdf) into OUTPUT_FOLDER."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OUTPUT_FOLDER"),
                                 QStringLiteral("where the pages go"));
    const QCommandLineOption folderOpt(
        QStringLiteral("folder"),
        QStringLiteral("The program folder (DATA/pagewright.MDB, BMPS/)."), QStringLiteral("dir"),
        QStringLiteral(QUILLON_PROGRAM_DIR));
    const QCommandLineOption dbOpt(
        QStringLiteral("db"),
        QStringLiteral("The appraisal database (default: SAMPLE.MDB of the folder)."),
        QStringLiteral("file"));
    const QCommandLineOption clientOpt(
        QStringLiteral("client"), QStringLiteral("The client's id (default: the first by name)."),
        QStringLiteral("id"));
    const QCommandLineOption itemOpt(
        QStringLiteral("item"),
        QStringLiteral("The item's id (default: the client's first); several ids, separated by "
                       "commas, give a combined certificate."),
        QStringLiteral("ids"));
    const QCommandLineOption partsOpt(
        QStringLiteral("parts"),
        QStringLiteral("The parts to print: cover,conditions,certificate,appendix (default: all)."),
        QStringLiteral("list"), QStringLiteral("cover,conditions,certificate,appendix"));
    const QCommandLineOption noNumbersOpt(QStringLiteral("no-page-numbers"),
                                          QStringLiteral("Print no page numbers."));
    const QCommandLineOption totalOnlyOpt(
        QStringLiteral("grand-total-only"),
        QStringLiteral("Print the grand total only, no component values."));
    const QCommandLineOption pdfOpt(
        QStringLiteral("pdf"), QStringLiteral("Also write the printed document as document.pdf."));
    const QCommandLineOption listOpt(
        QStringLiteral("list"),
        QStringLiteral("Compose the list report of every item of the database, as the reports "
                       "program lists them."));
    parser.addOptions({folderOpt, dbOpt, clientOpt, itemOpt, partsOpt, noNumbersOpt, totalOnlyOpt,
                       pdfOpt, listOpt});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const auto flags =
        PartFlags(parser.value(partsOpt).split(QLatin1Char(','), Qt::SkipEmptyParts));
    const QString output = QDir(parser.positionalArguments().at(0)).absolutePath();
    const QString folder = QDir(parser.value(folderOpt)).absolutePath();
    const QString database = parser.isSet(dbOpt) ? QFileInfo(parser.value(dbOpt)).absoluteFilePath()
                                                 : folder + QStringLiteral("/SAMPLE.MDB");
    if (!QFileInfo::exists(database))
        fail(QStringLiteral("no database %1").arg(database));
    if (!QDir().mkpath(output))
        fail(QStringLiteral("cannot make %1").arg(output));

    FixedFolder programFolder(folder);
    TerminalMessages messages;
    platform::ServiceOverride<platform::IProgramFolder> folderOverride(&programFolder);
    platform::ServiceOverride<platform::IMessageBox> messageOverride(&messages);

    try {
        SetProgramFilePaths();
        SetDatabasePaths(folder + QStringLiteral("/DATA"));
        ReadLocaleSettings();
        LoadPrintSetup();
        DatabaseSelector = 0;
        OpenAppraisalDatabase(database);

        LoadClient(parser.value(clientOpt));
        QList<int32_t> items = ids(parser.value(itemOpt), "an item id");
        if (items.isEmpty())
            items << FirstItem();

        SelectedItems.clear();
        SelectedItemCount = 0;
        if (items.size() > 1) {
            for (int32_t id : items) {
                if (!LoadItem(id))
                    fail(QStringLiteral("no item %1 of the client").arg(id));
                SelectedItems.push_back(CurrentJewelry);
            }
            SelectedItemCount = int32_t(items.size());
            SelectedItems.emplace_back(); // the combined certificate's working entry
        }
        // The current item (the header of a combined certificate) with the job's options.
        if (!LoadItem(items.last()))
            fail(QStringLiteral("no item %1 of the client").arg(items.last()));
        if (items.size() > 1)
            LoadItem(items.first());
        CurrentJewelry.numPrinted_Component = flags;
        CurrentJewelry.numCopies = 1;
        CurrentJewelry.numPage_Numbers = toFlag(!parser.isSet(noNumbersOpt));
        CurrentJewelry.numGrand_Total_Only = toFlag(parser.isSet(totalOnlyOpt));
        CompositionMode = ModeCoverLetter;

        // The printer: a PDF file, so that the paper is the same on every machine.
        QPrinter qprinter(QPrinter::HighResolution);
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setOutputFileName(output + QStringLiteral("/document.pdf"));
        print::PrinterSurface printer(qprinter);
        print::PrinterOverride printerOverride(&printer);

        // The preview: the pages of the canvas as PNG files.
        int pngPages = 0;
        if (parser.isSet(listOpt)) {
            // The list: every item, built into report rows of this run as the reports program
            // builds them, then printed as the list screen prints them.
            {
                data::TransactionGuard building;
                SelectJewelryListKeys(QString());
                ClearReportsTable();
                OpenReportsTable();
                AddReportRowsOfJewelryList();
                ReportsTable.close();
                CloseRecordset(JewelryList);
                building.commit();
            }
            SelectReportList(QString());
            int32_t rows = 0;
            for (; !ReportList.eof(); ReportList.moveNext())
                ++rows;
            SelectedItems.clear();
            SelectedItemCount = rows;
            CompositionMode = ModeListReport;
            SetupListReport();
        }
        PrepareComposition();
        PreviewCanvas().SetPageHandler([&](const QImage& page) {
            ++pngPages;
            const QString path = output + QStringLiteral("/page-%1.png").arg(pngPages);
            if (!page.save(path, "PNG"))
                fail(QStringLiteral("cannot write %1").arg(path));
        });
        print::CompositionHost preview;
        ComposeDocument(preview);
        if (LastFormOk != kTrue)
            fail(QStringLiteral("the composition ended without a document"));
        PreviewCanvas().EndDoc();
        std::printf("%d pages written to %s\n", pngPages, qPrintable(output));

        if (parser.isSet(pdfOpt)) {
            // Once more on the printer, as Print HQ composes it after the preview.
            OutputDevice = &printer;
            print::CompositionHost job;
            printer.SetCopies(1);
            ComposeDocument(job);
            const int pdfPages = printer.PagesInJob();
            printer.EndDoc();
            OutputDevice = nullptr;
            std::printf("%d pages written to %s\n", pdfPages, qPrintable(printer.PdfPath()));
        }
        if (parser.isSet(listOpt)) {
            // The rows of this run go with it.
            ClearReportsTable();
        }
    } catch (const print::PrintJobError& e) {
        fail(QStringLiteral("cannot write %1").arg(e.detail()));
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    CloseAppraisalDatabase();
    return 0;
}
