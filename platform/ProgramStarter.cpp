#include "platform/ProgramStarter.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {
namespace {
class RealProgramStarter final : public IProgramStarter {
public:
    bool startDetached(const QString& program) override {
        const QFileInfo fi(program);
        if (!fi.isFile() || !fi.isExecutable())
            return false;
        QProcess p;
        p.setProgram(fi.absoluteFilePath());
        p.setArguments({});
        p.setWorkingDirectory(fi.absolutePath());
        return p.startDetached();
    }
};
} // namespace

template <> IProgramStarter& ServiceSlot<IProgramStarter>::defaultInstance() {
    static RealProgramStarter s;
    return s;
}
IProgramStarter& programStarter() { return ServiceSlot<IProgramStarter>::get(); }

} // namespace platform
