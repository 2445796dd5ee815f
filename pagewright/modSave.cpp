#include "pagewright/modSave.h"

#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Maintenance.h"
#include "data/ParameterSchema.h"
#include "data/SetupChanges.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "pagewright/modSetPrt.h"
#include "platform/Services.h"
#include "platform/widgets/Form.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace pagewright {
namespace {

void closeDatabases() {
    CloseParameterDatabase();
    DatabaseSelector = 0;
    CloseAppraisalDatabase();
}

// True when the logo file can be read and holds something.
bool logoReadable(const QString& path) {
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty())
        return false;
    QFile file(real);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

// The number of the error that keeps the database file at `path` from being opened for
// writing (read-only, not there, damaged); 0 when it opens. Finish asks before the gate, which
// would end the program and lose the changes on the screen.
int openFailure(const QString& path) {
    try {
        platform::dao::Database db = platform::dao::DBEngine().openDatabase(path);
        platform::dao::DBEngine().closeDatabase(db);
        return 0;
    } catch (const platform::dao::DaoError& e) {
        return e.number();
    }
}

// The values that Finish stores in place of what the screens hold, in memory too: the text and
// label elements are stored for their fonts and print flags only, the sections for theirs.
// Put back when nothing could be saved.
class FixedValues {
public:
    FixedValues() : text_(TextElement), label_(LabelElement), sections_(SectionElements) {
        TextElement.Value = QStringLiteral("Sample Client");
        TextElement.Align = 3;
        LabelElement.Value = QStringLiteral("Client Name:");
        LabelElement.Align = 0;
        for (int k = 0; k < 3; ++k)
            SectionElements[size_t(k)].Value = QStringLiteral("desc");
    }
    void restore() {
        TextElement = text_;
        LabelElement = label_;
        SectionElements = sections_;
    }

private:
    Layout_Rec text_, label_;
    std::array<Layout_Rec, 4> sections_;
};

bool isBrand(const data::SetupKey& key) {
    return key.table == QLatin1String(data::schema::parameterNames::WatchBrands);
}

// A setting's value in `values`; a brand that is not listed is listed 0 times, any other
// setting that is not there has no value.
QVariant valueOf(const data::SetupValues& values, const data::SetupKey& key) {
    const auto it = values.find(key);
    if (it != values.end())
        return it->second;
    return isBrand(key) ? QVariant(0) : QVariant();
}

// The settings as this user leaves them: those in memory, and every brand listed at Customize
// that is no longer listed (0 times).
data::SetupValues ChangeableSettings() {
    data::SetupValues mine = data::SetupInMemory();
    for (const auto& [key, value] : SetupLoadedAtCustomize)
        if (isBrand(key))
            mine.try_emplace(key, 0);
    return mine;
}

// What the user answered about a setting that another program had changed too: the value
// the other program had stored when the question was asked, and whether this user's value
// replaces it.
struct Decision {
    QVariant seen;
    bool mineWins = false;
};

struct Conflict {
    data::SetupKey key;
    QVariant stored;
    QVariant mine;
};

// How a setting is known to be changed:
// - this user changed it when its value now (`mine`) differs from its value in memory right
//   after Customize loaded the setup (SetupLoadedAtCustomize);
// - another program changed it when the value stored now (`stored`, read inside this
//   Finish's write transaction) differs from the value stored when Customize loaded the setup
//   (SetupStoredAtCustomize, read in the same read transaction as the setup).
// A setting only this user changed is written; one only the other program changed stays as
// stored; one both changed to the same value needs nothing; one both changed to different
// values is a conflict, unless the user answered about that very stored value already.
data::SetupValues ChangesToWrite(const data::SetupValues& mine, const data::SetupValues& stored,
                                 const std::map<data::SetupKey, Decision>& decided,
                                 std::vector<Conflict>& conflicts) {
    data::SetupValues writes;
    for (const auto& [key, value] : mine) {
        const QVariant loaded = valueOf(SetupLoadedAtCustomize, key);
        if (loaded.isValid() && data::SameSetting(loaded, value))
            continue; // not changed by this user
        const QVariant now = valueOf(stored, key);
        if (now.isValid() && data::SameSetting(now, value))
            continue; // stored so already
        const QVariant before = valueOf(SetupStoredAtCustomize, key);
        const bool theirs = !(now.isValid() && before.isValid() && data::SameSetting(now, before));
        if (theirs && now.isValid()) {
            const auto d = decided.find(key);
            if (d == decided.end() || !data::SameSetting(d->second.seen, now)) {
                conflicts.push_back({key, now, value});
                continue;
            }
            if (!d->second.mineWins)
                continue;
        }
        writes[key] = value;
    }
    return writes;
}

// Names the settings that another program changed too, in the order of the setup (list rows
// by their number), each text by the stretch where its two versions first differ (the box's
// details hold both whole), and asks whether this user's values replace the other program's
// (Yes) or these stay (No); the answer holds for the values shown. Gives false when the user
// cancels, to go back to the setup with nothing written.
bool AskAboutConflicts(std::vector<Conflict> conflicts,
                       std::map<data::SetupKey, Decision>& decided) {
    std::stable_sort(conflicts.begin(), conflicts.end(), [](const Conflict& a, const Conflict& b) {
        return data::SettingBefore(a.key, b.key);
    });
    // A box that still fits the screen: the first settings, then how many more.
    constexpr qsizetype kListed = 15;
    QStringList lines;
    QStringList details;
    for (const Conflict& c : conflicts) {
        const QString whole = data::SettingConflictDetails(c.key, c.stored, c.mine);
        if (!whole.isEmpty())
            details << whole;
        if (lines.size() < kListed)
            lines << data::SettingConflictLine(c.key, c.stored, c.mine);
        else if (lines.size() == kListed)
            lines << GetLabelText(lbl::SettingsMore).arg(qsizetype(conflicts.size()) - kListed);
    }
    const int answer =
        ShowMessageByCode(msg::Sav5, lines.join(QLatin1Char('\r')),
                          platform::MsgStyle::YesNoCancel | platform::MsgStyle::Question |
                              platform::MsgStyle::DefaultButton3,
                          details.join(QLatin1Char('\n')));
    if (answer != platform::MsgResult::Yes && answer != platform::MsgResult::No)
        return false;
    for (const Conflict& c : conflicts)
        decided[c.key] = Decision{c.stored, answer == platform::MsgResult::Yes};
    return true;
}

// What Finish saved, for "Sav1": the settings written, in the order of the setup (the first
// ones, then how many more), and the start number when it was written.
QString SavedSettings(const data::SetupValues& writes, bool counterWritten) {
    constexpr qsizetype kListed = 15;
    std::vector<data::SetupKey> keys;
    for (const auto& [key, value] : writes)
        keys.push_back(key);
    std::stable_sort(keys.begin(), keys.end(), data::SettingBefore);
    QStringList lines;
    for (const data::SetupKey& key : keys) {
        if (lines.size() == kListed) {
            lines << GetLabelText(lbl::SettingsMore).arg(qsizetype(keys.size()) - kListed);
            break;
        }
        lines << data::SettingName(key);
    }
    if (counterWritten)
        lines << GetLabelText(lbl::SettingStartNumber);
    return lines.join(QLatin1Char('\r'));
}

} // namespace

