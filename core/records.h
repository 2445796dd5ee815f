#pragma once
// The process-wide records, arrays, lists and flags that the screens edit, the data layer
// fills and writes, and the printing reads. Plain data only: no database code here.
//
// Widths: money amounts (prices, discounts and markups, values, costs, taxes, totals, sale
// prices) are double precision, so that every amount keeps its cents at any size; measurements,
// weights and percents are single precision (float); option indices, counts and flags 16-bit
// (True = -1), ids 32-bit. A "pair" num/txt holds an option's index (-1 when
// none is chosen) and its caption or the text typed for the option tagged "other".
// Dates are held twice: the text in the short date format and its year, month and day.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Flags are 16-bit integers, True = -1.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;
inline constexpr int16_t toFlag(bool b) { return b ? kTrue : kFalse; }

// ---- Flags shared by the screens of every program --------------------------------------
// A step or component screen stored a change.
extern int16_t StepModified;
// The last screen closed through CloseFormOk (True) or CloseFormCancel (False).
extern int16_t LastFormOk;
// 0 while the current record is new, 1 while an existing one is edited.
extern int16_t EditMode;
// True while the current item has changes not yet saved.
extern int16_t ItemModified;
// True while another appraisal database is appended: the writers keep the update dates.
extern int16_t KeepUpdateDates;

// ---- Paths ------------------------------------------------------------------------------
extern QString MessageFilePath;  // <program folder>/DUDIVERU.QTX
extern QString SettingsFilePath; // <program folder>/varadazo.ini
extern QString HelpFilePath;     // <program folder>/DUDIVERU.HLP
extern QString DatabasePath;     // the data folder
extern QString AppraisalDbPath;  // <data folder>/DUDIVERU.MDB
extern QString ParameterDbPath;  // <data folder>/pagewright.MDB

// ---- Settings read at start-up ------------------------------------------------------------
extern QString OwnerName;
extern QString DataFileVersion;

// ---- Number settings of the user ------------------------------------------------------------
// Start as ".", "," and "$"; replaced from the system locale when an appraisal, the setup
// program's customisation or a report starts.
extern QString DecimalSeparator;
extern QString ThousandsSeparator;
extern QString CurrencySymbol;

// ---- List sizes ------------------------------------------------------------------------------
// Entries used by the screens and stored; each list reserves one entry more, which nothing
// reads, stores or clears.
inline constexpr int kGemEnhancementCount = 11;
inline constexpr int kGirdleCount = 9;
inline constexpr int kInclBlemCount = 20;
inline constexpr int kInstrumentCount = 20;
inline constexpr int kPrintedComponentCount = 4;
inline constexpr int kPreciousMetalCount = 9;
inline constexpr int kPearlEnhancementCount = 3;
inline constexpr int kWatchDisplayCount = 3;
inline constexpr int kWatchNumericSystemCount = 5;
inline constexpr int kWatchBandCount = 3;
inline constexpr int kWatchFeatureCount = 18;
inline constexpr int kWatchDiamondLocationCount = 5;
inline constexpr int kWatchGemstoneLocationCount = 5;
inline constexpr int kLimitingConditionsTextCount = 11; // one per appraisal type 0..10

// ---- Record types -----------------------------------------------------------------------------

// One entry of a choice list; the entry's index is the stored number.
struct Flag_Rec {
    int16_t numChecked = 0; // -1 chosen
    QString txtOption;      // the caption, or the typed text of the option tagged "other"
    bool operator==(const Flag_Rec&) const = default;
};

// A group list: the chosen entries (numChecked not 0) among the first `count` entries of a
// choice list, their texts in index order joined by `separator` ("; " for most lists, " - "
// for girdle thicknesses); "" when none is chosen. The list's reserved extra entry is left out
// by passing the number of entries in use.
QString GroupList(std::span<const Flag_Rec> entries, int count, const QString& separator);

// A row of a choice list that the list does not know: its stored number is missing, lies
// outside the list, or names an entry that an earlier row chose already (for a watch, also a
// row of a group that is not one of the six). It is kept as it was read, written back with
// the list, and shown as unknown; it never becomes an entry of the list.
struct UnknownListRow {
    QString table;                // the list's table
    std::optional<int32_t> group; // a watch component's stored group (numComponent_Type)
    std::optional<int32_t> code;  // the stored number, none when Null
    QString text;
    bool operator==(const UnknownListRow&) const = default;
};

