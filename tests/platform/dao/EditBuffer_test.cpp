// The edit buffer's quick conversion of the common values against the general one (toColumn):
// the same stored value, of the same type, and the same error, for every kind of column.
#include "platform/dao/EditBuffer.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::dao;
using namespace platform::dao::detail;

namespace {

// What setting `v` stores: the value as a variant, or the error number.
struct Stored {
    // Left as an invalid QVariant when the set throws, so two refusals with the same error number
    // compare as equal.
    QVariant value;
    int error = 0;
};

// Runs `set` and records either its result or the number of the DaoError it throws. An exception
// of another kind is not caught here and ends the test.
template <class F> Stored storedBy(F set) {
    Stored s;
    try {
        s.value = set();
    } catch (const DaoError& e) {
        s.error = e.number();
    }
    return s;
}

// The types are compared before the values, because QVariant's own == converts between number
// types: an int 1 and a double 1.0 would pass as equal although the column stores them
// differently. The null flag is compared as well, since a typed null and a zero share a type.
bool sameStored(const Stored& a, const Stored& b) {
    if (a.error != b.error || a.value.typeId() != b.value.typeId() ||
        a.value.isNull() != b.value.isNull())
        return false;
    // NaN is unequal to itself, so two stored NaNs need a check of their own to count as the same.
    if (a.value.typeId() == QMetaType::Double) {
        const double x = a.value.toDouble(), y = b.value.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    return a.value == b.value;
}

TEST(EditValue, TheQuickWayStoresWhatTheGeneralConversionStores) {
    // Many of the numbers sit at or just past a bound: 255 and 256 for an unsigned byte, -32769
    // and 40000 for 16 bits, 3000000000 for 32 bits, 1e39 for a float.
    const QVariant values[] = {
        QVariant(),
        QVariant(QMetaType::fromType<int>()), // typed, but null
        QVariant(QMetaType::fromType<QString>()),
        QVariant::fromValue(nullptr),
        0,
        1,
        -1,
        255,
        256,
        -32769,
        40000,
        std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min(),
        qlonglong(5),
        qlonglong(-129),
        qlonglong(3000000000),
        true,
        false,
        0.0,
        2.5,
        -3.5,
        0.1,
        1e39,
        -1e300,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        1.5f,
        QString(),
        QStringLiteral(""),
        QStringLiteral("abc"),
        QStringLiteral(" 12 "),
        QStringLiteral("True"),
        QStringLiteral("M\u00fcller"),
        QByteArray("bytes"),
        QByteArray(),
        QDate(2024, 2, 29),
        QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7)),
        short(-7),
        uint(70000),
    };
    const FieldType types[] = {FieldType::Boolean,   FieldType::Byte,   FieldType::Integer,
                               FieldType::Long,      FieldType::Single, FieldType::Double,
                               FieldType::Date,      FieldType::Text,   FieldType::Memo,
                               FieldType::LongBinary};
    for (const FieldType type : types) {
        ColumnInfo c;
        c.name = QStringLiteral("numField");
        c.type = type;
        for (const QVariant& v : values) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << ", value " << v.typeName()
                                            << " " << v.toString().toStdString());
            const Stored general = storedBy([&] { return toColumn(c, v); });
            EditValue quick;
            // Set outside storedBy, so a column type that refused 1 would end the test here.
            quick.set(c, 1); // kept when the value is refused
            const QVariant before = quick.variant();
            const Stored mine = storedBy([&] {
                quick.set(c, v);
                return quick.variant();
            });
            EXPECT_TRUE(sameStored(mine, general))
                << "quick " << mine.value.typeName() << " " << mine.value.toString().toStdString()
                << " error " << mine.error << "; general " << general.value.typeName() << " "
                << general.value.toString().toStdString() << " error " << general.error;
            if (mine.error != 0) {
                // Both sides are built with error 0, so this compares only the values: the 1 from
                // before must still be there.
                EXPECT_TRUE(sameStored({quick.variant()}, {before}));
            }
        }
    }
}

} // namespace
