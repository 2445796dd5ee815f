#pragma once
// The parameter database (pagewright.MDB): its open gate and format version, the one open
// parameter table, the row helpers, the readers that load every parameter into the
// process-wide records and lists of core/records, and the appraiser logins.
//
// Failures: a database that cannot be opened ("DB10"), one newer than this program ("DB19"),
// a conversion that fails (its own code, after everything was undone) and every missing row
// ("PM1") end the program through ShowFatalError. Other database errors are not trapped: they reach
// the caller as platform::dao::DaoError.
#include "core/records.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <variant>

// ---- The database and its one open table ----------------------------------------------------
extern platform::dao::Database ParameterDatabase;
extern platform::dao::Recordset ParameterTable;

// The format version that this program reads and writes.
inline constexpr int16_t kParameterDbVersion = 5;
// The row of a list table that holds the number of entries.
inline constexpr int16_t kListCountRow = 9999;

// Opens the database at `path` into ParameterDatabase through the version gate: version 5
// passes; 6 or more ends the program with "DB19"; below 5 asks label "29" with the path (No
// ends the program) and then converts the file in place to version 5 (ConvertParameterDatabase,
// which shows "DB25" or ends the program with the file as it was). A version row that the
// file's current tables contradict (data::VersionRowDamaged) is neither converted nor refused:
// the file is closed and data::DamagedVersionRow thrown, for the caller to name. An open
// ParameterDatabase is closed first.
void OpenParameterDatabase(const QString& path);
void CloseParameterDatabase();
// ParameterTable := every row of the named table of ParameterDatabase.
void OpenParameterTable(const QString& table);
// The 'FileId' row's Version read as a number and rounded; 0 when the row is missing.
int16_t ReadParameterDatabaseVersion();
// The 'FileId' row's Version := " 5", adding the row when it is missing.
void WriteParameterDatabaseVersion();
// Opens a table into ParameterTable for one operation and closes it again however the
// operation ends (a fatal stop included).
class ParameterTableScope {
public:
    explicit ParameterTableScope(const QString& table) { OpenParameterTable(table); }
    ~ParameterTableScope() { ParameterTable.close(); }
    ParameterTableScope(const ParameterTableScope&) = delete;
    ParameterTableScope& operator=(const ParameterTableScope&) = delete;
};
// Adds row `id` with `text` to the list table open in ParameterTable.
void AddParameterRow(int16_t id, const QString& text);
// Sets the text of row `id` of the list table open in ParameterTable; a missing row ends
// the program with "PM1" and the id.
void UpdateParameterRow(int16_t id, const QString& text);
// The same for the conversion steps, which report a missing row instead: false then,
// nothing changed.
bool TryUpdateParameterRow(int16_t id, const QString& text);

// ---- Column helpers of the conversion steps ----------------------------------------------------
// Give the field its name, type code (the engine's: 3 16-bit, 4 32-bit, 10 text) and size,
// and append it to `11Logins` or `1Margin`. Further attributes (auto-increment) are set on
// the field by the caller.
void AddFieldToLoginsTable(platform::dao::FieldDef field, const QString& name, int16_t typeCode,
                           int16_t size);
void AddFieldToMarginTable(platform::dao::FieldDef field, const QString& name, int16_t typeCode,
                           int16_t size);

// ---- Columns of the single-row records ----------------------------------------------------------
// One column of a record's row, bound to the record's field of the same name.
template <class Rec> struct RecordColumn {
    const char* name;
    std::variant<int16_t Rec::*, int32_t Rec::*, float Rec::*, QString Rec::*> field;
};
// The stored columns of `2Factors`, `1Margin` and `3Layout` in the tables' order (the
// layout's Underline is not stored). Readers and writers of these rows go through them.
std::span<const RecordColumn<Factors_Rec>> FactorsColumns();
std::span<const RecordColumn<Margin_Rec>> MarginColumns();
std::span<const RecordColumn<Layout_Rec>> LayoutColumns();

