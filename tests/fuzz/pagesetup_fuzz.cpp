// The page and font settings as read from pagewright.MDB (data/modPM), and their use by the
// page geometry and the printing of the elements. A file from elsewhere may hold anything in
// these columns: texts, huge or negative numbers, infinities, NaN, Null, bytes.
//
// The input is a list of changes, each ended by a zero byte: the row (0 the margins, else a
// layout element), the column, the kind of value (text, integer, real, Null, bytes) and the
// value (for an integer or a real, its eight bytes). Each change is stored into a copy of the
// seeded file, which is then read as the programs read it. Besides not crashing (and no
// undefined behaviour), what the readers give is usable:
// - every margin and the subtitle indent are finite and not negative;
// - every font size is finite and from 1 to 1638 points;
// - the page geometry then has its text area inside the paper, and its lines print.
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/modPM.h"
#include "print/Furniture.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"
#include "platform/dao/Dao.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QGuiApplication>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace {

QString seeded;  // the seeded file, made once
QString working; // the copy each input changes

const char* const kLayoutRows[] = {"Text", "Label", "Title", "CertNo", "Disclaimer", "Company"};

template <class Rec> QStringList columnNames(std::span<const RecordColumn<Rec>> columns) {
    QStringList names;
    for (const RecordColumn<Rec>& c : columns)
        names << QString::fromLatin1(c.name);
    return names;
}

void store(sqlite3* db, const QByteArray& change) {
    if (change.size() < 3)
        return;
    const int row = uchar(change[0]) % int(1 + std::size(kLayoutRows));
    const QStringList columns =
        row == 0 ? columnNames(MarginColumns()) : columnNames(LayoutColumns());
    const QString column = columns.at(uchar(change[1]) % columns.size());
    const QString table = row == 0 ? QStringLiteral("1Margin") : QStringLiteral("3Layout");
    const QString name =
        row == 0 ? QStringLiteral("Margin") : QString::fromLatin1(kLayoutRows[row - 1]);
    // The names come from the tables' own column lists; the value and the row are bound.
    const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?1 WHERE Parameter_Id = ?2")
                               .arg(table, column)
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fuzz::finding("a change could not be prepared", QString::fromUtf8(sql));
    const QByteArray value = change.mid(3);
    char eight[8] = {};
    std::memcpy(eight, value.constData(), size_t(std::min<qsizetype>(8, value.size())));
    switch (uchar(change[2]) % 5) {
    case 0:
        sqlite3_bind_text(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        break;
    case 1: {
        sqlite3_int64 i;
        std::memcpy(&i, eight, 8);
        sqlite3_bind_int64(st, 1, i);
        break;
    }
    case 2: {
        double d;
        std::memcpy(&d, eight, 8);
        sqlite3_bind_double(st, 1, d);
        break;
    }
    case 3:
        sqlite3_bind_null(st, 1);
        break;
    default:
        sqlite3_bind_blob(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        break;
    }
    const QByteArray rowName = name.toUtf8();
    sqlite3_bind_text(st, 2, rowName.constData(), int(rowName.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void check(bool ok, const char* what, const QString& detail = {}) {
    if (!ok)
        fuzz::finding(what, detail);
}

bool usableMargin(float inches) { return std::isfinite(inches) && inches >= 0; }

bool usableSize(float points) { return std::isfinite(points) && points >= 1 && points <= 1638; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The company and address fall back to the settings file: an empty one.
    SettingsFilePath = fuzz::writeScratch("varadazo.ini", QByteArray());
    seeded = fuzz::scratchFile("seeded.MDB");
    working = fuzz::scratchFile("pagewright.MDB");
    QFile::remove(seeded);
    data::CreateParameterDatabase(seeded);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QFile::remove(working);
    if (!QFile::copy(seeded, working))
        fuzz::finding("the seeded file could not be copied", working);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(working).constData(), &db) != SQLITE_OK)
        fuzz::finding("the copy could not be opened", working);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& change : input.split('\0'))
        store(db, change);
    sqlite3_close(db);

    OpenParameterDatabase(working);
    try {
        LoadMargins();
        LoadLayoutElements();
    } catch (const platform::dao::DaoError&) {
        // A value that cannot be read at all is refused with an error: that is an answer.
        CloseParameterDatabase();
        return 0;
    }
    CloseParameterDatabase();

    for (float m : {Margins.Top_Margin, Margins.Bottom_Margin, Margins.Left_Margin,
                    Margins.Right_Margin, Margins.SubTitle_Indent})
        check(usableMargin(m), "a margin that cannot be used was read", QString::number(m));
    for (const Layout_Rec* e : {&TextElement, &LabelElement, &TitleElement, &CertNoElement,
                                &DisclaimerElement, &CompanyElement})
        check(usableSize(e->FontSize), "a font size that cannot be used was read",
              QString::number(e->FontSize));

    const QString text = TextElement.Value.left(300); // the geometry uses the element
    print::RecordingSurface device;
    OutputDevice = &device;
    CompositionMode = ModeSingleCertificate;
    PageNumber = 1;
    SetupPageGeometry();
    check(LeftX >= 0 && RightX <= device.Width() && BottomLimit <= device.Height(),
          "the text area lies outside the paper",
          QStringLiteral("%1 %2 %3").arg(LeftX).arg(RightX).arg(BottomLimit));
    device.CurrentY = 1440;
    for (const Layout_Rec* e :
         {&TitleElement, &CertNoElement, &DisclaimerElement, &CompanyElement}) {
        device.CurrentX = LeftX;
        PrintElement(*e);
        NewLine();
    }
    TextElement.Value = text;
    device.CurrentX = ValueColumnX;
    PrintWrappedText(true, false, ValueColumnX, false);
    device.KillDoc();
    OutputDevice = nullptr;
    return 0;
}
