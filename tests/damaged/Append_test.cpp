// The append of a database that is damaged, or that lies on read-only media: the message names
// that database and its cause in words, never advises a repair of the working database, and
// the program goes on; the working database keeps what it had (and the clients copied before
// the damage).
#include "data/Maintenance.h"

#include "core/modIniErr.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"
#include "tests/twoprograms/ReadOnlyFile.h"

#include <QFileInfo>

using namespace test;

namespace {

enum class Damage { None, VersionPage, SchemaPage, Photo };

class DamagedAppend : public DataFixture {
protected:
    DamagedAppend() {
        DatabasePath = dbPath;
        AppraisalDbPath = dbPath;
        data::CreateAppraisalDatabase(dbPath, 5);
        source = programDir.file(QStringLiteral("stick/other.mdb"));
        QDir().mkpath(QFileInfo(source).absolutePath());
    }
    ~DamagedAppend() override { ChosenDbPath.clear(); }

    // A current appraisal database with three clients; the second has an item whose photo lies
    // on pages of its own. Then `damage`.
    void makeSource(Damage damage) {
        QFile::remove(source);
        data::CreateAppraisalDatabase(source, 5);
        {
            const Raw raw(source, true);
            raw.exec("INSERT INTO \"1Clients\" (txtLast, txtZip) VALUES ('Adams', '100'), "
                     "('Brown', '200'), ('Clark', '300')");
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(raw.db,
                                         "INSERT INTO \"2Jewelry\" (numClient_Id, txtDesc, "
                                         "txtDate, picPicture) VALUES (2, 'Ring', '2024-01-02', ?)",
                                         -1, &st, nullptr),
                      SQLITE_OK);
            const QByteArray photo = somePictureBytes(30000, 3);
            sqlite3_bind_blob(st, 1, photo.constData(), int(photo.size()), SQLITE_STATIC);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        }
        qint64 page = 0;
        for (const Page& p : pagesOf(source)) {
            if (damage == Damage::VersionPage && p.name == QLatin1String("0Parameter_Rec") &&
                p.path == QLatin1String("/"))
                page = p.number;
            if (damage == Damage::SchemaPage && p.name == QLatin1String("sqlite_schema") &&
                p.path == QLatin1String("/"))
                page = p.number;
        }
        if (damage == Damage::Photo) {
            const auto chain = photoPages(source, QStringLiteral("2Jewelry"));
            ASSERT_GE(chain.size(), size_t(4));
            page = chain[chain.size() / 2];
        }
        if (damage == Damage::SchemaPage) {
            // The list of tables past the file's header.
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(100);
            f.write(QByteArray(4096 - 100, '\x5a'));
        } else if (damage != Damage::None) {
            ASSERT_GT(page, 0);
            damagePage(source, page);
        }
    }

    // The messages of the append of `source`, as "code|text", the program ending or not.
    QStringList append() {
        box.clear();
        ChosenDbPath = source;
        QStringList out;
        try {
            AppendAppraisalDatabase();
        } catch (const ProcessExited&) {
            out << QStringLiteral("ended");
        }
        for (const auto& call : box.calls)
            out.prepend(call.code + QLatin1Char('|') + call.text);
        return out;
    }

    QStringList lastNames() {
        const Raw raw(dbPath);
        QStringList out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw.db, "SELECT txtLast FROM \"1Clients\" ORDER BY numClient_ID", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << columnVariant(st, 0).toString();
        sqlite3_finalize(st);
        return out;
    }

    QString source;
};

} // namespace

TEST_F(DamagedAppend, ADamagedSourceIsNamedWithItsCauseAndTheProgramGoesOn) {
    const QString sourceDamaged = GetLabelText(lbl::CauseAppendSourceDamaged);
    const QString repairAdvice = GetLabelText(lbl::CauseDamaged);
    // Stopped partway, the clients copied are in the working database: the message says how
    // many, how to go on without copying them twice, and never that the working database is
    // as it was.
    const QString stoppedAtDamage = GetLabelText(lbl::CauseAppendStoppedAtDamage);
    const QString goOn = GetLabelText(lbl::AppendGoOnWithoutTwice);
    const struct {
        const char* name;
        Damage damage;
        bool readOnly;
        const char* code;
        QStringList copied; // the clients in the working database afterwards
    } cases[] = {
        {"its version row's page", Damage::VersionPage, false, "DB204", {}},
        {"its list of tables", Damage::SchemaPage, false, "DB204", {}},
        {"a photo", Damage::Photo, false, "DB32", {"Adams"}},
        {"its version row's page, read-only media", Damage::VersionPage, true, "DB204", {}},
        {"its list of tables, read-only media", Damage::SchemaPage, true, "DB204", {}},
        {"a photo, read-only media", Damage::Photo, true, "DB32", {"Adams"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dbPath);
        data::CreateAppraisalDatabase(dbPath, 5);
        makeSource(c.damage);
        const QByteArray before = fileBytes(source);
        QStringList messages;
        if (c.readOnly) {
            const ReadOnlyFile readOnly(source);
            messages = append();
        } else {
            messages = append();
        }
        EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
        if (messages.size() != 1)
            continue;
        const QString& text = messages.front();
        EXPECT_TRUE(text.startsWith(QLatin1String(c.code) + QLatin1Char('|')))
            << text.toStdString();
        const bool partway = !c.copied.isEmpty();
        EXPECT_TRUE(
            text.endsWith((partway ? stoppedAtDamage : sourceDamaged) + QLatin1Char('\r') + source))
            << text.toStdString();
        if (partway) {
            EXPECT_TRUE(text.contains(QLatin1Char('\r') +
                                      GetLabelText(lbl::AppendClientsCopied).arg(c.copied.size()) +
                                      QLatin1Char('\r') + goOn + QLatin1Char('\r')))
                << text.toStdString();
            EXPECT_FALSE(text.contains(sourceDamaged)) << "the working database was changed";
        }
        EXPECT_FALSE(text.contains(repairAdvice)) << "never a repair of the working database";
        EXPECT_EQ(lastNames(), c.copied);
        EXPECT_EQ(fileBytes(source), before) << "the source is only read";
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        EXPECT_FALSE(AppendSourceDatabase.isOpen());
    }
}

// A sound source on read-only media is read and appended whole.
TEST_F(DamagedAppend, ASoundSourceOnReadOnlyMediaIsAppended) {
    makeSource(Damage::None);
    QStringList messages;
    {
        const ReadOnlyFile readOnly(source);
        messages = append();
    }
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("DB14|")));
    EXPECT_TRUE(messages.front().endsWith(QStringLiteral("\r3")));
    EXPECT_EQ(lastNames(), QStringList({"Adams", "Brown", "Clark"}));
}
