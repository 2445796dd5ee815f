#include "core/Machine.h"

#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "platform/ProgramStarter.h"
#include "platform/SystemServices.h"

#include <QFileInfo>

namespace {

QString firstCharacterOr(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value.left(1);
}

} // namespace

// ---- Number settings ------------------------------------------------------------------------

void ReadLocaleSettings() {
    const platform::LocaleValues v = platform::localeSettings().read();
    CurrencySymbol = v.currencySymbol.isEmpty() ? QStringLiteral("$") : v.currencySymbol;
    DecimalSeparator = firstCharacterOr(v.decimalSeparator, QStringLiteral("."));
    ThousandsSeparator = firstCharacterOr(v.thousandsSeparator, QStringLiteral(","));
}

// ---- The machine --------------------------------------------------------------------------------

bool HasFreeDiskSpace(const QString& path, int64_t bytes) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty())
        return false;
    // The nearest part of the path that exists tells the disk; a path of which nothing
    // exists (another machine's drive letter) has none.
    while (!QFileInfo::exists(p)) {
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        p = slash == 0 ? QStringLiteral("/") : p.left(slash);
    }
    const std::optional<uint64_t> available = platform::diskSpace().availableBytes(p);
    if (!available)
        return false;
    return bytes <= 0 || *available >= uint64_t(bytes);
}

QString DiskRootOf(const QString& path) {
    return platform::diskSpace().rootOf(QFileInfo(path).absolutePath());
}

void RunExternalProgram(const QString& path) {
    // No program chosen: a warning that says so, not one that names an empty path.
    if (path.trimmed().isEmpty()) {
        ShowWarningMessage(msg::Prc6);
        return;
    }
    const QString program = ResolveExistingFile(path);
    if (program.isEmpty()) {
        ShowWarningMessage(msg::Prc4, path);
        return;
    }
    if (!platform::programStarter().startDetached(program))
        ShowWarningMessage(msg::Prc5, path);
}
