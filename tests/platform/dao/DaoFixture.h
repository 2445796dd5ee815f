#pragma once
// A temporary database with a small table of lines, shared by the database layer's tests.
#include "platform/dao/Dao.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {

using namespace platform::dao;

// The error number that `f` throws, or 0 when it throws nothing.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DaoError& e) {
        return e.number();
    }
    return 0;
}

struct Line {
    int client, jewelry;
    bool diamond;
    QVariant last; // a null QVariant stores Null
    QVariant date;
    float weight;
};

class DaoFixture : public ::testing::Test {
protected:
    TempFolder dir;
    Engine engine;
    Database db;

    void SetUp() override { db = engine.createDatabase(dir.file(QStringLiteral("a.mdb"))); }

    // "3Lines": the keys of an item, an auto-number id, a flag, a name, a date and a weight.
    static TableDef linesDef(const QString& name = QStringLiteral("3Lines")) {
        TableDef t(name);
        t.appendField(FieldDef(QStringLiteral("numClient_Id"), FieldType::Long));
        t.appendField(FieldDef(QStringLiteral("numJewelry_Id"), FieldType::Long));
        FieldDef id(QStringLiteral("numLine_Id"), FieldType::Long);
        id.autoIncrement = true;
        t.appendField(id);
        t.appendField(FieldDef(QStringLiteral("numDiamond_Rec"), FieldType::Boolean));
        FieldDef last(QStringLiteral("txtLast"), FieldType::Text, 50);
        last.allowZeroLength = true;
        t.appendField(last);
        t.appendField(FieldDef(QStringLiteral("txtDate"), FieldType::Date));
        t.appendField(FieldDef(QStringLiteral("numWeight"), FieldType::Single));
        t.appendField(FieldDef(QStringLiteral("numCount"), FieldType::Integer));
        t.appendField(FieldDef(QStringLiteral("picPicture"), FieldType::LongBinary));
        t.appendIndex({QStringLiteral("PrimaryKey"),
                       QStringLiteral("numClient_Id;numJewelry_Id;numLine_Id"), true});
        t.appendIndex({QStringLiteral("Name"), QStringLiteral("txtLast;numLine_Id"), false});
        return t;
    }

    static int addLine(const Database& d, const Line& l,
                       const QString& table = QStringLiteral("3Lines")) {
        Recordset rs = d.openRecordset(table);
        rs.addNew();
        const int id = rs.getInt32("numLine_Id");
        rs.setValue("numClient_Id", l.client);
        rs.setValue("numJewelry_Id", l.jewelry);
        rs.setValue("numDiamond_Rec", l.diamond);
        rs.setValue("txtLast", l.last);
        rs.setValue("txtDate", l.date);
        rs.setValue("numWeight", l.weight);
        rs.update();
        return id;
    }

    // The ids of the rows that a criteria with its placeholders' values selects, by id.
    static std::vector<int> idsWith(const Database& d, const QString& criteria,
                                    const QVariantList& values) {
        std::vector<int> out;
        Recordset rs = d.openRecordset(u"3Lines", criteria, u"numLine_Id", values);
        for (; !rs.eof(); rs.moveNext())
            out.push_back(rs.getInt32("numLine_Id"));
        return out;
    }

    // The ids of the rows that a criteria and sort select, in order.
    static std::vector<int> ids(const Database& d, const QString& criteria,
                                const QString& sort = {},
                                const QString& table = QStringLiteral("3Lines")) {
        std::vector<int> out;
        Recordset rs = d.openRecordset(table, criteria, sort);
        for (; !rs.eof(); rs.moveNext())
            out.push_back(rs.getInt32("numLine_Id"));
        return out;
    }
};

} // namespace test
