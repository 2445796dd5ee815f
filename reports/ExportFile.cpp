#include "reports/ExportFile.h"

#include "common/records.h"
#include "data/ReportRows.h"
#include "print/ListReport.h"

#include <QIODevice>
#include <QSaveFile>

namespace reports {
namespace {

void appendField(QByteArray& line, const QString& text) {
    if (!line.isEmpty())
        line += ',';
    line += '"';
    line += QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8();
    line += '"';
}

} // namespace

bool WriteExportLine(QIODevice& out) {
    const Client_Rec& c = CurrentClient;
    const Jewelry_Rec& j = CurrentJewelry;
    QByteArray line;
    for (const QString* field :
         {&c.txtFirst, &c.txtMI, &c.txtLast, &c.txtFull_Name, &c.txtStreet, &c.txtCity,
          &c.txtState, &c.txtZip, &c.txtAddress_Line, &c.txtTelephone, &j.txtJewelry, &j.txtDesc,
          &j.txtAppraisal_Type, &j.txtCertNo, &j.txtGrand_Total_Value, &j.txtU_Date,
          &j.txtJewelry_Code})
        appendField(line, *field);
    line += "\r\n";
    return out.write(line) == line.size();
}

bool WriteReportExport(QIODevice& out, int32_t rows, const std::function<void(int)>& progress) {
    SetupListReport();
    if (!WriteExportLine(out))
        return false;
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
    return true;
}

bool SaveExportFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace reports
