#pragma once
// An appraisal database with one appraisal whose photo, or whose metal's description, lost a
// page: a repair leaves out that one row, an append stops at it.
#include "data/modDB.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"

namespace test {

enum class LostPage { ItemPhotoEnd, ItemPhotoMiddle, MetalText };

// The appraisal database at `path` with the clients `last`, Anna (zip 100) and Brown, Bo (zip
// 200); the client `owner` (1 or 2) has an item with the certificate number `certificate`,
// whose photo lies on pages of its own, and a metal whose description does. Then `lost` is
// damaged: the last or the middle page of the photo, or the last page of the description.
inline void MakeDamagedAppraisal(const QString& path, const QString& last, int owner,
                                 const QString& certificate, LostPage lost) {
    QFile::remove(path);
    data::CreateAppraisalDatabase(path, 5);
    {
        const Raw raw(path, true);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.db,
                                     "INSERT INTO \"1Clients\" (txtLast, txtFirst, txtZip) "
                                     "VALUES (?, 'Anna', '100'), ('Brown', 'Bo', '200')",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        const QByteArray name = last.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        ASSERT_EQ(sqlite3_prepare_v2(raw.db,
                                     "INSERT INTO \"2Jewelry\" (numClient_Id, txtDesc, txtCertNo, "
                                     "txtDate, picPicture) VALUES (?, 'Ring', ?, '2024-01-02', ?)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(st, 1, owner);
        const QByteArray cert = certificate.toUtf8();
        sqlite3_bind_text(st, 2, cert.constData(), int(cert.size()), SQLITE_STATIC);
        const QByteArray photo = somePictureBytes(30000, 3);
        sqlite3_bind_blob(st, 3, photo.constData(), int(photo.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        const QByteArray metal = "INSERT INTO \"3Metals\" (numClient_Id, numJewelry_Id, txtDesc) "
                                 "VALUES (" +
                                 QByteArray::number(owner) + ", 1, printf('%.30000c', 'm'))";
        raw.exec(metal.constData());
    }
    const auto chain = photoPages(path, lost == LostPage::MetalText ? QStringLiteral("3Metals")
                                                                    : QStringLiteral("2Jewelry"));
    ASSERT_GE(chain.size(), size_t(4));
    damagePage(path, lost == LostPage::ItemPhotoMiddle ? chain[chain.size() / 2] : chain.back());
}

} // namespace test
