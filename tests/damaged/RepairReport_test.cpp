// What a repair that could not carry over every row tells the appraiser, and what a repair
// stopped dead leaves for the next start: the counts in words, the appraisals by the client's
// name and certificate number, every name from the file flattened and bounded, and the list
// of rows left out written beside the kept copy before the repaired rows take the file's place.
#include "data/Maintenance.h"
#include "data/RepairNote.h"
#include "data/RepairText.h"
#include "platform/files/SyncedCopy.h"

#include "core/modIniErr.h"
#include "data/ParameterSchema.h"
#include "tests/damaged/DamagedAppraisal.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <csignal>

#include <QFileInfo>
#include <QRegularExpression>

#include <random>

using namespace test;

namespace {

// A client name as hostile as a file can hold: 5,000 characters with line breaks, a terminal
// escape, a tab, a character that turns the text right to left and one of the next plane.
QString hostileName() {
    QString name = QStringLiteral("Smith\r\nJones\x1b[31m\tRed") + QChar(0x202E) +
                   QStringLiteral("evil") + QString::fromUcs4(U"\U0001F48E", 1);
    while (name.size() < 5000)
        name += QStringLiteral("x\n");
    return name.left(5000);
}

class RepairReport : public DataFixture {
protected:
    RepairReport() {
        DatabasePath = dbPath;
        AppraisalDbPath = dbPath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        data::CreateParameterDatabase(ParameterDbPath);
    }
    ~RepairReport() override { data::SetRepairSwapHook({}); }

    // The lines of the extra text of the one message shown, after its code's own text.
    QStringList extraLines() const {
        EXPECT_EQ(box.calls.size(), 1u) << box.codes().join(QLatin1Char(',')).toStdString();
        if (box.calls.empty())
            return {};
        const QString& text = box.last().text;
        const qsizetype at = text.indexOf(QStringLiteral("\r\r"));
        return text.mid(at + 2).split(QLatin1Char('\r'));
    }

    QStringList dataEntries() const { return FolderEntries(QFileInfo(dbPath).absolutePath()); }
};

// True when `text` holds a character that breaks or turns a line: a control character, a
// line or paragraph separator, or a mark that changes the text's direction.
bool breaksTheLine(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029) ||
            (c.unicode() >= 0x202A && c.unicode() <= 0x202E) ||
            (c.unicode() >= 0x2066 && c.unicode() <= 0x2069) || c == QChar(0x200E) ||
            c == QChar(0x200F) || c == QChar(0x061C))
            return true;
    return false;
}

} // namespace

// The counts as labelled words without the counts of 0, the appraisal by the client's name and
// the certificate number, and the kept copy and the list each named by its label and path.
TEST_F(RepairReport, DB42NamesTheAppraisalByClientAndCertificateInWords) {
    MakeDamagedAppraisal(dbPath, QStringLiteral("Adams"), 1, QStringLiteral("2024-0157"),
                         LostPage::MetalText);
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB42")});
    const QStringList lines = extraLines();
    const QString damaged = dbPath + QStringLiteral(".damaged");
    const QString list = damaged + QStringLiteral(".txt");
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    const QString counts = GetLabelText(lbl::RepairCountRowsKept).arg(QStringLiteral("(\\d+)")) +
                           QStringLiteral("\\. ") +
                           GetLabelText(lbl::RepairCountRowsLeftOut).arg(1) + QStringLiteral("\\.");
    EXPECT_TRUE(
        QRegularExpression(QLatin1Char('^') + counts + QLatin1Char('$')).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral(": 0"))) << "a count of 0 is left out";
    EXPECT_EQ(lines[1], QStringLiteral("Adams, Anna, certificate 2024-0157"));
    EXPECT_EQ(lines[2], GetLabelText(lbl::RepairKeptAs).arg(damaged));
    EXPECT_EQ(lines[3], GetLabelText(lbl::RepairListAt).arg(list));
    const QString listText = QString::fromUtf8(fileBytes(list));
    EXPECT_TRUE(listText.contains(QStringLiteral("\nAdams, Anna, certificate 2024-0157\n")));
    EXPECT_TRUE(listText.contains(QStringLiteral("\n3Metals 1")));
    EXPECT_TRUE(listText.contains(lines[0]));
}

