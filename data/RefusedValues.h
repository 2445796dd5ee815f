#pragma once
// Reading an appraisal whose stored values its readers refuse (a number no screen writes, a
// text where a number belongs), so that the appraiser can open it and type them again: while a
// RefusedValueScope lives, a field reader that meets such a value reads the field as empty (0,
// or "" for a text) and notes the table and column here instead of throwing. Nothing is
// written: the file keeps the value until the appraisal is saved.
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

namespace platform::dao {
class DaoError;
class Recordset;
} // namespace platform::dao

namespace data {

struct RefusedValue {
    std::string_view table; // as the schema names it
    QString column;         // as the recordset names it
};

class RefusedValueScope {
public:
    RefusedValueScope();
    ~RefusedValueScope();
    RefusedValueScope(const RefusedValueScope&) = delete;
    RefusedValueScope& operator=(const RefusedValueScope&) = delete;

    const std::vector<RefusedValue>& refused() const { return refused_; }
    // Each refused value named by its caption on the screens, once each, in the order met.
    QStringList captions() const;

private:
    friend bool NoteRefusedValue(const platform::dao::Recordset&, const QString&,
                                 const platform::dao::DaoError&);
    friend void ReadingTable(std::string_view);
    std::vector<RefusedValue> refused_;
    std::string_view table_;
    RefusedValueScope* outer_ = nullptr;
};

// The table whose rows the readers read from now on, for the notes of the scope that lives;
// nothing when none lives.
void ReadingTable(std::string_view table);
// When a scope lives and `error` is the refusal of a stored value: notes the column and gives
// true (the caller reads the field as empty); else false.
bool NoteRefusedValue(const platform::dao::Recordset& rs, const QString& column,
                      const platform::dao::DaoError& error);

// The caption under which the screens show a stored value of `table` (as the schema names
// it): "Total value", "Metals: Retail price"; the column's name for a column that no screen
// shows by a caption of its own.
QString FieldCaption(std::string_view table, const QString& column);

} // namespace data
