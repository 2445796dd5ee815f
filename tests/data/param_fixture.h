#pragma once
// A fresh parameter database made from the seed in a temporary program folder, and small
// helpers that change its rows before a test opens it.
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/modPM.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QFile>

namespace test {

class ParameterDbTest : public ServicesFixture {
protected:
    ParameterDbTest() {
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        dbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        QFile::copy(templatePath(), dbPath);
        ParameterDbPath = dbPath;
        CurrentVaradazor.clear();
    }
    ~ParameterDbTest() override {
        LoginList.close();
        CloseParameterDatabase();
    }

    // The seeded database, made once per test program.
    static QString templatePath() {
        static TempFolder folder;
        static const QString path = [] {
            const QString p = folder.file(QStringLiteral("template.MDB"));
            data::CreateParameterDatabase(p);
            return p;
        }();
        return path;
    }

    // Runs `change` on the file (not opened through the gate) and closes it again.
    template <class F> void change(F&& f) {
        auto db = platform::dao::DBEngine().openDatabase(dbPath);
        f(db);
        platform::dao::DBEngine().closeDatabase(db);
    }
    void setText(const QString& table, const QString& criteria, const char* column,
                 const QVariant& value) {
        change([&](platform::dao::Database& db) {
            auto rs = db.openRecordset(table, criteria);
            ASSERT_FALSE(rs.eof()) << table.toStdString() << " " << criteria.toStdString();
            rs.edit();
            rs.setValue(column, value);
            rs.update();
        });
    }
    void removeRows(const QString& table, const QString& criteria) {
        change([&](platform::dao::Database& db) { db.deleteRows(table, criteria); });
    }
    static QString row(const QString& name) {
        return QStringLiteral("Parameter_Id = '%1'").arg(name);
    }
    static QString row(int id) { return QStringLiteral("Parameter_Id = %1").arg(id); }

    QByteArray fileBytes() const {
        QFile f(dbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The extra text of the last fatal box: " <number> <detail>".
    QString lastDetail() const { return box.last().text.section(QStringLiteral("\r\r"), -1); }

    QString dbPath;
};

} // namespace test