// Copies the columns of the recordset's current row into the record (a Null text reads as
// "", a Null number as 0).
template <class Rec>
void ReadRecordColumns(const platform::dao::Recordset& rs,
                       std::span<const RecordColumn<Rec>> columns, Rec& record) {
    for (const RecordColumn<Rec>& c : columns)
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, int16_t>)
                    record.*member = rs.getInt16(c.name);
                else if constexpr (std::is_same_v<T, int32_t>)
                    record.*member = rs.getInt32(c.name);
                else if constexpr (std::is_same_v<T, float>)
                    record.*member = rs.getSingle(c.name);
                else
                    record.*member = rs.getText(c.name);
            },
            c.field);
}

// Sets the columns of the row being added or edited from the record.
template <class Rec>
void WriteRecordColumns(platform::dao::Recordset& rs, std::span<const RecordColumn<Rec>> columns,
                        const Rec& record) {
    for (const RecordColumn<Rec>& c : columns)
        std::visit([&](auto member) { rs.setValue(c.name, QVariant::fromValue(record.*member)); },
                   c.field);
}

// ---- Readers ------------------------------------------------------------------------------------
// Each opens its table, fills its record or list and closes the table again; every missing
// row ends the program with "PM1" and a word that names the row.
void LoadFactors();
void LoadMargins();
// Fills `element` from the `3Layout` row `name`; ParameterTable must be open on `3Layout`.
// The stored font name is kept as it is (the printing substitutes a font the printer lacks);
// a size below 1 reads as 12; Underline is 0.
void ReadLayoutElement(const QString& name, Layout_Rec& element);
// The twelve elements, CertNoPrefix and CertNoSuffix. An empty company or address takes
// the settings file's Registration Company or Address; a signed-in appraiser
// (CurrentVaradazor) replaces the signature.
void LoadLayoutElements();
// The lists hold n + 1 entries (n from row 9999, a negative or non-numeric count reads as
// 0): entries 0 to n-1 from rows 0 to n-1, entry n empty. Print labels, screen labels and
// watch brands get one blank after each non-empty entry.
void LoadPrintLabels();
void LoadScreenLabels();
void LoadJewelryTypeNames();
void LoadShapeNames();
void LoadStoneNames();
void LoadInsertNames();
void LoadWatchBrandNames();
// CoverLetterText, AppendixText and LimitingConditionsTexts from `14Text`.
void LoadTextBodies();
// The Txt of the `14Text` row `name`; ParameterTable must be open on `14Text`.
QString ReadTextBody(const QString& name);
// The pricing-guide program's path ('GuidePath'); opens the database through the gate when
// it is not open, and closes it again in that case.
QString ReadPricingGuidePath();
// The file that the store logo is exported to and imported from: BMPS/logo with the
// extension of the file-name part of PictureElement.Value (letters and digits, at most
// five; ".bmp" otherwise).
QString ArtworkLogoPath();
// Writes the stored logo ('Artwork' of `10Art`) to ArtworkLogoPath().
void ExportArtworkLogo();
// Opens the database at ParameterDbPath, loads every parameter in the fixed order (the
// logo only when PictureElement prints) and closes it. `alsoRead` runs last inside the same
// read transaction, so that what it reads is the setup just loaded.
void LoadPrintSetup(const std::function<void()>& alsoRead = {});

// One list table: its name, the word that names its rows in "PM1", whether its entries get
// a blank appended, and the list it fills.
struct ParameterList {
    const char* table;
    const char* word;
    bool appendBlank;
    QStringList* list;
};
// The seven list tables, in load order of LoadPrintSetup's list readers.
std::span<const ParameterList> ParameterLists();
// The number of entries that a count row's text gives (a negative or non-numeric one: 0).
int ParameterListCount(const QString& countText);
// Fills one list from its table (the list reader above).
void LoadParameterList(const ParameterList& list);

// ---- Writers --------------------------------------------------------------------------------
// Each writer mirrors its reader: the same table, rows and columns. None opens the database
// or a transaction: the caller opens ParameterDatabase and owns the transaction. Each opens
// its table into ParameterTable and closes it again however it ends. Rows are changed in
// place; only `12Watches` is rebuilt. A row that must be there and is not throws
// data::MissingParameterRow (nothing of that row written); database failures throw
// platform::dao::DaoError.
namespace data {
struct MissingParameterRow {
    // What "PM2" names: the table's word and the row ("Factors", "TextTxt15", "Prt12").
    QString detail;
};
} // namespace data

