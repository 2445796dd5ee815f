#include "reports/ExportFile.h"

#include "core/AppPaths.h"
#include "core/records.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "print/ListReport.h"
#include "platform/files/WholeFile.h"

#include <QIODevice>

namespace reports {
namespace {

// A text that a spreadsheet would take as a formula or a command gets a leading apostrophe,
// which makes it show as plain text.
bool readsAsFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

void appendField(QByteArray& line, const QString& text, bool number) {
    if (!line.isEmpty())
        line += ',';
    line += '"';
    if (!number && readsAsFormula(text))
        line += '\'';
    line += QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8();
    line += '"';
}

} // namespace

bool WriteExportLine(QIODevice& out) {
    const Client_Rec& c = CurrentClient;
    const Jewelry_Rec& j = CurrentJewelry;
    QByteArray line;
    for (const QString* field :
         {&c.txtFirst, &c.txtMI, &c.txtLast, &c.txtFull_Name, &c.txtStreet, &c.txtCity, &c.txtState,
          &c.txtZip, &c.txtAddress_Line, &c.txtTelephone, &j.txtJewelry, &j.txtDesc,
          &j.txtAppraisal_Type, &j.txtCertNo, &j.txtGrand_Total_Value, &j.txtU_Date,
          &j.txtJewelry_Code}) {
        // Only the value and the date are numbers the program formats itself; every other
        // field, the certificate number among them, is text that a user typed or another
        // database brought in.
        const bool number = field == &j.txtGrand_Total_Value || field == &j.txtU_Date;
        appendField(line, *field, number);
    }
    line += "\r\n";
    return out.write(line) == line.size();
}

bool WriteReportExport(QIODevice& out, int32_t rows, const std::function<void(int)>& progress) {
    SetupListReport();
    if (!WriteExportLine(out))
        return false;
    // The walk reads the list as it stood at its first row: one read transaction, ended with
    // the walk, so that no other program's change shows half-way through the file.
    data::TransactionGuard reading(data::TransactionGuard::Lock::Read);
    if (rows > 0)
        ReportList.moveFirst();
    for (int32_t n = 1; n <= rows && !ReportList.eof(); ++n) {
        ReadReportRecord();
        if (CurrentJewelry.txtExecutor.isEmpty() && !WriteExportLine(out))
            return false;
        ReportList.moveNext();
        if (progress)
            progress(int(qint64(n) * 100 / (qint64(rows) + 1)));
    }
    reading.commit();
    return true;
}

bool SaveExportFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                    QString* reason) {
    const OutputNote note(path);
    platform::WholeFile file(path);
    bool ok = file.open() && write(file) && file.commit();
    if (!ok) {
        file.cancel();
        if (reason)
            *reason = file.reason();
    }
    return ok;
}

} // namespace reports
