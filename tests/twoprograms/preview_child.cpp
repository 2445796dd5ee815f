// A second program with a preview of its own, on the same program folder.
//
//   preview_child <program folder> <pages> <shade>
//
// Writes <pages> preview pages, each filled with the grey <shade>, as a composition does;
// prints "composed" and waits for a line on its input; then removes its preview pages as a
// program does when it ends, and exits 0.
#include "common/modInit.h"
#include "print/modPrintPreview.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>

namespace {

class Folder : public platform::IProgramFolder {
public:
    explicit Folder(QString path) : path_(std::move(path)) {}
    QString path() override { return path_; }

private:
    QString path_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    Folder folder(args[1]);
    platform::ServiceOverride<platform::IProgramFolder> useFolder(&folder);
    const int shade = args[3].toInt();
    PreviewPageCount = 0;
    DeletePreviewPages();
    for (int i = 0; i < args[2].toInt(); ++i) {
        QImage page(60, 80, QImage::Format_RGB32);
        page.fill(QColor(shade, shade, shade));
        SavePreviewPage(page);
    }
    std::printf("composed\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    DeletePreviewPages();
    return 0;
}