// The one named-row editor: makes the row `name` of the table open in ParameterTable
// current, edits it, lets `set` give the columns their values and updates it. A missing row
// throws data::MissingParameterRow with `detail`.
void EditNamedParameterRow(const QString& name, const QString& detail,
                           const std::function<void(platform::dao::Recordset&)>& set);

// 'Factors' of `2Factors` and 'Margin' of `1Margin` from Factors and Margins.
void SaveFactors();
void SaveMargins();
// Writes one `3Layout` row (every stored column; the underline is not stored) or one
// `14Text` row (Txt exactly as given, never trimmed); the caller opened the table.
void WriteLayoutElement(const QString& name, const Layout_Rec& element);
void WriteTextBody(const QString& name, const QString& text);
// Txt0 (cover letter), Txt2 (appendix) and Txt10 .. Txt110 (limiting conditions).
void SaveTextBodies();
// The twelve `3Layout` rows. First sets the fixed values, in memory too: CertNoElement's
// Value := CertNoPrefix, "\", the counter with a leading blank, "\", CertNoSuffix; Text's
// Value "Sample Client" and Align 3; Label's Value "Client Name:" and Align 0; the three
// sections' Value "desc".
void SaveLayoutElements(int32_t counter);
// Rows 0 to n-1 of one of the six fixed-size list tables (n from its row 9999, which is not
// changed) from the list's entries trimmed of blanks; rows beyond stay as they are. A
// missing count row throws with the table's word, a missing row i with the word and i.
void SaveParameterList(const ParameterList& list);
void SavePrintLabels();
void SaveScreenLabels();
void SaveJewelryTypeNames();
void SaveShapeNames();
void SaveStoneNames();
void SaveInsertNames();
// 'Artwork' of `10Art` := the bytes of ArtworkLogoPath() (a missing or empty file throws
// data::PictureFileError).
void ImportArtworkLogo();
// `12Watches` rebuilt: every row deleted, then rows 0 to n-1 with the brands trimmed (n =
// the list's last index: its last slot is spare) and row 9999 with n (" 3").
void SaveWatchBrandNames();
// Opens the database at ParameterDbPath through the gate, stores `path` as the Version of
// 'GuidePath' of `0Parameters` and closes it. A missing row ends the program with "PM2"
// and "GuidePath"; other failures close the database and reach the caller.
void WritePricingGuidePath(const QString& path);

// ---- Appraiser logins (`11Logins`) ------------------------------------------------------------
// Passwords are never stored. A new login stores a salted Argon2id hash of its name followed
// by its password, every blank removed, in the hash column; its old digest column holds Null.
inline constexpr char kLoginHashColumn[] = "txtPassword_Hash";

// The open list of logins between SelectLoginList and its closing.
extern platform::dao::Recordset LoginList;
// LoginList := the logins that match `criteria` ("" for all), in name order.
void SelectLoginList(const QString& criteria);
// CurrentLogin := the current row of LoginList (a Null digest reads as 0).
void ReadLoginRecord();
// Adds CurrentLogin.txtName with the hash of its name and `password`; the new key is not
// read back.
void AddLoginRecord(const QString& password);
// Deletes the row whose key is CurrentLogin.numLogin_Id; nothing when there is none.
void DeleteLoginRecord();
// True when `password` is the password of the stored login CurrentLogin.numLogin_Id. A login
// of a converted database that still holds only the old digest is checked against it once:
// on success its hash is written and the digest set to Null.
bool VerifyLoginPassword(const QString& password);

// The text that a login's password check works on: the name followed by the password, with
// every blank removed.
QString LoginSecretText(const QString& name, const QString& password);
// The old 32-bit digest of a text (weights base+1 for digits, base+3 for small letters,
// base+7 for capitals, base+11 for any other character, times the position and the ANSI
// code, summed with wrap-around); blanks do not count.
int32_t ComputePasswordDigest(const QString& text, int16_t base);
// The work that one password hash costs (libsodium's operations and memory limits). The
// programs keep the interactive default; tests lower it to stay quick.
struct LoginHashCost {
    unsigned long long operations;
    size_t memory;
};
LoginHashCost DefaultLoginHashCost();
void SetLoginHashCost(LoginHashCost cost);
// A salted Argon2id hash string of the secret text (it records its own cost), and its check.
QString HashLoginSecret(const QString& secret);
bool VerifyLoginSecret(const QString& hash, const QString& secret);