SaveOutcome SaveAllSetupTables(bool setupModified) {
    if (!setupModified)
        return SaveOutcome::NothingToSave;
    const platform::Hourglass hourglass;
    const bool logoPrints = PictureElement.Printme != 0;
    if (logoPrints && !logoReadable(ArtworkLogoPath())) {
        ShowErrorMessage(msg::Sav4, ArtworkLogoPath());
        return SaveOutcome::Failed;
    }
    const bool counterChanged = CertificateCounter != CertificateCounterAtCustomize;
    for (const QString& path : {ParameterDbPath, counterChanged ? AppraisalDbPath : QString()}) {
        const int failure = path.isEmpty() ? 0 : openFailure(path);
        if (failure) {
            ShowErrorMessage(msg::Sav2, SaveFailureCause(failure));
            return SaveOutcome::Failed;
        }
    }
    FixedValues fixed;
    const data::SetupValues mine = ChangeableSettings();
    std::map<data::SetupKey, Decision> decided;
    int32_t counter = CertificateCounter;
    bool counterKept = false;
    QString saved;
    for (;;) {
        std::vector<Conflict> conflicts;
        OpenParameterDatabase(ParameterDbPath);
        counter = CertificateCounter;
        counterKept = false;
        try {
            if (counterChanged) {
                DatabaseSelector = 0;
                OpenAppraisalDatabase(AppraisalDbPath);
            }
            // The write lock first, waiting while another program writes: what is compared
            // below is what stays stored until this transaction ends.
            data::TransactionGuard guard;
            const data::SetupValues stored = data::SetupAsStored();
            const data::SetupValues writes = ChangesToWrite(mine, stored, decided, conflicts);
            if (!conflicts.empty()) {
                guard.rollback();
                closeDatabases();
                if (!AskAboutConflicts(conflicts, decided)) {
                    fixed.restore();
                    return SaveOutcome::Cancelled;
                }
                continue;
            }
            if (counterChanged) {
                const int32_t drawn = GetNextCertificateNumber(false);
                if (drawn != CertificateCounterAtCustomize && CertificateCounter < drawn) {
                    counter = drawn;
                    counterKept = true;
                }
            }
            data::WriteSetupValues(writes, stored, counter, counterChanged);
            if (counterChanged && !counterKept)
                WriteCertificateCounter(CertificateCounter);
            guard.commit();
            saved = SavedSettings(writes, counterChanged && !counterKept);
        } catch (const data::MissingParameterRow& missing) {
            closeDatabases();
            ShowFatalError(msg::PM2, 0, missing.detail);
        } catch (const platform::dao::DaoError& e) {
            closeDatabases();
            fixed.restore();
            // The cause in words with its advice; the engine's own text tells the appraiser
            // nothing.
            ShowErrorMessage(msg::Sav2, SaveFailureCause(e.number()));
            return SaveOutcome::Failed;
        }
        break;
    }
    closeDatabases();
    RemoveFinishedSuperJournals();
    CertificateCounter = counter;
    CertificateCounterAtCustomize = counter;
    CertNoElement.Value = CertNoPrefix + QLatin1Char('\\') + NumberWithSign(counter) +
                          QLatin1Char('\\') + CertNoSuffix;
    if (counterKept) {
        ShowWarningMessage(msg::Sav3, QString::number(counter));
        return SaveOutcome::CounterKept;
    }
    // Nothing of this user's was left to write (the other program's values kept): nothing is
    // said to have been saved.
    if (saved.isEmpty())
        return SaveOutcome::NothingSaved;
    ShowInfoMessage(msg::Sav1, saved);
    return SaveOutcome::Saved;
}

} // namespace pagewright
