// The help file reader. Besides not crashing: every topic is filed under its own number,
// its text has no blank ends, and reading is stable on the topics written out again in the
// help file's format.
#include "platform/widgets/HelpViewer.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>

using platform::HelpFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const HelpFile hf = HelpFile::load(fuzz::writeScratch("help.hlp", bytes));

    // Written out in the help file's format, the topics read back as a help file whose own
    // writing is the same again: reading is stable on what it reads. (The first writing may
    // differ from the input: blanks and line ends around a topic's text are not kept.)
    const auto writeOut = [&bytes](const HelpFile& file) {
        QByteArray out;
        for (auto it = file.topics().cbegin(); it != file.topics().cend(); ++it) {
            const platform::HelpTopic& t = it.value();
            if (t.number != it.key() || t.text != t.text.trimmed() || t.title != t.title.trimmed())
                fuzz::finding("a topic is filed wrongly",
                              QString::fromUtf8(bytes.toPercentEncoding()));
            out += "@topic " + QByteArray::number(t.number) + ' ' + t.title.toUtf8() + '\n' +
                   t.text.toUtf8() + '\n';
        }
        return out;
    };
    const QByteArray written = writeOut(hf);
    const HelpFile again = HelpFile::load(fuzz::writeScratch("again.hlp", written));
    const QByteArray writtenAgain = writeOut(again);
    const HelpFile third = HelpFile::load(fuzz::writeScratch("third.hlp", writtenAgain));
    if (writeOut(third) != writtenAgain)
        fuzz::finding("the topics read back otherwise",
                      QString::fromUtf8(bytes.toPercentEncoding()) + QStringLiteral("\nwritten: ") +
                          QString::fromUtf8(writtenAgain.toPercentEncoding()));
    return 0;
}
