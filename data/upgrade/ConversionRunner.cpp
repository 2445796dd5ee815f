/*
 * Runs one database conversion from start to end: picks the steps, runs them inside a transaction,
 * and either commits or undoes them. Steps signal trouble by throwing, and RunConversion turns
 * that, like an engine error, into one stored failure. It reports the failure only after the
 * rollback, once the global flag and hourglass are back and the database is closed. The version is
 * written after the last step, in the same transaction, so steps and version number take effect
 * together.
 */
#include "data/upgrade/ConversionRunner.h"

#include "core/modIniErr.h"
#include "core/Progress.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "data/TransactionGuard.h"

#include <exception>
#include <optional>

namespace data::upgrade {

namespace dao = platform::dao;

void FailStep(MsgCode code, int16_t errorNumber, const QString& detail) {
    throw StepFailure{code, errorNumber, detail};
}

// Keeps the order of conversion.steps and does not sort. With steps to 2, 3, 4 and 5, a stored 3
// gives the steps to 4 and 5, and a stored 0 gives all four.
std::vector<ConversionStep> StepsFor(const Conversion& conversion, int32_t storedVersion) {
    std::vector<ConversionStep> out;
    for (const ConversionStep& step : conversion.steps)
        if (storedVersion < step.toVersion)
            out.push_back(step);
    return out;
}

namespace {

// Puts back what the conversion set for its duration, whichever way it ends.
class ConversionState {
public:
    explicit ConversionState(bool keepUpdateDates) : keptUpdateDates_(KeepUpdateDates) {
        if (keepUpdateDates)
            KeepUpdateDates = kTrue;
        hourglass_.emplace();
    }
    ~ConversionState() { restore(); }
    void restore() {
        // RunConversion restores explicitly and the destructor calls this again, so the second
        // call must do nothing.
        if (restored_)
            return;
        restored_ = true;
        KeepUpdateDates = keptUpdateDates_;
        hourglass_.reset();
    }

private:
    int16_t keptUpdateDates_;
    std::optional<platform::Hourglass> hourglass_;
    bool restored_ = false;
};

StepFailure engineFailure(int number, const QString& path) {
    return StepFailure{msg::DB34, int16_t(number), path};
}

} // namespace

void RunConversion(const Conversion& c) {
    const QString path = c.database->path();
    ConversionState state(c.keepUpdateDates);
    UserInputBlock noInput;
    std::optional<StepFailure> failure;
    bool converted = false;
    {
        std::optional<TransactionGuard> transaction;
        try {
            // The conversion must be the outermost transaction: its commit is what makes it
            // last. The gates open the file outside any transaction, so one is never open.
            Q_ASSERT(dao::DBEngine().transactionLevel() == 0);
            if (dao::DBEngine().transactionLevel() != 0)
                throw dao::DaoError(
                    dao::errors::OperationInTransaction,
                    QStringLiteral("A conversion cannot run inside a transaction."));
            transaction.emplace(TransactionGuard::Lock::AtOnce);
            const int32_t stored = c.readVersion();
            if (stored < c.currentVersion) {
                for (const ConversionStep& step : StepsFor(c, stored)) {
                    step.run();
                    WaitSeconds(step.pauseAfter);
                }
                // Thrown before writeVersion, so the steps just run are rolled back and the stored
                // version stays old.
                if (c.unfinished)
                    FailStep(*c.unfinished, 0, path);
                c.writeVersion();
                // Stays false when the stored version was already current, so no notice appears.
                converted = true;
            }
            transaction->commit();
        } catch (const StepFailure& f) {
            failure = f;
        } catch (const dao::DaoError& e) {
            failure = engineFailure(e.number(), path);
        } catch (const std::exception&) {
            failure = engineFailure(dao::errors::Unexpected, path);
        }
        // The transaction is empty when the failure came before it began, and then there is
        // nothing to roll back.
        if (failure && transaction) {
            try {
                transaction->rollback();
            } catch (const dao::DaoError&) {
                // The engine ended the transaction itself; nothing of it was committed.
            }
        }
    }
    if (failure) {
        // Must come before the fatal message, which ends the program, so the destructor cannot be
        // relied on here.
        state.restore();
        try {
            dao::DBEngine().closeDatabase(*c.database);
        } catch (const dao::DaoError&) {
            *c.database = dao::Database();
        }
        // A step that itself fails with DB34 also takes this branch, its errorNumber being read as
        // an engine error.
        if (failure->code.value == msg::DB34.value) // the engine's failure: its cause in words
            ShowFatalCause(msg::DB34, DatabaseCause(failure->errorNumber), failure->detail);
        ShowFatalError(failure->code, failure->errorNumber, failure->detail);
    }
    if (converted)
        ShowInfoNotice(c.doneNotice);
    state.restore();
}

} // namespace data::upgrade