// A client name of 5,000 characters with line breaks, an escape and a direction override is one
// bounded, plain line in the box and in the list beside the kept copy.
TEST_F(RepairReport, AHostileClientNameIsOneBoundedPlainLine) {
    MakeDamagedAppraisal(dbPath, hostileName(), 1, QStringLiteral("C\r\n-9") + QChar(0x202E),
                         LostPage::MetalText);
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB42")});
    const QStringList lines = extraLines();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString().substr(0, 400);
    const QString& named = lines[1];
    EXPECT_FALSE(breaksTheLine(named)) << named.toStdString();
    EXPECT_TRUE(named.startsWith(QStringLiteral("Smith Jones [31m Red"))) << named.toStdString();
    EXPECT_TRUE(named.endsWith(QStringLiteral(", certificate C -9"))) << named.toStdString();
    EXPECT_LE(named.size(), 2 * data::kShownNameLength + 20) << named.toStdString();
    for (const QString& line : lines)
        EXPECT_FALSE(breaksTheLine(line)) << line.toStdString();

    const QString list = QString::fromUtf8(fileBytes(dbPath + QStringLiteral(".damaged.txt")));
    EXPECT_TRUE(list.contains(QLatin1Char('\n') + named + QLatin1Char('\n')));
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        EXPECT_FALSE(breaksTheLine(line)) << line.toStdString().substr(0, 200);
        EXPECT_LE(line.size(), 500) << line.toStdString().substr(0, 200);
    }
}

// The list of rows left out is beside the kept copy before the repaired rows take the file's
// place. Stopped dead before they did, the next start (or the next repair) removes the kept
// copy, so that the repair keeps one copy, never a second; stopped after, the next start names
// the kept copy and its list once.
TEST_F(RepairReport, ARepairStoppedDeadIsSettledByTheNextStartOrRepair) {
    const struct {
        int step;
        bool start; // the next start before the repair again; else the repair alone
    } cases[] = {{7, true}, {7, false}, {2, true}, {2, false},
                 {6, true}, {4, false}, {3, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.start ? ", start" : ""));
        MakeDamagedAppraisal(dbPath, QStringLiteral("Adams"), 1, QStringLiteral("2024-0157"),
                             LostPage::ItemPhotoEnd);
        const QByteArray damagedBytes = fileBytes(dbPath);
        const QStringList before = dataEntries();
        const ChildAnswer answer = RunWithFileSizeLimit(1LL << 40, [&](QByteArray&) {
            data::SetRepairSwapHook([&c](int at) {
                if (at == c.step)
                    ::raise(SIGKILL);
            });
            RepairAppraisalDatabase(dbPath);
            return 0;
        });
        ASSERT_FALSE(answer.finished);
        const QString damaged = dbPath + QStringLiteral(".damaged");
        const QString list = damaged + QStringLiteral(".txt");
        const bool repaired = c.step == 3;
        if (c.step == 7) {
            EXPECT_TRUE(QFileInfo::exists(platform::PartOfCopy(damaged)))
                << "stopped while the copy was being made";
            EXPECT_FALSE(QFileInfo::exists(damaged));
        }
        if (c.step == 6 || repaired) {
            EXPECT_TRUE(fileBytes(list).contains("\n2Jewelry 1"))
                << "the list is there before the repaired rows";
        }
        box.clear();
        if (c.start) {
            RemoveLeftoverFiles(true);
            if (repaired) {
                ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB226")});
                EXPECT_TRUE(box.last().text.endsWith(GetLabelText(lbl::RepairKeptAs).arg(damaged) +
                                                     QLatin1Char('\r') +
                                                     GetLabelText(lbl::RepairListAt).arg(list)))
                    << box.last().text.toStdString();
                box.clear();
                RemoveLeftoverFiles(true);
                EXPECT_TRUE(box.codes().isEmpty()) << "named once";
            } else {
                EXPECT_TRUE(box.codes().isEmpty());
                EXPECT_EQ(dataEntries(), before) << "the next start removes the kept copy";
            }
            box.clear();
        }
        RepairAppraisalDatabase(dbPath);
        EXPECT_EQ(box.codes(),
                  repaired ? (c.start ? QStringList{QStringLiteral("DB8")}
                                      : QStringList{QStringLiteral("DB226"), QStringLiteral("DB8")})
                           : QStringList{QStringLiteral("DB42")});
        EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
        // One kept copy with its list, holding the damaged bytes; nothing else left.
        QStringList expected = before;
        expected << QStringLiteral("DUDIVERU.MDB.damaged")
                 << QStringLiteral("DUDIVERU.MDB.damaged.txt");
        expected.sort();
        EXPECT_EQ(dataEntries(), expected);
        EXPECT_EQ(fileBytes(damaged), damagedBytes);
        EXPECT_TRUE(fileBytes(list).contains("\n2Jewelry 1"));
        QFile::remove(damaged);
        QFile::remove(list);
    }
}

