// A stand-in for the picture converter, placed as "tavirel" in a test's program folder:
//   converterstub INPUT OUTPUT
// INPUT's first line names what to do, the rest is the picture:
//   copy        writes the picture to OUTPUT, status 0
//   fail        status 3, nothing written
//   failonce    fails the first time it sees INPUT, copies the next time
//   hang        never ends
//   hangonce    the first time (no file "hung" beside the program) writes its process id to
//               "hung" and never ends; afterwards copies
//   crash       ends by a signal
//   garbage     writes bytes that are no picture, status 0
//   nothing     writes nothing, status 0
//   link        writes the picture beside OUTPUT and makes OUTPUT a link to it, status 0
// Every run adds INPUT's path as a line to runs.log beside the program.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString input = args[1], output = args[2];
    QFile log(QCoreApplication::applicationDirPath() + QStringLiteral("/runs.log"));
    if (log.open(QIODevice::Append))
        log.write(input.toUtf8() + '\n');
    log.close();

    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray bytes = in.readAll();
    const qsizetype newline = bytes.indexOf('\n');
    const QByteArray action = newline < 0 ? bytes : bytes.left(newline);
    const QByteArray picture = newline < 0 ? QByteArray() : bytes.mid(newline + 1);
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() ? 0 : 4;
    };

    if (action == "copy")
        return write(output, picture);
    if (action == "fail")
        return 3;
    if (action == "failonce") {
        const QString seen = input + QStringLiteral(".seen");
        if (!QFile::exists(seen)) {
            write(seen, QByteArray());
            return 3;
        }
        return write(output, picture);
    }
    if (action == "hang")
        for (;;)
            QThread::sleep(1);
    if (action == "hangonce") {
        const QString marker = QCoreApplication::applicationDirPath() + QStringLiteral("/hung");
        if (QFile::exists(marker))
            return write(output, picture);
        write(marker, QByteArray::number(QCoreApplication::applicationPid()));
        for (;;)
            QThread::sleep(1);
    }
    if (action == "crash")
        std::abort();
    if (action == "garbage")
        return write(output, QByteArrayLiteral("no picture at all"));
    if (action == "nothing")
        return 0;
    if (action == "link") {
        const QString real = output + QStringLiteral(".real");
        write(real, picture);
        return QFile::link(real, output) ? 0 : 4;
    }
    return 5;
}
