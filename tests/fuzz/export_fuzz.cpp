// The export writer of the reports program: one line of the export file from the current
// client and item. The input is the 17 fields, each ended by a zero byte (missing ones are
// empty). Besides not crashing, the line read back as a spreadsheet reads a quoted file gives
// 17 fields and every field as it was, except that a text field that a spreadsheet would run
// (beginning with "=", "+", "-", "@", a tab or a CR) comes back with one leading apostrophe,
// the certificate number among them; only the value and the date, which the program formats
// itself, come back exactly.
#include "core/records.h"
#include "reports/ExportFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/reports/QuotedRecords.h"

#include <QBuffer>

namespace {

bool runsAsFormula(const QString& s) {
    return !s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    CurrentClient = Client_Rec{};
    CurrentJewelry = Jewelry_Rec{};
    Client_Rec& c = CurrentClient;
    Jewelry_Rec& j = CurrentJewelry;
    QString* const fields[] = {&c.txtFirst,          &c.txtMI,          &c.txtLast,
                               &c.txtFull_Name,      &c.txtStreet,      &c.txtCity,
                               &c.txtState,          &c.txtZip,         &c.txtAddress_Line,
                               &c.txtTelephone,      &j.txtJewelry,     &j.txtDesc,
                               &j.txtAppraisal_Type, &j.txtCertNo,      &j.txtGrand_Total_Value,
                               &j.txtU_Date,         &j.txtJewelry_Code};
    QStringList given;
    for (qsizetype i = 0; i < qsizetype(std::size(fields)); ++i) {
        *fields[i] = QString::fromUtf8(parts.value(i));
        given << *fields[i];
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!reports::WriteExportLine(buffer))
        fuzz::finding("a memory buffer refused the line");
    const QString line = QString::fromUtf8(buffer.data());
    const std::vector<QStringList> records = test::readRecords(buffer.data());
    if (records.size() != 1 || records[0].size() != 17 || !line.endsWith(QStringLiteral("\r\n")))
        fuzz::finding("the line is not one record of 17 fields", line);
    const QStringList& read = records[0];
    for (int i = 0; i < 17; ++i) {
        const bool number = i == 14 || i == 15; // the value and the date
        const QString expected =
            !number && runsAsFormula(given[i]) ? QLatin1Char('\'') + given[i] : given[i];
        if (read[i] != expected)
            fuzz::finding(
                "a field came back changed",
                QStringLiteral("field %1: given %2, read %3").arg(i).arg(given[i], read[i]));
    }
    return 0;
}
