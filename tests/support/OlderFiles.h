#pragma once
// Database files of older schema versions, made for the tests, the benchmarks and by hand
// (the command mkolderdatabases) from the one description of the tables: nothing of the
// kind is kept in the repository.
//
// Rows go in with plain statements of the database layer, by column name: the record
// writers know only the current version.
#include "platform/dao/Dao.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <utility>
#include <vector>

namespace test::older {

// An appraisal database file of schema `version` at `path`, empty: versions 1 to 5 as a
// fresh file of that version (with its version row), version 0 as version 1 without a
// version row.
void MakeAppraisalDatabase(const QString& path, int16_t version);

using Values = std::vector<std::pair<const char*, QVariant>>;

// Adds one row with the given values (every other column holds no value); gives the id
// that the table's counter gave it, or 0 for a table without one.
int32_t AddRow(const platform::dao::Database& db, const char* table, const Values& values);

// The ids of the sample appraisal.
struct SampleIds {
    int32_t client = 0;
    int32_t item = 0;
};

// One client with one item, as older versions stored them: a diamond (girdle thickness 5
// with its text, clarity 15), a colored stone of shape 8, a metal, and a pearl strand with a
// largest size; only columns that the file's version has. For the hand check and the tests
// that load a converted item.
SampleIds AddSampleAppraisal(const platform::dao::Database& db, int16_t version);

// Small pictures made with QImage for the photo columns: whole pictures in three formats and
// one damaged picture (a PNG cut off after half its bytes).
enum class SamplePicture { Png, Jpeg, Bmp, Damaged };
QByteArray MakeSamplePicture(SamplePicture kind);

// Gives the sample appraisal photos: the client a PNG, the item a JPEG as its first photo and,
// in files of version 4 (which have a second photo), a BMP as its second.
void AddSamplePhotos(const platform::dao::Database& db, int16_t version, const SampleIds& ids);

// ---- Parameter databases (pagewright.MDB) ------------------------------------------------------

// A parameter database of format `version` (0 to 4) at `path`, made from the tables and the
// seed of a fresh file, without what later versions brought:
// - below 4: the login key numLogin_Id, Sort_Index and MI_Separator of the page setup, the
//   watch brand table, and the certificate captions 88 to 109 (the count row then reads
//   "88"); caption 53 reads "Blemish:", shapes 8, 18 and 19 read "Cabochon", "" and "", and
//   the shapes' count row "18";
// - below 5: the login hash column, and no text column is marked as accepting the empty
//   text.
// The 'FileId' row holds " N" (version 0 has none); the logo ('Artwork') is the sample PNG;
// there are no logins.
void MakeParameterDatabase(const QString& path, int16_t version);

// Adds the login `name` as older versions stored it: the name and the digest of the name and
// `password` (no hash).
void AddOlderLogin(const platform::dao::Database& db, const QString& name, const QString& password);

} // namespace test::older
