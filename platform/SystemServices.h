#pragma once
// Replaceable services that ask the machine rather than the person: the user's number
// settings, the free space of a disk and the mounted drives. Each follows the pattern of
// Services.h: an interface, a default that does the real thing, an accessor.
#include "platform/Services.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {

// The user's number settings as the system gives them; an empty text means "not set".
struct LocaleValues {
    QString decimalSeparator;
    QString thousandsSeparator;
    QString currencySymbol;
    // The language whose alphabetical order lists sorted by a name follow.
    QLocale collation{QLocale::English, QLocale::UnitedStates};
};

class ILocaleSettings {
public:
    virtual ~ILocaleSettings() = default;
    virtual LocaleValues read() = 0;
    // The locale whose short and long date formats, month and day names the dates and the
    // clock use.
    virtual QLocale dateLocale() = 0;
};

class IDiskSpace {
public:
    virtual ~IDiskSpace() = default;
    // Bytes that this user may still write on the file system that holds the existing
    // folder or file `existingPath`; nullopt when the query fails.
    virtual std::optional<uint64_t> availableBytes(const QString& existingPath) = 0;
    // The root of the file system that holds the existing folder or file `existingPath`, as
    // messages name the disk; the folder itself when the query fails.
    virtual QString rootOf(const QString& existingPath) = 0;
};

// The drives that the path pickers offer: the mounted volumes.
class IDrives {
public:
    virtual ~IDrives() = default;
    // The root paths of the mounted volumes, the file system's root first, each once.
    virtual QStringList roots() = 0;
    // The root of the volume that holds the existing folder `path`; "" when unknown.
    virtual QString rootOf(const QString& path) = 0;
    // True when the volume whose root is `root` is mounted and can be read.
    virtual bool isReady(const QString& root) = 0;
};

template <> ILocaleSettings& ServiceSlot<ILocaleSettings>::defaultInstance();
template <> IDiskSpace& ServiceSlot<IDiskSpace>::defaultInstance();
template <> IDrives& ServiceSlot<IDrives>::defaultInstance();

ILocaleSettings& localeSettings();
IDiskSpace& diskSpace();
IDrives& drives();

// Makes the database layer sort names in the order of the locale service's language,
// asked afresh before each sorted query (so that a test's locale takes effect at once).
void UseLocaleServiceForSorting();

} // namespace platform
