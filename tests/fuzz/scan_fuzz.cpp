// The repair's reading of a damaged database file: the page scan of its bytes and the copy of
// every readable row into a fresh file. The input is the file's bytes, as a failing disk or a
// crafted file gives them. Besides not crashing (and no undefined behaviour, no read outside
// the file), the scan ends in time that grows with the file's pages, and the copy it makes is
// a sound file.
#include "platform/dao/Dao.h"
#include "platform/dao/PageScan.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdint>

using platform::dao::DaoError;
using platform::dao::Engine;
using platform::dao::detail::PageScan;
using platform::dao::detail::ScannedRow;
using platform::dao::detail::StoredValue;

namespace {

// Every tree the scan can find: those the table list names, and those no tree reaches.
void scanAll(const QByteArray& bytes) {
    PageScan scan(bytes);
    qint64 rounds = 0;
    scan.onPage = [&rounds, &scan] {
        if (++rounds > qint64(scan.pageCount()))
            fuzz::finding("a page was first read twice");
    };
    std::vector<quint32> roots{1};
    PageScan::Visitor visit;
    visit.row = [&](qint64, const std::vector<StoredValue>& v) {
        if (v.size() >= 4 && v[3].kind == StoredValue::Kind::Integer && v[3].integer > 0 &&
            v[3].integer <= qint64(scan.pageCount()))
            roots.push_back(quint32(v[3].integer));
    };
    scan.mapTrees({1});
    scan.walkTable(1, visit);
    scan.mapTrees(roots);
    const std::vector<quint32> found = scan.unreachedTableRoots();
    scan.mapTrees(roots, found);
    roots.insert(roots.end(), found.begin(), found.end());
    for (quint32 r : roots) {
        scan.walkTable(r, {});
        scan.walkIndex(r, [](const std::vector<StoredValue>&) {});
    }
    scan.walkUnreachedLeaves([](quint32, std::vector<ScannedRow>&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        scanAll(bytes);
    } catch (const DaoError&) {
        // A file of which no page can be read is refused as a whole.
    }
    const QString damaged = fuzz::writeScratch("damaged.mdb", bytes);
    const QString fresh = fuzz::scratchFile("fresh.mdb");
    QFile::remove(fresh);
    bool made = true;
    try {
        Engine::copyReadableRows(damaged, fresh);
    } catch (const DaoError&) {
        made = false;
    }
    if (made) {
        const QStringList problems = Engine::checkIntegrity(fresh);
        if (!problems.isEmpty())
            fuzz::finding("the repaired copy is not sound", problems.join(QLatin1Char('\n')));
    }
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));
    return 0;
}
