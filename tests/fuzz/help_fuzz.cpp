// The help file reader. Besides not crashing: every topic is filed under its own number,
// its text has no blank ends, and the topics written out again in the help file's format
// read back the same.
#include "platform/HelpViewer.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>

using platform::HelpFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const HelpFile hf = HelpFile::load(fuzz::writeScratch("help.hlp", bytes));

    QByteArray written;
    for (auto it = hf.topics().cbegin(); it != hf.topics().cend(); ++it) {
        const platform::HelpTopic& t = it.value();
        if (t.number != it.key() || t.text != t.text.trimmed() || t.title != t.title.trimmed())
            fuzz::finding("a topic is filed wrongly", QString::fromUtf8(bytes.toPercentEncoding()));
        written += "@topic " + QByteArray::number(t.number) + ' ' + t.title.toUtf8() + '\n' +
                   t.text.toUtf8() + '\n';
    }
    const HelpFile again = HelpFile::load(fuzz::writeScratch("again.hlp", written));
    bool same = again.topics().size() == hf.topics().size();
    for (auto it = hf.topics().cbegin(); same && it != hf.topics().cend(); ++it) {
        const platform::HelpTopic& t = again.topics().value(it.key());
        same = t.number == it.key() && t.title == it->title && t.text == it->text;
    }
    if (!same)
        fuzz::finding("the topics read back otherwise",
                      QString::fromUtf8(bytes.toPercentEncoding()) + QStringLiteral("\nwritten: ") +
                          QString::fromUtf8(written.toPercentEncoding()));
    return 0;
}
