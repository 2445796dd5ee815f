#pragma once
// The setup as single settings, so that the setup program's Finish writes only what its user
// changed and never undoes what another setup program stored meanwhile.
//
// One setting is one stored value of the parameter database:
// - one column of 'Factors' (`2Factors`), of 'Margin' (`1Margin`) or of a `3Layout` row (the
//   certificate number row gives its prefix and suffix as two settings of their own, not its
//   whole value, whose number is written for display only);
// - one `14Text` row (cover letter, appendix, each appraisal type's limiting conditions);
// - one row of a fixed-size list (`4Prt`, `5Scr`, `6Jewelrys`, `7Shapes`, `8Stones`,
//   `9Insert`), by its number: these lists never grow or shrink;
// - one watch brand name: its value is how many times it is listed. `12Watches` is a set of
//   names kept in alphabetical order and rebuilt whole, so a row's number says nothing: a brand
//   added here and another added elsewhere are two different settings and both survive;
// - the store logo, as a digest of its picture (in memory: of the logo file that Finish
//   imports, present only while the logo prints).
// Values are in the form that is stored (list entries and brands trimmed of blanks), so that a
// value held in memory compares with a value read from the database.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace data {

struct SetupKey {
    QString table;  // "2Factors", "3Layout", "4Prt", "12Watches", ...
    QString row;    // the Parameter_Id ("Factors", "Company", "Txt0", "12", a brand name)
    QString column; // the column ("Tax_Percent", "Txt", "Txt_Value"; "Prefix" and "Suffix" of
                    // the certificate number; "Count" of a brand)
    bool operator<(const SetupKey& o) const {
        return std::tie(table, row, column) < std::tie(o.table, o.row, o.column);
    }
    bool operator==(const SetupKey& o) const = default;
};

using SetupValues = std::map<SetupKey, QVariant>;

// The settings as the process-wide records hold them (Factors, Margins, the layout elements,
// CertNoPrefix and CertNoSuffix, the texts, the lists, WatchBrandNames, and the logo file while
// PictureElement prints).
SetupValues SetupInMemory();
// The settings as the open ParameterDatabase stores them. A missing row that Finish must
// write throws data::MissingParameterRow (data/modPM.h) with the word "PM2" names; a missing
// logo row or watch brand count reads as no logo and no brands.
SetupValues SetupAsStored();

// True when two values of a setting are the same stored value.
bool SameSetting(const QVariant& a, const QVariant& b);
// A text as one line for a message: line breaks, tabs and other blanks as one blank, every
// other control or format character (direction overrides and isolates, zero-width marks)
// removed, trimmed.
QString FlatSettingText(const QString& text);
// A text whole for the details of a message: its line breaks kept (as "\n"), tabs as blanks,
// every other control or format character removed.
QString WholeSettingText(const QString& text);
// Where two texts first differ, each as a stretch of its flattened text: from a few words before
// the first difference to a few words after the differing part, "..." where it is cut, each
// bounded. Two texts short enough to show whole are given whole.
std::pair<QString, QString> DifferingStretches(const QString& a, const QString& b);
// A value of the setting `key` as words for a message, as the setup screens show it: a
// yes/no setting as its check box ("Sav6"), a colour by its red, green and blue ("Sav8"), a
// watch brand's count as listed or not ("Sav7"), a number, a text flattened, bounded and in
// quotes, an empty text as label "Set16".
QString SettingValueText(const SetupKey& key, const QVariant& value);
// The setting's name for a message, e.g. "Factors, Tax Percent" or "Shape 3".
QString SettingName(const SetupKey& key);
// True when `a` comes before `b` in a message: by table, then by row (list rows by their
// number), then by column.
bool SettingBefore(const SetupKey& a, const SetupKey& b);
// One line of the message about settings that another program changed too: the setting, the
// value stored by the other program and this user's value ("Set1"; the logo: "Set17"); two
// texts as the stretches where they first differ.
QString SettingConflictLine(const SetupKey& key, const QVariant& stored, const QVariant& mine);
// For a text setting whose two values do not show whole in its line: the setting with both
// values whole ("Set1"), for the details of the message; "" for any other.
QString SettingConflictDetails(const SetupKey& key, const QVariant& stored, const QVariant& mine);

// Writes `values` into the open ParameterDatabase (the caller owns the transaction): each
// changed column of its row, each list row, the logo (imported from its file), the watch
// brands (the brands stored now, `stored`, with the counts of `values` in their place, rebuilt
// with their count row), and the certificate number row from the prefix
// and suffix given (else those stored) around `counter`, written when a prefix or suffix is
// given or `counterChanged`. The brands
// keep the order of WatchBrandNames; a brand that only the other program added takes its
// alphabetical place. A missing row throws data::MissingParameterRow.
void WriteSetupValues(const SetupValues& values, const SetupValues& stored, int32_t counter,
                      bool counterChanged);

} // namespace data
