// Two programs with a preview each, on one program folder: each preview keeps, prints and
// deletes only its own page files, and the pages of a program that was stopped dead are
// removed at the next start.
#include "common/modInit.h"
#include "data/Maintenance.h"
#include "print/modPrintPreview.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

using namespace test;

namespace {

class PreviewPagesTest : public ServicesFixture {
protected:
    ~PreviewPagesTest() override {
        DeletePreviewPages();
        PreviewPageCount = 0;
    }

    // Composes this program's preview: `pages` pages of the grey `shade`.
    static void compose(int pages, int shade) {
        PreviewPageCount = 0;
        DeletePreviewPages();
        for (int i = 0; i < pages; ++i) {
            QImage page(60, 80, QImage::Format_RGB32);
            page.fill(QColor(shade, shade, shade));
            SavePreviewPage(page);
        }
    }

    // The other program, its preview composed.
    std::unique_ptr<QProcess> otherPreview(int pages, int shade) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(PREVIEW_CHILD),
                 {programDir.path(), QString::number(pages), QString::number(shade)});
        EXPECT_TRUE(p->waitForStarted(10000));
        EXPECT_TRUE(p->waitForReadyRead(30000));
        EXPECT_EQ(p->readLine().trimmed(), QByteArray("composed"));
        return p;
    }

    // The grey of each page this program would print, -1 for a page it cannot read.
    static QList<int> ownPages() {
        QList<int> out;
        for (int page = 1; page <= PreviewPageCount; ++page) {
            const QImage image = LoadPreviewPage(page);
            out << (image.isNull() ? -1 : qGray(image.pixel(5, 5)));
        }
        return out;
    }

    QStringList pageFiles() const {
        return QDir(programDir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    }
};

} // namespace

TEST_F(PreviewPagesTest, EachPreviewPrintsAndDeletesOnlyItsOwnPages) {
    compose(4, 40);
    auto other = otherPreview(4, 200); // composed after ours, on the same folder
    EXPECT_EQ(pageFiles().size(), 8);
    EXPECT_EQ(ownPages(), QList<int>({40, 40, 40, 40})) << "our pages, not the other client's";

    // The other program ends and removes its pages: ours stay, and Print All prints them.
    other->write("end\n");
    ASSERT_TRUE(other->waitForFinished(30000));
    EXPECT_EQ(other->exitCode(), 0);
    EXPECT_EQ(pageFiles().size(), 4);
    EXPECT_EQ(ownPages(), QList<int>({40, 40, 40, 40}));
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(QFile::exists(PreviewPagePath(page)));

    // A preview composed again replaces only our own pages.
    auto third = otherPreview(2, 120);
    compose(3, 90);
    EXPECT_EQ(ownPages(), QList<int>({90, 90, 90}));
    third->write("end\n");
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(ownPages(), QList<int>({90, 90, 90}));
}

TEST_F(PreviewPagesTest, PagesOfAProgramStoppedDeadAreRemovedAtTheNextStart) {
    compose(2, 40);
    auto other = otherPreview(3, 200);
    // A leftover of a running program is kept.
    RemoveLeftoverFiles(false);
    EXPECT_EQ(pageFiles().size(), 5);
    other->kill();
    ASSERT_TRUE(other->waitForFinished(30000));
    EXPECT_EQ(pageFiles().size(), 5) << "a program stopped dead removes nothing";

    RemoveLeftoverFiles(false); // as the next program's start does
    EXPECT_EQ(pageFiles().size(), 2);
    EXPECT_EQ(ownPages(), QList<int>({40, 40}));
    // Files that are no preview pages stay.
    programDir.write(QStringLiteral("preview-notes.bmp"), "x");
    programDir.write(QStringLiteral("preview-12-x.bmp"), "x");
    RemoveLeftoverFiles(false);
    EXPECT_EQ(pageFiles().size(), 4);
}