// One plotted mark of a stone's chart. The empty mark (-1 code) ends a list.
struct Incl_Blem_Rec {
    int16_t numIncl_Blem = 0; // 0..15 inclusions, 16..23 blemishes, -1 empty
    QString txtIncl_Blem_Code;
    QString txtIncl_Blem;
    int16_t numChart_Type = 0;     // 0 top view, 1 bottom view
    int16_t numIncl_Blem_Top = 0;  // twips inside that side's chart picture
    int16_t numIncl_Blem_Left = 0; // twips
    bool operator==(const Incl_Blem_Rec&) const = default;
};

// True when the chart can show the mark: its code is one of the chart's 24 symbols (0..23)
// and its side is the top (0) or the bottom (1) view. A symbol of the other kind (an
// inclusion's mark with a blemish's symbol) stays in its list as stored.
bool IsKnownChartMark(const Incl_Blem_Rec& mark);

// A plotted mark that the chart does not know (see IsKnownChartMark, or no code at all). It
// is kept as it was read, written back with the marks of its kind, and shown as unknown; it
// never becomes a mark of the chart's lists.
struct UnknownMark {
    bool inclusion = true;
    std::optional<int16_t> code; // the stored code, none when Null
    Incl_Blem_Rec mark;          // the other columns as stored
    bool operator==(const UnknownMark&) const = default;
};

struct Client_Rec {
    int32_t numClient_Id = 0; // -1 for a client not stored yet
    int16_t numYear = 0;
    int16_t numMonth = 0;
    int16_t numDay = 0;
    QString txtDate; // creation date, short date text
    int16_t numU_Year = 0;
    int16_t numU_Month = 0;
    int16_t numU_Day = 0;
    QString txtU_Date; // last update, short date text
    QString txtFirst;
    QString txtMI;
    QString txtLast;
    QString txtStreet;
    QString txtCity;
    QString txtState;
    QString txtZip;
    QString txtTelephone;
    int16_t numPicture = 0; // -1 with a photo
    QString txtPicture;
    QString txtComments;
    QString txtFull_Name;    // memory only
    QString txtAddress_Line; // memory only
    bool operator==(const Client_Rec&) const = default;
};

// One stone line: diamonds and colored stones.
struct Gem_Rec {
    int16_t numDiamond_Rec = 0; // -1 diamond, 0 colored stone
    int32_t numGem_Id = 0;
    int16_t numStone = 0;
    QString txtStone;
    int16_t numShape = 0;
    QString txtShape;
    int16_t numCutMethod = 0;
    QString txtCutMethod;
    int16_t numQuantity = 0;
    QString txtQuantity;
    int16_t numMounted_Unmounted = 0;
    QString txtMounted_Unmounted;
    int16_t numType_Of_Weight = 0;
    QString txtType_Of_Weight;
    int16_t numActual_Estimated = 0;
    QString txtActual_Estimated;
    int16_t numWeight_Units = 0;
    QString txtWeight_Units;
    float numStone_Weight = 0;
    QString txtStone_Weight;
    float numTotal_Weight = 0;
    QString txtTotal_Weight;
    float numLength = 0;
    QString txtLength;
    float numWidth = 0;
    QString txtWidth;
    float numWidth2 = 0;
    QString txtWidth2;
    float numDepth = 0;
    QString txtDepth;
    int16_t numTable_Percent = 0;
    QString txtTable_Percent;
    float numPavilion_Depth_Percent = 0;
    QString txtPavilion_Depth_Percent;
    float numCrown_Angle = 0;
    QString txtCrown_Angle;
    int16_t numGirdleVisible = 0;
    QString txtGirdleVisible;
    int16_t numGirdle = 0;
    int16_t numGirdle2 = 0;
    QString txtGirdle2;
    int16_t numBowTie = 0;
    QString txtBowTie;
    int16_t numPhenomena = 0;
    QString txtPhenomena;
    int16_t numBulgePresent = 0;
    QString txtBulgePresent;
    int16_t numBulge = 0;
    int16_t numCurvature = 0;
    QString txtReference;
    int16_t numCulet = 0;
    QString txtCulet;
    int16_t numPolish = 0;
    QString txtPolish;
    int16_t numSymmetry = 0;
    QString txtSymmetry;
    int16_t numFluorescence = 0;
    QString txtFluorescence;
    int16_t numClarity = 0;
    QString txtClarity;
    int16_t numColor = 0;
    QString txtColor;
    int16_t numColor2 = 0;
    QString txtColor2;
    int16_t numColor_Enhancible = 0;
    int16_t numIntensity = 0;
    QString txtIntensity;
    int16_t numTransparency = 0;
    QString txtTransparency;
    int16_t numTone = 0;
    QString txtTone;
    int16_t numNature = 0;
    QString txtNature;
    int16_t numType_Of_Price = 0;
    double numCost_Price = 0;
    QString txtCost_Price;
    double numDiscount = 0;
    QString txtDiscount;
    double numMarkup = 0;
    QString txtMarkup;
    double numRetail_Price = 0;
    QString txtRetail_Price;
    QString txtDesc;
    int16_t numColor_Enhance = 0;
    QString txtColor_Enhance;
    int16_t numPrint = 0; // 0 print the chart, 1 not, -1 unset
    int16_t numChart_Height = 0;
    int16_t numIncl_Blem_Height = 0;
    std::array<Flag_Rec, kGemEnhancementCount + 1> Enhancements{};
    std::array<Incl_Blem_Rec, kInclBlemCount + 1> Inclusions{};
    std::array<Incl_Blem_Rec, kInclBlemCount + 1> Blemishes{};
    std::array<Flag_Rec, kGirdleCount + 1> Girdles{};
    std::vector<UnknownListRow> UnknownListRows; // of the record's own choice lists
    std::vector<UnknownMark> UnknownMarks;       // of the chart, of both kinds
    bool operator==(const Gem_Rec&) const = default;
};

