// Repair of a damaged parameter file (pagewright.MDB), and of a version row that one flipped
// bit contradicts in either file: after Repair the file passes its version gate without a
// question, every parameter loads, and what was put back from the program's defaults is named.
#include "data/Maintenance.h"

#include "core/modIniErr.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "tests/damaged/ParameterDamage.h"
#include "tests/data/DataFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace test;

namespace {

class ParameterRepair : public DataFixture {
protected:
    ParameterRepair() {
        DatabasePath = dbPath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        data::CreateParameterDatabase(ParameterDbPath);
        data::CreateAppraisalDatabase(dbPath, 5);
    }
    ~ParameterRepair() override { CloseParameterDatabase(); }

    // The messages that `run` shows, as their codes; "ended" when it ended the program.
    QStringList codesOf(const std::function<void()>& run) {
        box.clear();
        try {
            run();
        } catch (const ProcessExited&) {
            return box.codes() << QStringLiteral("ended");
        }
        return box.codes();
    }
    QString textOf(const char* code) const {
        for (const auto& c : box.calls)
            if (c.code == QLatin1String(code))
                return c.text;
        return {};
    }
    QVariant value(const QString& path, const QByteArray& sql) const {
        const Raw raw(path);
        sqlite3_stmt* st = nullptr;
        QVariant out;
        if (sqlite3_prepare_v2(raw.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = columnVariant(st, 0);
        sqlite3_finalize(st);
        return out;
    }
};

// Each damage: Repair rebuilds the file, names what it put back, and every parameter then loads
// through the gate without a question or a fatal stop; the lists hold one row per entry under
// their unique index.
TEST_F(ParameterRepair, EveryDamagedParameterFileOpensAfterRepairAndNamesWhatWasPutBack) {
    const QString path = ParameterDbPath;
    for (const ParameterDamage& damage : ParameterDamages()) {
        SCOPED_TRACE(damage.name);
        QFile::remove(path);
        data::CreateParameterDatabase(path);
        {
            const Raw raw(path, true);
            raw.exec("UPDATE \"2Factors\" SET Tax_Percent2 = 7.5");
        }
        ASSERT_TRUE(damage.apply(path));
        for (const QFileInfo& kept :
             QDir(QFileInfo(path).absolutePath()).entryInfoList({QStringLiteral("*.damaged*")}))
            QFile::remove(kept.absoluteFilePath());

        const QStringList repair = codesOf([&] { RepairAppraisalDatabase(path); });
        EXPECT_TRUE(repair.value(0) == QLatin1String("DB38") ||
                    repair.value(0) == QLatin1String("DB42"))
            << repair.join(QLatin1Char(',')).toStdString();
        EXPECT_FALSE(repair.contains(QStringLiteral("ended")));
        if (*damage.putBack) {
            EXPECT_TRUE(textOf("DB220").contains(QLatin1String(damage.putBack)))
                << textOf("DB220").toStdString();
        }
        const bool versionLost = QByteArray(damage.name).startsWith("Version") ||
                                 QByteArray(damage.name).startsWith("ParametersLeaf");
        EXPECT_EQ(repair.contains(QStringLiteral("DB221")), versionLost);
        EXPECT_EQ(value(path, "SELECT Version FROM \"0Parameters\" WHERE Parameter_Id = 'FileId'")
                      .toString(),
                  QStringLiteral(" 5"));

        // The gate passes at once (an unscripted question would fail), and every reader finds
        // its rows.
        const QStringList load = codesOf([] { LoadPrintSetup(); });
        EXPECT_TRUE(load.isEmpty()) << load.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ShapeNames.value(3), QStringLiteral("Single cut"));
        EXPECT_EQ(ShapeNames.value(5), QStringLiteral("Old European cut"));
        EXPECT_EQ(value(path, "SELECT count(*) FROM \"7Shapes\"").toInt(), 21);
        EXPECT_EQ(value(path, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                              "tbl_name = '7Shapes'")
                      .toInt(),
                  1);
        if (QByteArray(damage.name) != "FactorsPageZeroed") {
            EXPECT_FLOAT_EQ(Factors.Tax_Percent2, 7.5f);
        }
        // A second repair finds the file in order.
        EXPECT_EQ(codesOf([&] { RepairAppraisalDatabase(path); }),
                  QStringList{QStringLiteral("DB8")});
    }
}

// A unique key that two kept rows share keeps the row the damaged index names with it; the
// other is named in the list beside the kept copy.
TEST_F(ParameterRepair, AKeyTwoRowsShareKeepsTheRowTheDamagedIndexNames) {
    const QString path = ParameterDbPath;
    ASSERT_TRUE(ParameterDamages()[3].apply(path));
    codesOf([&] { RepairAppraisalDatabase(path); });
    EXPECT_EQ(value(path, "SELECT Txt_Value FROM \"7Shapes\" WHERE Parameter_Id = 3").toString(),
              QStringLiteral("Single cut"));
    EXPECT_EQ(value(path, "SELECT count(*) FROM \"7Shapes\" WHERE Parameter_Id = 3").toInt(), 1);
    QFile list(path + QStringLiteral(".damaged.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(list.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("Old European cut"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("7Shapes"))) << text.toStdString();
}

// One flipped bit of the version text of a current file: the gate names the file damaged
// (no conversion question, no fatal stop), Repair writes the row again, and the file opens.
TEST_F(ParameterRepair, AVersionTextWithOneFlippedBitIsDamageThatRepairMends) {
    struct Case {
        const char* name;
        bool parameters;
        QByteArray from, to;
    };
    const Case cases[] = {
        {"parameters 1", true, "FileId 5", "FileId 1"},
        {"parameters 7", true, "FileId 5", "FileId 7"},
        {"appraisal 1", false, "Version 5", "Version 1"},
        {"appraisal 7", false, "Version 5", "Version 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.parameters ? ParameterDbPath : dbPath;
        QFile::remove(path);
        if (c.parameters)
            data::CreateParameterDatabase(path);
        else
            data::CreateAppraisalDatabase(path, 5);
        ASSERT_TRUE(replaceBytes(
            path, c.parameters ? QStringLiteral("0Parameters") : QStringLiteral("0Parameter_Rec"),
            c.from, c.to));
        const auto open = [&] {
            if (c.parameters) {
                OpenParameterDatabase(path);
                CloseParameterDatabase();
            } else {
                DatabaseSelector = 0;
                OpenAppraisalDatabase(path);
                CloseAppraisalDatabase();
            }
        };
        // Before: damage, neither a question nor a fatal stop.
        bool damaged = false;
        const QStringList before = codesOf([&] {
            try {
                open();
            } catch (const platform::dao::DaoError& e) {
                damaged = e.number() == platform::dao::errors::DatabaseDamaged;
            }
        });
        EXPECT_TRUE(damaged);
        EXPECT_TRUE(before.isEmpty()) << before.join(QLatin1Char(',')).toStdString();

        const QStringList repair = codesOf([&] { RepairAppraisalDatabase(path); });
        EXPECT_EQ(repair, (QStringList{QStringLiteral("DB38"), QStringLiteral("DB221")}));
        EXPECT_TRUE(codesOf(open).isEmpty());
    }
}

// Append of a current file whose version text one flipped bit contradicts: named as damaged,
// nothing copied, the program goes on.
TEST_F(ParameterRepair, AppendNamesASourceWhoseVersionRowIsDamaged) {
    const QString source = programDir.file(QStringLiteral("other.mdb"));
    data::CreateAppraisalDatabase(source, 5);
    {
        const Raw raw(source, true);
        raw.exec("INSERT INTO \"1Clients\" (txtLast, txtZip) VALUES ('Adams', '100')");
    }
    ASSERT_TRUE(replaceBytes(source, QStringLiteral("0Parameter_Rec"), "Version 5", "Version 1"));
    ChosenDbPath = source;
    const QStringList codes = codesOf([] { AppendAppraisalDatabase(); });
    EXPECT_EQ(codes, QStringList{QStringLiteral("DB223")});
    EXPECT_EQ(value(dbPath, "SELECT count(*) FROM \"1Clients\"").toInt(), 0);
}

} // namespace
