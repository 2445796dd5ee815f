// The help file reader is stable on what it reads: topics written out in the help file's own
// format read back as the same topics, whatever blanks stood before a directive.
#include "platform/widgets/HelpViewer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

QByteArray writeOut(const platform::HelpFile& file) {
    QByteArray out;
    for (const platform::HelpTopic& t : file.topics())
        out += "@topic " + QByteArray::number(t.number) + ' ' + t.title.toUtf8() + '\n' +
               t.text.toUtf8() + '\n';
    return out;
}

} // namespace

// An indented "@topic" line is a directive as it stands: kept as text, each writing would turn
// one more such line into a directive of its own. A run of CRs before a line's end is its line
// end: read as one CR of it at a time, each writing would lose one more.
TEST(HelpFile, ReadingIsStableOnWhatItWrites) {
    test::TempFolder dir;
    const struct {
        const char* name;
        QByteArray input;
    } cases[] = {
        {"an indented directive",
         QByteArray::fromBase64("DWljICNzdApAdG9waWMgNDEgQWdhaW4KQHRvcGljIDQxIEFnYWluCiBAdG9waWMgKz"
                                "IKIEB0b3BpYyArMjB1b2h0dHU7Ozt3aXRoIA==")},
        {"a run of CRs before a line's end", "@topic 5 Again\nfirst\r\r\r\nsecond\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray written =
            writeOut(platform::HelpFile::load(dir.write(QStringLiteral("in.hlp"), c.input)));
        for (int round = 1; round <= 3; ++round) {
            const auto again = platform::HelpFile::load(
                dir.write(QStringLiteral("round%1.hlp").arg(round), written));
            const QByteArray next = writeOut(again);
            EXPECT_EQ(next, written) << "round " << round;
            written = next;
        }
    }
    const auto first =
        platform::HelpFile::load(dir.write(QStringLiteral("in.hlp"), cases[0].input));
    EXPECT_TRUE(first.contains(41));
    EXPECT_TRUE(first.contains(2));
    EXPECT_TRUE(first.topics().value(41).text.isEmpty());

    // Indented or not, a directive begins its topic; a line that only mentions one is text.
    const auto mixed = platform::HelpFile::load(
        dir.write(QStringLiteral("mixed.hlp"),
                  "@topic 10 Intro\nFirst line.\n\t @topic 20 Second\nSee @topic 10 for more.\n"));
    EXPECT_EQ(mixed.topics().value(10).text, QStringLiteral("First line."));
    EXPECT_EQ(mixed.topics().value(20).title, QStringLiteral("Second"));
    EXPECT_EQ(mixed.topics().value(20).text, QStringLiteral("See @topic 10 for more."));
}