struct Watch_Rec {
    int32_t numWatch_Id = 0;
    int16_t numQuantity = 0;
    QString txtQuantity;
    int16_t numType = 0;
    QString txtType;
    int16_t numWithCover = 0;
    QString txtWithCover;
    QString txtBrand;
    QString txtModel;
    QString txtSerial;
    int16_t numSizeGender = 0;
    QString txtSizeGender;
    float numDiameter = 0;
    QString txtDiameter;
    int16_t numShape = 0;
    QString txtShape;
    int16_t numCrystal = 0;
    QString txtCrystal;
    int16_t numDialColor = 0;
    QString txtDialColor;
    int16_t numStrapColor = 0;
    QString txtStrapColor;
    int16_t numBuckle = 0;
    int16_t numMechanism = 0;
    QString txtMechanism;
    int16_t numJewels = 0;
    int16_t numType_Of_Price = 0;
    double numCost_Price = 0;
    QString txtCost_Price;
    double numDiscount = 0;
    QString txtDiscount;
    double numMarkup = 0;
    QString txtMarkup;
    double numRetail_Price = 0;
    QString txtRetail_Price;
    QString txtDesc;
    std::array<Flag_Rec, kWatchDisplayCount + 1> Displays{};
    std::array<Flag_Rec, kWatchNumericSystemCount + 1> NumericSystems{};
    std::array<Flag_Rec, kWatchBandCount + 1> Bands{};
    std::array<Flag_Rec, kWatchFeatureCount + 1> Features{};
    std::array<Flag_Rec, kWatchDiamondLocationCount + 1> DiamondLocations{};
    std::array<Flag_Rec, kWatchGemstoneLocationCount + 1> GemstoneLocations{};
    std::vector<UnknownListRow> UnknownListRows; // of the record's own choice lists
    bool operator==(const Watch_Rec&) const = default;
};

