/*
 * Defines the variables that the screens, the data layer and the printing share, with the values
 * they hold at program start. They are built before main runs, in an order that is not fixed
 * against the globals of other source files, so no global initializer elsewhere may read them. The
 * flags hold kFalse, and the separators and the currency symbol start with usable values rather
 * than empty ones.
 */
#include "common/records.h"

int16_t StepModified = kFalse;
int16_t LastFormOk = kFalse;
int16_t EditMode = 0;
int16_t ItemModified = kFalse;
int16_t KeepUpdateDates = kFalse;

QString MessageFilePath;
QString SettingsFilePath;
QString HelpFilePath;
QString DatabasePath;
QString AppraisalDbPath;
QString ParameterDbPath;

QString OwnerName;
QString DataFileVersion;

QString DecimalSeparator = QStringLiteral(".");
QString ThousandsSeparator = QStringLiteral(",");
QString CurrencySymbol = QStringLiteral("$");

Client_Rec CurrentClient;
Jewelry_Rec CurrentJewelry;
Gem_Rec CurrentGem;
Incl_Blem_Rec CurrentInclBlem;
Metal_Rec CurrentMetal;
Pearl_Rec CurrentPearl;
Watch_Rec CurrentWatch;
Misc_Rec CurrentMisc;

// Each list starts with one default record although its count is 0, so the size of the vector is
// not the number of items: read the count beside it.
std::vector<Gem_Rec> Diamonds(1);
std::vector<Gem_Rec> ColoredStones(1);
std::vector<Metal_Rec> Metals(1);
std::vector<Pearl_Rec> Pearls(1);
std::vector<Watch_Rec> Watches(1);
std::vector<Misc_Rec> Miscs(1);
int16_t DiamondCount = 0;
int16_t ColoredStoneCount = 0;
int16_t MetalCount = 0;
int16_t PearlCount = 0;
int16_t WatchCount = 0;
int16_t MiscCount = 0;

std::vector<Jewelry_Rec> SelectedItems(1);
int16_t SelectedItemCount = 0;

Factors_Rec Factors;
Margin_Rec Margins;

Layout_Rec CompanyElement;
Layout_Rec AddressElement;
Layout_Rec PictureElement;
Layout_Rec TitleElement;
Layout_Rec CertNoElement;
Layout_Rec SignatureElement;
Layout_Rec DisclaimerElement;
Layout_Rec TextElement;
Layout_Rec LabelElement;
std::array<Layout_Rec, 4> SectionElements;

QString CertNoPrefix;
QString CertNoSuffix;

QStringList PrintLabels;
QStringList ScreenLabels;
QStringList JewelryTypeNames;
QStringList ShapeNames;
QStringList StoneNames;
QStringList InsertNames;
QStringList WatchBrandNames;

QString CoverLetterText;
QString AppendixText;
std::array<QString, kLimitingConditionsTextCount> LimitingConditionsTexts;

Login_Rec CurrentLogin;
QString CurrentVaradazor;
