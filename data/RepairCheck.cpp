#include "data/RepairCheck.h"

#include "platform/dao/Dao.h"

#include <QScopeGuard>

#include <utility>

namespace data {

BackgroundCheck::BackgroundCheck(const QString& path, std::function<void()> hook)
    : verdict_(std::async(std::launch::async, [this, path, hook = std::move(hook)] {
          const auto ended = qScopeGuard([this] { ended_.store(true); });
          if (hook)
              hook();
          try {
              return !platform::dao::Engine::checkIntegrity(path, 1, false).isEmpty();
          } catch (const platform::dao::DaoError& e) {
              // A first page that no longer describes a database is damage like any other:
              // the page scan finds the layout from the other pages.
              if (e.number() != platform::dao::errors::UnrecognizedFormat)
                  throw;
              return true;
          }
      })) {}

bool BackgroundCheck::taken() {
    if (!verdictTaken_ && ended_.load()) {
        try {
            damaged_ = verdict_.get();
        } catch (const platform::dao::DaoError&) {
            failure_ = std::current_exception();
        }
        verdictTaken_ = true;
    }
    return verdictTaken_;
}

} // namespace data