struct Metal_Rec {
    int32_t numMetal_Id = 0;
    int16_t numQuantity = 0;
    QString txtQuantity;
    int16_t numColor = 0;
    QString txtColor;
    int16_t numPurity = 0;
    QString txtPurity;
    int16_t numTested_Stamped = 0;
    QString txtTested_Stamped;
    float numGiven_Weight = 0;
    QString txtGiven_Weight;
    int16_t numWeight_Units = 0;
    QString txtWeight_Units;
    int16_t numWeight_Incl_Gems = 0;
    QString txtWeight_Incl_Gems;
    float numTotal_Weight = 0;
    int16_t numLength_Units = 0;
    QString txtLength_Units;
    float numLength = 0;
    QString txtLength;
    int16_t numWidth_Units = 0;
    QString txtWidth_Units;
    float numWidth = 0;
    QString txtWidth;
    float numDiameter = 0;
    QString txtDiameter;
    QString txtStyle;
    int16_t numCondition = 0;
    QString txtCondition;
    int16_t numFinish = 0;
    QString txtFinish;
    int16_t numMethod = 0;
    QString txtMethod;
    QString txtTrade_Marks;
    int16_t numType_Of_Price = 0;
    double numCost_Price = 0;
    QString txtCost_Price;
    double numDiscount = 0;
    QString txtDiscount;
    double numMarkup = 0;
    QString txtMarkup;
    double numRetail_Price = 0;
    QString txtRetail_Price;
    QString txtDesc;
    std::array<Flag_Rec, kPreciousMetalCount + 1> PreciousMetals{};
    std::vector<UnknownListRow> UnknownListRows; // of the record's own choice lists
    bool operator==(const Metal_Rec&) const = default;
};

struct Pearl_Rec {
    int32_t numPearl_Id = 0; // 32-bit: the table's ids grow with every save
    QString txtQuantity;
    int16_t numQuantity = 0;
    float numSize = 0;
    QString txtSize;
    int16_t numStrand = 0; // -1 strands, 0 loose pearls
    float numMax_Size = 0;
    QString txtMax_Size;
    int16_t numLength_Units = 0;
    QString txtLength_Units;
    float numLength = 0;
    QString txtLength;
    float numLength1 = 0;
    QString txtLength1;
    float numLength2 = 0;
    QString txtLength2;
    int16_t numComposition = 0;
    QString txtComposition;
    int16_t numStyle = 0;
    QString txtStyle;
    int16_t numNature = 0;
    QString txtNature;
    int16_t numSurface = 0;
    QString txtSurface;
    int16_t numColor = 0;
    QString txtColor;
    int16_t numShape = 0;
    QString txtShape;
    int16_t numCircled = 0;
    int16_t numNacre = 0;
    QString txtNacre;
    int16_t numLuster = 0;
    QString txtLuster;
    int16_t numOrient = 0;
    QString txtOrient;
    int16_t numMatching = 0;
    QString txtMatching;
    int16_t numType_Of_Price = 0;
    double numCost_Price = 0;
    QString txtCost_Price;
    double numDiscount = 0;
    QString txtDiscount;
    double numMarkup = 0;
    QString txtMarkup;
    double numRetail_Price = 0;
    QString txtRetail_Price;
    QString txtDesc;
    std::array<Flag_Rec, kPearlEnhancementCount + 1> Enhancements{};
    std::vector<UnknownListRow> UnknownListRows; // of the record's own choice lists
    bool operator==(const Pearl_Rec&) const = default;
};

struct Misc_Rec {
    int32_t numMisc_Id = 0; // 32-bit: the table's ids grow with every save
    QString txtQuantity;
    int16_t numQuantity = 0;
    int16_t numType_Of_Price = 0;
    double numCost_Price = 0;
    QString txtCost_Price;
    double numDiscount = 0;
    QString txtDiscount;
    double numMarkup = 0;
    QString txtMarkup;
    double numRetail_Price = 0;
    QString txtRetail_Price;
    QString txtDesc;
    bool operator==(const Misc_Rec&) const = default;
};

