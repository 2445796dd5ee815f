// tavirel: the picture converter of the database conversion.
//
//   tavirel INPUT OUTPUT
//
// Decodes INPUT completely as a picture of any format the picture loader reads, the format
// found from the content. Stored pictures are already whole picture files, and encoding
// them again would only lose quality: a picture that decodes is passed through byte for
// byte. OUTPUT is written through the whole-file writer (a temporary name in its own folder,
// every write and the size on the disk checked, synced, then renamed into place), so that it
// is either complete or not there at all; a run stopped dead leaves a temporary file that the
// leftover clean-up knows. No window, no display.
//
// Exit status: 0 written; 2 wrong arguments; 3 INPUT is not a whole picture or cannot be
// read; 4 OUTPUT cannot be written. On any status but 0 nothing is written.
#include "platform/files/WholeFile.h"
#include "platform/picture/PictureCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace {

enum Status : int { Written = 0, WrongArguments = 2, NotAPicture = 3, CannotWrite = 4 };

int convert(const QString& input, const QString& output) {
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return NotAPicture;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return NotAPicture;
    in.close();
    if (!platform::DecodesAsPicture(bytes))
        return NotAPicture;

    return platform::WriteWholeFile(output, bytes) ? Written : CannotWrite;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args[1].isEmpty() || args[2].isEmpty())
        return WrongArguments;
    return convert(args[1], args[2]);
}