// A name flattened: against a plain reference over random texts of every kind of character
// (controls, separators, direction marks, pairs and halves of pairs, the next planes), with
// every bound from 1 to past the text's length.
TEST(FlatName, IsTheNameWithoutBreaksOrTurnsCutToItsBound) {
    // UTF-16 of whole characters, a byte order mark kept where it stands.
    const auto text = [](const std::u32string& chars) {
        QString out;
        for (char32_t c : chars) {
            if (c > 0xffff) {
                out += QChar(char16_t(0xd800 + ((c - 0x10000) >> 10)));
                out += QChar(char16_t(0xdc00 + ((c - 0x10000) & 0x3ff)));
            } else {
                out += QChar(char16_t(c));
            }
        }
        return out;
    };
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const std::vector<char32_t> pool = {U'a',   U'Z',   U' ',    U'\t',    U'\r',  U'\n',  0x1b,
                                        0x7f,   0x85,   0x9b,    0xa0,     0x200e, 0x200f, 0x202a,
                                        0x202e, 0x2066, 0x2069,  0x061c,   0x2028, 0x2029, 0x3000,
                                        0xe9,   0x5d0,  0x1f48e, 0x10ffff, 0xfeff, 0x200d, 0x0301};
    // The reference: over whole characters, breaks to one blank, turns out, blanks trimmed.
    const auto reference = [](const std::u32string& in) {
        std::u32string out;
        bool blank = false;
        for (char32_t c : in) {
            if (c == 0x200e || c == 0x200f || c == 0x061c || (c >= 0x202a && c <= 0x202e) ||
                (c >= 0x2066 && c <= 0x2069))
                continue;
            if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
                QChar::isSpace(c)) {
                blank = true;
                continue;
            }
            if (blank && !out.empty())
                out += U' ';
            blank = false;
            out += c;
        }
        return out;
    };
    for (int round = 0; round < 2000; ++round) {
        std::u32string chars;
        QString input;
        const int length = int(rng() % 40);
        bool highAlone = false; // a low half next would make the pair whole
        for (int i = 0; i < length; ++i) {
            if (rng() % 12 == 0) { // half of a pair alone
                const bool high = highAlone || rng() % 2;
                input += QChar(char16_t(high ? 0xd83d : 0xdc8e));
                chars += char32_t(0xfffd);
                highAlone = high;
                continue;
            }
            highAlone = false;
            const char32_t c = pool[rng() % pool.size()];
            input += text(std::u32string(1, c));
            chars += c;
        }
        const std::u32string flat = reference(chars);
        for (int bound = 1; bound <= length + 2; ++bound) {
            std::u32string expected = flat;
            if (int(flat.size()) > bound) {
                expected = flat.substr(0, size_t(bound - 1));
                while (!expected.empty() && expected.back() == U' ')
                    expected.pop_back();
                expected += char32_t(0x2026);
            }
            const QString got = data::FlatName(input, bound);
            ASSERT_EQ(got, text(expected)) << "round " << round << ", bound " << bound;
        }
    }
}