struct Jewelry_Rec {
    int32_t numJewelry_Id = 0; // -1 for an item never saved
    int16_t numYear = 0;
    int16_t numMonth = 0;
    int16_t numDay = 0;
    QString txtDate;
    int16_t numU_Year = 0;
    int16_t numU_Month = 0;
    int16_t numU_Day = 0;
    QString txtU_Date;
    int16_t numAppraisal_Type = 0;
    QString txtAppraisal_Type;
    // 0 cover letter, 1 limiting conditions, 2 appendix, 3 certificate; -1 print.
    std::array<int16_t, kPrintedComponentCount + 1> numPrinted_Component{};
    QString txtAppraisal_Reference;
    QString txtToday_Gold;
    QString txtToday_Platinum;
    QString txtToday_Silver;
    QString txtExecutor;
    QString txtDeceased;
    QString txtDOD;
    QString txtJewelry_Code;
    QString txtCertNo;
    int16_t numPicture = 0;
    QString txtPicture;
    int16_t numPicture2 = 0;
    QString txtPicture2;
    QString txtDesc;
    int16_t numJewelry = 0;
    QString txtJewelry;
    int16_t numGrading_System = 0;
    QString txtGrading_System;
    double numDiamonds_Total_Value = 0;
    double numGemStones_Total_Value = 0;
    double numMetals_Total_Value = 0;
    double numPearls_Total_Value = 0;
    double numWatches_Total_Value = 0;
    double numMiscs_Total_Value = 0;
    double numJewelry_Manual_Value = 0;
    QString txtJewelry_Manual_Value;
    double numAdditional_Costs = 0;
    QString txtAdditional_Costs;
    int16_t numType_Of_Tax = 0; // 1 yes, 0 no, -1 not chosen
    float numTax_Percent = 0;
    QString txtTax_Percent;
    double numTax = 0;
    int16_t numType_Of_Tax2 = 0;
    float numTax_Percent2 = 0;
    QString txtTax_Percent2;
    double numTax2 = 0;
    int16_t numType_Of_Sale = 0; // 1 yes, 0 no, -1 not chosen
    double numSale_Price = 0;
    QString txtSale_Price;
    double numBefore_Tax_Value = 0;
    double numGrand_Total_Value = 0;
    std::array<Flag_Rec, kInstrumentCount + 1> Instruments{};
    // Memory only: the print options, the multi-item choice and the report's money text.
    int16_t numCopies = 0;
    int16_t numGrand_Total_Only = 0;
    int16_t numPage_Numbers = 0;
    int16_t numSelected = 0;
    QString txtGrand_Total_Value;
    std::vector<UnknownListRow> UnknownListRows; // of the record's own choice lists
    bool operator==(const Jewelry_Rec&) const = default;
};

// ---- Current records and the item's components ---------------------------------------------
extern Client_Rec CurrentClient;
extern Jewelry_Rec CurrentJewelry;
extern Gem_Rec CurrentGem;
extern Incl_Blem_Rec CurrentInclBlem;
extern Metal_Rec CurrentMetal;
extern Pearl_Rec CurrentPearl;
extern Watch_Rec CurrentWatch;
extern Misc_Rec CurrentMisc;

// The item's components live in entries 1 to the count; entry 0 is never used. A count of 0
// means no component of the kind (the vector may still hold old entries then).
extern std::vector<Gem_Rec> Diamonds;
extern std::vector<Gem_Rec> ColoredStones;
extern std::vector<Metal_Rec> Metals;
extern std::vector<Pearl_Rec> Pearls;
extern std::vector<Watch_Rec> Watches;
extern std::vector<Misc_Rec> Miscs;
extern int16_t DiamondCount;
extern int16_t ColoredStoneCount;
extern int16_t MetalCount;
extern int16_t PearlCount;
extern int16_t WatchCount;
extern int16_t MiscCount;

// The items of a multi-item certificate: entries 0 to SelectedItemCount - 1; the entry
// SelectedItemCount is the combined certificate's working space. In the reports program the
// count is the number of rows of the report list.
extern std::vector<Jewelry_Rec> SelectedItems;
extern int32_t SelectedItemCount;

// ---- Parameter records ------------------------------------------------------------------------

// The row 'Factors' of the factors table.
struct Factors_Rec {
    int16_t Grading_Index = 0; // 0 GIA, 1 AGS, 2 CIBJO, 3 HRD
    QString Grading_System;
    int16_t No_SI3 = 0;
    int16_t Carat_Rounding_Factor = 0; // precision codes
    int16_t Gram_Rounding_Factor = 0;
    int16_t Value_Rounding_Factor = 0;
    int16_t Carat_Display_Factor = 0;
    int16_t Gram_Display_Factor = 0;
    int16_t Value_Display_Factor = 0;
    int16_t Depth_Index = 0;
    float Depth_Factor = 0;
    int16_t Weight_Units = 0;
    int16_t Length_Units = 0;
    int16_t Width_Units = 0;
    float Tax_Percent = 0;
    float Tax_Percent2 = 0;
    bool operator==(const Factors_Rec&) const = default;
};

