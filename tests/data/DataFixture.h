#pragma once
// A temporary program folder with a fresh appraisal database in DATA/, opened as the
// working database; everything that the data layer keeps open is let go afterwards.
#include "core/records.h"
#include "data/Clients.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QFile>

namespace test {

class DataFixture : public ServicesFixture {
protected:
    DataFixture() {
        folder.folder = programDir.path();
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        dbPath = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        CurrentClient = Client_Rec{};
        CurrentJewelry = Jewelry_Rec{};
        KeepUpdateDates = 0;
        DatabaseSelector = 0;
    }

    ~DataFixture() override {
        ClientList.close();
        ClientsTable.close();
        ReportList.close();
        auto& engine = platform::dao::DBEngine();
        while (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeDatabase(AppraisalDatabase);
        engine.closeDatabase(AppendSourceDatabase);
        DatabaseSelector = 0;
        KeepUpdateDates = 0;
    }

    // Creates the database file at schema version `version` and opens it as the working
    // database through the gate (which asks nothing for version 5).
    void openFresh(int16_t version = 5) {
        data::CreateAppraisalDatabase(dbPath, version);
        OpenAppraisalDatabase(dbPath);
    }

    QByteArray fileBytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString dbPath;
};

// Bytes that look like nothing in particular, `size` of them.
inline QByteArray somePictureBytes(int size, int seed = 1) {
    QByteArray bytes(size, '\0');
    uint32_t x = uint32_t(seed) * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

} // namespace test
