#pragma once
// Which table a tree of a damaged file is, where the table list does not say it soundly: the
// program's definition of each table (how many values its rows hold and of which kinds), the
// file's own indexes of it (each entry holds a row's id and some of its values) and its
// auto-number counter (no row of it has a larger id) tell a table's tree from another's. And
// which kept rows hold values the program never writes. Not part of the layer's interface.
#include "platform/dao/Dao.h"
#include "platform/dao/PageScan.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::dao::detail {

// What tells the trees of one table from the others'.
struct TableMarks {
    QString name;
    // True when values can be a row of the table as the program writes it (its width, the
    // kind of each column's values).
    std::function<bool(const std::vector<StoredValue>&)> fits;
    // Its indexes in the damaged file: the first page of each, and where each of its columns
    // stands among the table's values (kRowId: the column that names the row id).
    static constexpr int kRowId = -2;
    struct Index {
        quint32 root = 0;
        std::vector<int> columns;
    };
    std::vector<Index> indexes;
    std::optional<qint64> lastId; // its auto-number counter
};

class TreeWeigher {
public:
    explicit TreeWeigher(PageScan& scan) : scan_(scan) {}

    // The rows of a tree held against each table of `tables` (the first `most` rows read).
    struct Weight {
        qint64 rows = 0, damaged = 0;
        qint64 largestId = 0;
        std::vector<qint64> fitting; // by table: the rows read that can be rows of it
        std::vector<qint64> indexed; // by table: the rows its indexes name as they are
        // True when the rows can be the table's: all but a few damaged ones.
        bool fits(size_t table) const { return fitting[table] * 10 >= rows * 9; }
    };
    Weight weigh(quint32 root, const std::vector<TableMarks>& tables, qint64 most);

    // Of `fit` (tables whose rows a tree's can be), those its weight allows: no id above
    // their counters; where several remain, the one whose indexes name the most of its rows,
    // when one does, else the one whose counter is the tree's largest id, when one is.
    static std::vector<size_t> narrow(const Weight& w, const std::vector<size_t>& fit,
                                      const std::vector<TableMarks>& tables);

private:
    const std::vector<size_t>& entries(const TableMarks::Index& index);
    PageScan& scan_;
    std::map<quint32, std::vector<size_t>> entries_; // by index root: its entries' digests
};

// The auto-number counters of the file's tables, by name in small letters; none when the tree
// of the counters at `root` cannot be read whole.
std::map<QString, qint64> readCounters(PageScan& scan, quint32 root);

// Of the tables whose entries in the table list lead to `roots` (by table, as `tables`; 0 for
// none to look at), those whose entry leads elsewhere: to a page that is no table's first
// page, or of another tree, or to the same first page as another entry that leads to an
// empty tree, or to a tree whose rows cannot be the table's, or that another table's
// indexes or counter claim.
std::vector<size_t> misledEntries(PageScan& scan, TreeWeigher& weigher,
                                  const std::vector<TableMarks>& tables,
                                  const std::vector<quint32>& roots);

// The kept rows of `table` that `rows` holds in doubt, with the keys they hold, into the
// report (each once, and once among the rows whose values the file's indexes contradict).
void reportDoubts(const QString& table, const std::map<qint64, QVariantMap>& rows,
                  RepairReport& report);

// True when the program never writes `value` into a column of the kind `rule` gives.
bool refusedValue(const RepairTable::Values& rule, const StoredValue& value, int encoding);

} // namespace platform::dao::detail