// The page-setup row 'Margin'.
struct Margin_Rec {
    int16_t Frame_All_Around = 0;
    int16_t Line_Under_Header = 0;
    int16_t Print_Orientation = 0;
    int16_t Num_Copies = 0;
    int16_t Print_G_T_Only = 0;
    int16_t Print_Page_Number = 0;
    int16_t MI_Separator = 0;
    int16_t Print_Units = 0;
    int16_t Signature_Line = 0;
    float Top_Margin = 0;
    float Bottom_Margin = 0;
    float Left_Margin = 0;
    float Right_Margin = 0;
    float SubTitle_Indent = 0;
    int16_t SubTitle_New_Line = 0;
    int16_t Min_Artwork_Plot = 0;
    int16_t Min_Jewelry_Plot = 0;
    int16_t Min_Diagram_Plot = 0;
    int16_t Date_Index = 0;
    QString Date_Format; // "Long Date", "Medium Date", "Short Date", "mmmm d, yyyy", "d mmmm yyyy"
    int16_t Sort_Index = 0; // 0 oldest first, 1 newest first, 2 highest value first
    bool operator==(const Margin_Rec&) const = default;
};

// One certificate layout element.
struct Layout_Rec {
    QString Value;
    int16_t Printme = 0; // -1 printed
    QString FontName;
    float FontSize = 0;
    int16_t FontBold = 0;
    int16_t FontItalic = 0;
    int16_t Align = 0; // 0 left, 1 right, 2 centre, 3 at the current position, 4 (pictures)
    int16_t Underline = 0;
    int32_t FontColor = 0; // 0x00BBGGRR
    bool operator==(const Layout_Rec&) const = default;
};

// One appraiser login.
struct Login_Rec {
    QString txtName;
    int32_t numPassword = 0;
    int32_t numLogin_Id = 0;
    bool operator==(const Login_Rec&) const = default;
};

extern Factors_Rec Factors;
extern Margin_Rec Margins;

extern Layout_Rec CompanyElement;
extern Layout_Rec AddressElement;
extern Layout_Rec PictureElement;
extern Layout_Rec TitleElement;
extern Layout_Rec CertNoElement;
extern Layout_Rec SignatureElement;
extern Layout_Rec DisclaimerElement;
extern Layout_Rec TextElement;
extern Layout_Rec LabelElement;
// 0 cover letter, 1 limiting conditions, 2 appendix, 3 the certificate itself.
extern std::array<Layout_Rec, 4> SectionElements;

// The fixed texts around every certificate number.
extern QString CertNoPrefix;
extern QString CertNoSuffix;

// Zero-based lists of the parameter database.
extern QStringList PrintLabels;
extern QStringList ScreenLabels;
extern QStringList JewelryTypeNames;
extern QStringList ShapeNames;
extern QStringList StoneNames;
extern QStringList InsertNames;
extern QStringList WatchBrandNames;

// The attachment texts.
extern QString CoverLetterText;
extern QString AppendixText;
extern std::array<QString, kLimitingConditionsTextCount> LimitingConditionsTexts;

// The login being read, written, deleted or signed in, and the signed-in appraiser's name
// and title.
extern Login_Rec CurrentLogin;
extern QString CurrentVaradazor;

// ---- Reset routines -------------------------------------------------------------------------
// Each puts a current record into the state of a new, empty record. Date defaults are today
// (the clock service), as short date text with its year, month and day.

// Resets CurrentClient, but only when its id is not already -1 (a new client keeps what has
// been typed); the full name and address line are left alone.
void ResetClientRecord();
// Resets CurrentJewelry (but not its print options, numSelected and txtGrand_Total_Value),
// sets the six component counts to 0 and empties the component arrays to their entry 0.
void ResetJewelryRecord();
void ResetPrintedComponentFlags();
void ResetInstrumentFlags();
// Resets CurrentGem as a diamond of quantity 1, then its treatments, marks and girdles.
void ResetGemRecord();
void ResetEnhancementFlags();
void ResetGirdleFlags();
// CurrentInclBlem := the empty mark.
void ResetInclBlemRecord();
void ResetInclusionList();
void ResetBlemishList();
// The component resets leave the component's id alone.
void ResetMetalRecord();
void ResetPearlRecord();
void ResetPearlEnhancementFlags();
void ResetWatchRecord();
void ResetWatchComponentFlags();
void ResetMiscRecord();
