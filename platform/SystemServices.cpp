/*
 * Answers questions about the user's number and date settings, free disk space and mounted volumes
 * through Qt and the standard filesystem library. The classes stay private here: callers see the
 * interfaces that the accessors at the end take from ServiceSlot. Sorting in the database layer
 * gets its language by the same route, once UseLocaleServiceForSorting has run.
 */
#include "platform/SystemServices.h"

#include "platform/dao/Dao.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

class SystemLocaleSettings final : public ILocaleSettings {
public:
    LocaleValues read() override {
        const QLocale system = QLocale::system();
        // Filled by position, in the order of LocaleValues' fields: the first three are all
        // strings, so a swap would still compile.
        return {system.decimalPoint(), system.groupSeparator(),
                system.currencySymbol(QLocale::CurrencySymbol), system.collation()};
    }
    QLocale dateLocale() override { return QLocale::system(); }
};

class FileSystemDiskSpace final : public IDiskSpace {
public:
    std::optional<uint64_t> availableBytes(const QString& existingPath) override {
        std::error_code error;
        // Given an error code, the query reports failure there instead of throwing.
        const std::filesystem::space_info info =
            std::filesystem::space(std::filesystem::path(existingPath.toStdU16String()), error);
        // The library marks a figure it cannot determine with -1, which as an unsigned number
        // would pass for an almost endless disk.
        if (error || info.available == static_cast<std::uintmax_t>(-1))
            return std::nullopt;
        return uint64_t(info.available);
    }
    QString rootOf(const QString& existingPath) override {
        const QFileInfo info(existingPath);
        // "/data/a.txt" is looked up by its folder "/data", and "/data" by itself.
        const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        const QStorageInfo disk(folder);
        return disk.isValid() ? disk.rootPath() : folder;
    }
};

class MountedDrives final : public IDrives {
public:
    QStringList roots() override {
        // Put in first; the check below keeps it from being listed again as a mounted volume.
        QStringList roots{QDir::rootPath()};
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            if (volume.isValid() && !roots.contains(volume.rootPath()))
                roots << volume.rootPath();
        return roots;
    }
    QString rootOf(const QString& path) override { return QStorageInfo(path).rootPath(); }
    bool isReady(const QString& root) override { return QStorageInfo(root).isReady(); }
};

} // namespace

template <> ILocaleSettings& ServiceSlot<ILocaleSettings>::defaultInstance() {
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid.
    static SystemLocaleSettings s;
    return s;
}
template <> IDiskSpace& ServiceSlot<IDiskSpace>::defaultInstance() {
    static FileSystemDiskSpace s;
    return s;
}
template <> IDrives& ServiceSlot<IDrives>::defaultInstance() {
    static MountedDrives s;
    return s;
}

ILocaleSettings& localeSettings() { return ServiceSlot<ILocaleSettings>::get(); }
IDiskSpace& diskSpace() { return ServiceSlot<IDiskSpace>::get(); }
IDrives& drives() { return ServiceSlot<IDrives>::get(); }

void UseLocaleServiceForSorting() {
    // Captures nothing and goes through the accessor at each call, so no service is held on to.
    dao::setSortLocaleSource([]() -> QLocale { return localeSettings().read().collation; });
}

} // namespace platform
