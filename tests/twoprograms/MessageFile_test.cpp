// Every text of the message file reaches the appraiser whole: the reader keeps at most
// kMaxProfileValue characters of a value, so a longer text would end mid-word.
#include "core/modIniErr.h"
#include "platform/ProfileFile.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(MessageFile, EveryMessageAndLabelFitsTheReader) {
    const QString path = test::sourcePath(QStringLiteral("resources/DUDIVERU.QTX"));
    const auto qtx = platform::ProfileFile::load(path);
    // Every section of the file, as its header lines name them.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList sections;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            sections << line.mid(1, line.size() - 2);
    }
    EXPECT_TRUE(sections.contains(QStringLiteral("Messages")));
    EXPECT_TRUE(sections.contains(QStringLiteral("Labels")));
    int texts = 0;
    for (const QString& section : sections)
        for (const QString& key : qtx.keys(section)) {
            ++texts;
            const QString text = qtx.value(section, key);
            EXPECT_LE(text.size(), kMaxProfileValue)
                << section.toStdString() << "/" << key.toStdString() << " has " << text.size()
                << " characters; the reader keeps " << kMaxProfileValue << ": \""
                << text.mid(kMaxProfileValue - 20).toStdString() << "\" is cut";
        }
    EXPECT_GT(texts, 200);
}
