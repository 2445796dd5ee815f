/*
 * Holds the default content of a new parameter database and turns it into rows ready to be stored.
 * Short captions sit in arrays that ListTables pairs with their table names; the long letter,
 * appendix and conditions are raw strings that the Default functions convert for storage.
 * ParameterSeedRows joins these with the settings and layout rows, one table after another. Rows
 * name their table and columns as text, so a column renamed here must be renamed in
 * ParameterTableDefs too. Array positions become stored ids, which makes the order of the captions
 * part of the data.
 */
#include "data/ParameterSeed.h"
#include "data/ParameterSchema.h"

#include <QStringList>

namespace params = data::schema::parameterNames;

namespace data::seed {

// clang-format off
const std::array<const char*, 110> PrintLabelDefaults = {
    "Color:", "Customer:", "Address:", "Description:", "Jewelry:", "Quantity:", "Metal:",
    "Purity:", "Weight:", "Replacement Value:", "Metal(s):", "Pearl(s):", "GemStone:", "Color:",
    "Shape:", "Clarity:", "Dimensions:", "Diameter-", "Length-", "Width-", "Depth-", "Girdle:",
    "Bulge:", "GemStone(s):", "Total:", "Max.", "Min.", "Internal Inclusions:", "Average",
    "Table Percentage:", "Depth Percentage:", "Page Number:", "Weight:", "Style:",
    "Enhancements:", "External Inclusions:", "Culet:", "Polish:", "Symmetry:", "Fluorescence:",
    "Color Intensity:", "Transparency:", "Tone:", "Additional Description:", "Shape:",
    "Nature:", "Length:", "Width:", "Diamond(s):", "Size:", "Min. Size:", "Max. Size:",
    "Composition:", "Blemish:", "Nacre:", "Luster:", "Orient:",
    "Instruments used in evaluation:", "Nature:", "Length:", "Style:", "Color:",
    "Additional Value/Cost (such as labor):", "Reference:",
    "Value of items not priced individually:", "Tax", "Pavilion Depth Percentage:",
    "Crown Angle (in degrees):", "Bow-Tie Effect:", "gemstones", "Condition:", "Finish:",
    "Manufacturing Method:", "Today's prices:", "Trademarks/Engraving/Identification Marks:",
    "per ounce", "Primary", "Secondary", "Sub Total:", "Number of items in this certificate:",
    "Total value of items in this certificate:", "Multi-Item Summary", "Item sold by us for:",
    "Other:", "Gold-", "Platinum-", "Silver-", "Local Tax", "Watch(es):", "Type:", "Brand:",
    "Model:", "Serial Number:", "Size/Gender:", "Crystal:", "Dial Color:", "Strap Color:",
    "Mechanism:", "Display Attributes:", "Numbering System:", "Features:",
    "with deployment buckle", "jewels", "Band:", "Circled", "Matching:", "Executor:",
    "Deceased:", "Date of death:", "Phenomena:",
};

// 0 and 11 are spare captions; 1 and 2 caption the two diameters of a round stone (1 the
// length box, which holds the larger, 2 the width box), 3 and 4
// the length and width of other shapes, 7 and 8 the two widths of a tapered stone, 5 the
// depth; 6 follows every measurement and 13 every carat weight; 9 begins the item's total
// ("Total value of" Ring:); 10 and 12 caption the size of a strung and of a loose pearl.
const std::array<const char*, 14> ScreenLabelDefaults = {
    "Measurements:", "Max. Diameter:", "Min. Diameter:", "Length:", "Width:",
    "Depth:",        "mm",             "Width 1:",       "Width 2:", "Total value of",
    "Min. Size:",    "Max. Size:",     "Size:",          "ct.",
};

// Stored under the ids 0 to 7, followed by a count row that holds "8". The catch-all "other..." is
// the last entry, at id 7, so a type appended after it would no longer leave it at the end.
const std::array<const char*, 8> JewelryTypeDefaults = {
    "Bracelet", "Brooch", "Earrings", "Gems", "Necklace", "Ring", "Watch", "other...",
};

// Position is the id: "Round Brilliant cut" is 0 and "Tapered Baguette" is 7. Two catch-all
// entries close the list, 18 for other round shapes and 19 for other fancy ones, so a shape
// inserted before them changes both of their ids.
const std::array<const char*, 20> ShapeDefaults = {
    "Round Brilliant cut", "Round",          "Full cut",         "Single cut",
    "Old Mine cut",        "Old European cut", "Straight Baguette", "Tapered Baguette",
    "Antique",             "Emerald",        "Heart",            "Marquise",
    "Oval",                "Pear",           "Princess",         "Radiant",
    "Square",              "Trillion",       "other round...",   "other fancy...",
};

// Alphabetical from "Adularia" (0) to "Zoisite" (74), then "other..." (75), "Diamond" (76) and
// "Pearl" (77) outside the alphabet. A stone inserted at its alphabetical place moves every id
// behind it, Diamond and Pearl included, in databases made from then on.
const std::array<const char*, 78> StoneDefaults = {
    "Adularia", "Albite", "Alexandrite", "Almandite", "Amazonite", "Amber", "Amethyst",
    "Andalusite", "Aquamarine", "Aventurine", "Beryl", "Bixbite", "Calcite", "Chalcedony",
    "Chrysoberyl", "Citrine", "Coral", "Cymophane", "CZ", "Demantoid", "Diopside", "Emerald",
    "Fabulite", "Fluorite", "Garnet", "GGG", "Glass", "Heliodor", "Hematite", "Hessonite",
    "Hiddenite", "Idocrase", "Iolite", "Ivory", "Jade", "Jet", "Kunzite", "Labradorite",
    "Lapis Lazuli", "Malachite", "Morganite", "Nephrite", "Oligoclase", "Onyx", "Opal",
    "Orthoclase", "Peridot", "Plastic", "Pyrite", "Pyrope", "Quartz", "Rhodochrosite",
    "Rhodolite", "Rhodonite", "Ruby", "Rutile", "Sapphire", "Serpentine", "Shell", "Sodalite",
    "Spessartite", "Spinel", "Spodumene", "Star Diopside", "Strontium Titanate", "Tanzanite",
    "Tiger Eye", "Topaz", "Tortoise Shell", "Tourmaline", "Tsavorite", "Turquoise", "YAG",
    "Zircon", "Zoisite", "other...", "Diamond", "Pearl",
};

// By field number: the client (0-6), the appraiser and the store (8-11), the item (13-17).
// Fields 7 and 12 print nothing; their names separate the groups in the insert list.
const std::array<const char*, 18> InsertNameDefaults = {
    "First Name",   "Middle Initial",     "Last Name",      "Street",
    "City",         "State",              "Zip Code",       "--------------------",
    "Appraiser",    "Company",            "Company Address", "Today's Date",
    "--------------------", "Certificate Number", "Appraisal Type", "Jewelry Type",
    "Description",  "Grand Total",
};

// Ids run from 0 to 51 in alphabetical order. Unlike the jewelry types, shapes and stones, this
// list has no "other..." entry at its end.
const std::array<const char*, 52> WatchBrandDefaults = {
    "Accutron", "Arnex", "Audemars Piguet", "Baume & Mercier", "Belair", "Bertolucci",
    "Breitling", "Bulova", "Calvin Klein", "Cartier", "Citizen", "Colibri", "Concord", "Croton",
    "Cyma", "David Yurman", "Ebel", "Ecclissi", "ESQ", "Fendi", "Festina", "Fossil", "Genve",
    "Gucci", "H. Stern", "Hamilton", "Hermes", "Jaeger-LeCoultre", "Jules Jurgensen", "Longines",
    "Lucien Piccard", "Majesti", "Movado", "Omega", "Patek Philippe", "Pulsar", "Rado",
    "Raymond Weil", "Rolex", "Roven Dino", "Sector", "Seiko", "Swiss Army", "Tag Heuer",
    "Tiffany", "Tissot", "Universal Geneve", "Vacheron", "Van Cleef & Arpels", "Vizio",
    "Wittnauer", "Zodiac",
};

// The index is the appraisal type that LimitingConditionsDefault takes, and it must agree with the
// order of kPurposes: 2 is the estate appraisal in both. These captions are not part of ListTables
// and so get no table of their own; ParameterSeedRows uses only their number, to decide how many
// condition texts to write.
const std::array<const char*, 11> AppraisalTypeCaptions = {
    "Appraisal",          "Comparison Appraisal", "Estate Appraisal",     "Insurance Appraisal",
    "Liquidation Appraisal", "Replacement Estimate", "Collateral Appraisal", "Diamond Report",
    "Gemstone Report",    "other (specify)",      "Certificate of Sale",
};

// clang-format on

std::span<const ListTable> ListTables() {
    // Static storage is needed because the function returns a span over this array; an ordinary
    // local would be gone by the time the caller reads it. The order here is the order in which
    // ParameterSeedRows writes the lists. An entry added here gets its rows there and its table in
    // ParameterTableDefs, both from this one line.
    static const ListTable tables[] = {
        {params::PrintLabels, PrintLabelDefaults},
        {params::ScreenLabels, ScreenLabelDefaults},
        {params::JewelryTypes, JewelryTypeDefaults},
        {params::Shapes, ShapeDefaults},
        {params::Stones, StoneDefaults},
        {params::InsertNames, InsertNameDefaults},
        {params::WatchBrands, WatchBrandDefaults},
    };
    return tables;
}

namespace {

// Source texts use "\n"; stored texts use CR LF.
QString stored(const char* text) {
    // Decoding as UTF-8 keeps any character beyond ASCII intact, which a Latin-1 conversion would
    // split into several.
    QString s = QString::fromUtf8(text);
    // Each LF gains a CR, so the input must hold bare LF only: a text that already had CR LF would
    // come out with CR CR LF. This is also why the function is applied once to each source text,
    // before the pieces are joined.
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

// clang-format off
const char* const kCoverLetter = R"(<<Today's Date>>

<<First Name>> <<Middle Initial>> <<Last Name>>
<<Street>>
<<City>>, <<State>> <<Zip Code>>

Dear <<First Name>> <<Last Name>>,

Thank you for entrusting us with your jewelry. Enclosed is our <<Appraisal Type>>, certificate number <<Certificate Number>>, of the following jewelry (<<Jewelry Type>>): <<Description>>.

The jewelry was examined in our laboratory by the appraiser named below, with the instruments listed on the certificate. The value stated, <<Grand Total>>, is our professional opinion as of the date of this letter. It is given under the limiting conditions that accompany the certificate: please read them carefully, since they explain the purpose of the document, the kind of value it reports, and what an examination of a mounted item can and cannot establish.

The prices of precious metals and gemstones change over time. We recommend that you have your jewelry appraised again every two to three years, and at once after any damage, repair or alteration. Please keep this document, together with your own photographs of the jewelry, in a safe place away from the jewelry itself.

If you have any question about this document, we will be glad to help.

Sincerely,


<<Appraiser>>
<<Company>>
<<Company Address>>)";

// The text starts directly after the opening parenthesis, so no empty line precedes the heading,
// and blank lines in the source become blank lines in the stored text. A closing parenthesis
// followed at once by a double quote would end the literal, so that pair must not occur in the
// wording. Unlike the cover letter, this text has no <<...>> markers.
const char* const kAppendix = R"(APPENDIX: EXPLANATION OF TERMS

WEIGHT. Gemstones are weighed in carats (ct.): one carat is 0.2 gram and is divided into 100 points. A weight marked as actual was measured on a balance with the stone unmounted. A weight marked as estimated was calculated from the stone's measurements with the formula for its shape; such an estimate depends on proportions that cannot all be measured in a mounting and may differ from the actual weight.

MEASUREMENTS. Dimensions are stated in millimeters: the minimum and maximum diameter and the depth of a round stone; the length, width and depth of other shapes.

DIAMOND COLOR. On the scale used by most laboratories, D is colorless and each following letter, through Z, marks a more noticeable yellow or brown tint. Colors beyond Z are graded as fancy colors.

DIAMOND CLARITY. Clarity grades describe the inclusions and blemishes seen by a trained grader under ten-power magnification: FL (flawless), IF (internally flawless), VVS1 and VVS2 (very, very slightly included), VS1 and VS2 (very slightly included), SI1 and SI2 (slightly included), and I1, I2 and I3 (included). Some grading systems also use SI3 between SI2 and I1. The plot on the certificate shows the position of the main characteristics; it is a map for identification and is not drawn to scale.

CUT. Proportions (table and depth percentages, crown angle, pavilion depth), polish and symmetry together govern how a diamond returns light. Girdle thickness is described from extremely thin to extremely thick.

COLORED GEMSTONES. A colored stone is described by its hue, tone (lightness) and color intensity (saturation), its transparency and its clarity. Stated phenomena, such as a star or a cat's eye, are described as they appear under a single light source.

TREATMENTS. Many gemstones are treated to improve their color or clarity, for example by heating, oiling, irradiation, coating or fracture filling. Treatments detected are listed under Enhancements. Some treatments cannot be detected with standard gemological instruments; their absence from the list is not a guarantee that none was applied.

PEARLS. Pearls are described by size (in millimeters), shape, color, luster, orient (the play of color on the surface), surface blemishes, nacre thickness and how well the pearls of a strand match.

PRECIOUS METALS. The fineness of gold is stated in karats: 24 karat is pure gold, 18 karat is 75 per cent gold, 14 karat is 58.5 per cent and 10 karat is 41.7 per cent. Platinum marked 950 is 95 per cent platinum. Metal weights are stated in grams or pennyweights (dwt.; one pennyweight is 1.555 grams).

VALUES. Values are stated in the local currency as of the date of the certificate, for the purpose named in its title and described in the limiting conditions.)";

// The conditions that hold for every appraisal type, after its own first paragraph.
const char* const kCommonConditions = R"(CONDITIONS

1. Only the item described on this certificate was examined, in the condition in which it was presented on the date of the examination. The appraiser has no present or intended interest in the item, and the fee for this work does not depend on the value reported.

2. Gemstones were identified and graded by standard gemological methods, with the instruments listed on the certificate. Stones in a mounting cannot be examined completely: their weights are estimated from measurements unless stated as actual weights, and their grades are given within the limits that the mounting allows.

3. Treatments that were detected are stated. Some treatments cannot be detected by standard gemological testing, so the absence of such a statement is not a guarantee that a stone is untreated. The geographic origin of a gemstone is not determined unless stated.

4. The fineness of metals was determined from their markings and by standard tests; metal weights are stated as measured or estimated. Trademarks, signatures and hallmarks are reported as found and are not a warranty that the item was made by the maker named.

5. Values are stated in the local currency and reflect the appraiser's opinion on the date of the examination. The markets for precious metals and gemstones change, and this document should be brought up to date from time to time.

6. This document was prepared for the client named on it and for the purpose stated. It is not a guarantee or a warranty of any kind, and no one other than the client may rely on it without the appraiser's written consent. The appraiser is not required to give testimony or to appear in court because of this document unless arrangements have been made in advance.

7. This document is valid only in its complete form, with all of its pages, and with the appraiser's original signature. A photograph, where included, serves for identification only and may not show the true color of the item.)";

// The first paragraph of each appraisal type's conditions: its purpose and kind of value.
const std::array<const char*, 11> kPurposes = {
    // 0 Appraisal
    R"(PURPOSE AND VALUE. This appraisal states the appraiser's opinion of the value of the item described, for the purpose named by the client. Unless stated otherwise, the value given is the estimated retail replacement cost: the price at which an item of like kind and quality could be bought new from a retail jeweler in the local market on the date of this appraisal.)",
    // 1 Comparison Appraisal
    R"(PURPOSE AND VALUE. This comparison appraisal describes the item so that it can be identified and compared with another item, or with an earlier description of the same item (for example after a repair, a cleaning or a loan). Values given are stated for the comparison only and must not be used as the basis of a sale, an insurance policy or a settlement.)",
    // 2 Estate Appraisal
    R"(PURPOSE AND VALUE. This appraisal was made for the settlement or division of the estate named on the certificate. The value given is fair market value: the price at which the item would change hands between a willing buyer and a willing seller, neither being under any compulsion to buy or to sell and both having reasonable knowledge of the relevant facts, as of the date of death stated or, when none is stated, as of the date of this appraisal. Fair market value is usually lower than the retail replacement cost. This appraisal is not a tax opinion; the executor should consult the estate's tax adviser about its use.)",
    // 3 Insurance Appraisal
    R"(PURPOSE AND VALUE. This appraisal was made to help the owner obtain insurance coverage. The value given is the estimated retail replacement cost: the amount needed to replace the item with one of like kind and quality, bought new from a retail jeweler in the local market on the date of this appraisal. It is not an offer to buy the item, and it is not the amount the item would bring if it were sold. The insurer decides what coverage it gives and how a loss is settled; the owner should review the coverage with the insurer.)",
    // 4 Liquidation Appraisal
    R"(PURPOSE AND VALUE. The value given is liquidation value: the amount the owner could expect to receive from a prompt sale of the item to a dealer or at auction, under pressure of time and after the costs of the sale. It is usually well below both the retail replacement cost and the fair market value, and it must not be used for insurance.)",
    // 5 Replacement Estimate
    R"(PURPOSE AND VALUE. This estimate states what it would cost to replace the item with one of like kind and quality, bought new from a retail jeweler in the local market on the date of this estimate. It is based on the description of the item and on current prices. Where the item was not available for a full examination, the description relies on the information supplied by the client, and the estimate is only as accurate as that information.)",
    // 6 Collateral Appraisal
    R"(PURPOSE AND VALUE. This appraisal was made for the use of the item as security for a loan. The value given is fair market value: the price at which the item would change hands between a willing buyer and a willing seller, neither being under any compulsion to buy or to sell and both having reasonable knowledge of the relevant facts. It is not a commitment to lend; the lender alone decides what amount to lend against the item.)",
    // 7 Diamond Report
    R"(PURPOSE. This report describes the identity, measurements, weight and grades of the diamonds examined. Grades are stated according to the grading system named on the report and reflect the appraiser's opinion under the conditions of examination described below. Unless a value is shown, this report states no value, and it must not be used as an appraisal for insurance or for a sale.)",
    // 8 Gemstone Report
    R"(PURPOSE. This report describes the identity, measurements, weight, color and clarity of the gemstones examined, and the treatments detected. Unless a value is shown, this report states no value, and it must not be used as an appraisal for insurance or for a sale.)",
    // 9 other (specify)
    R"(PURPOSE AND VALUE. This document was prepared for the purpose stated by the client and named in its title. The kind of value reported is the one that purpose calls for; the document must not be used for any other purpose without the appraiser's written consent.)",
    // 10 Certificate of Sale
    R"(PURPOSE. This certificate describes the item sold to the customer named on it and states the price at which it was sold. The price of a sale is not an appraisal of the item's value for insurance or for any other purpose; a separate appraisal can be made on request.)",
};

// clang-format on

ColumnValue col(const char* name, QVariant value) { return {name, std::move(value)}; }
// Narrows to the 16-bit range of an Integer column but hands the value over as an int. Values
// within the range pass unchanged, such as 9999 or -1. A larger one wraps around instead of
// failing: 40000 would be stored as -25536.
QVariant i16(int v) { return QVariant(int(qint16(v))); }
// For Long columns, with no narrowing. In these rows only FontColor needs it.
QVariant i32(int v) { return QVariant(int(v)); }
// Makes the variant hold a float and not a double, matching the Single columns. A value such as
// 0.593f therefore keeps its single precision inside the variant, and a plain 0 passed by a caller
// is converted to float first.
QVariant single(float v) { return QVariant::fromValue<float>(v); }
// Converts the encoding only. Line ends are left as they are, so a text of several lines has to go
// through stored() instead.
QVariant text(const char* s) { return QString::fromUtf8(s); }

// One row of `3Layout`.
SeedRow layout(const char* id, const char* value, int printme, const char* font, float size,
               int bold, int italic, int align) {
    // Fills all nine columns of the table. FontColor is fixed at 0 for every row made here; a row
    // with another color would need a further parameter. `bold`, `italic` and `printme` expect -1
    // or 0 and are stored as given.
    return {params::Layout,
            {col("Parameter_Id", text(id)), col("Value", text(value)), col("Printme", i16(printme)),
             col("FontName", text(font)), col("FontSize", single(size)), col("FontBold", i16(bold)),
             col("FontItalic", i16(italic)), col("Align", i16(align)), col("FontColor", i32(0))}};
}

// Takes finished QStrings, because the bodies have already been through stored() and the keys are
// partly composed at run time. Nothing is converted here, so a body passed with bare LF would be
// stored that way.
SeedRow textRow(const QString& id, const QString& body) {
    return {params::Text, {col("Parameter_Id", id), col("Txt", body)}};
}

} // namespace

// The <<...>> markers are returned unfilled. The letter uses each of the 16 names in
// InsertNameDefaults that are not separators, spelled exactly as they are there; renaming one in
// the array alone would leave the letter with a name that is no longer in the list.
QString CoverLetterDefault() { return stored(kCoverLetter); }
QString AppendixDefault() { return stored(kAppendix); }

// Joins a heading, the paragraph for the given type and the conditions shared by all types, with a
// blank line between them. For type 7 that is "LIMITING CONDITIONS", the diamond report's purpose,
// then the seven numbered conditions. The type must be 0 to 10: at() throws std::out_of_range
// above that, and also for a negative number, which turns into a huge index.
QString LimitingConditionsDefault(int appraisalType) {
    // The literals joined here bypass stored(), so they spell out CR LF themselves.
    return QStringLiteral("LIMITING CONDITIONS\r\n\r\n") + stored(kPurposes.at(appraisalType)) +
           QStringLiteral("\r\n\r\n") + stored(kCommonConditions);
}

// Returns 337 rows: 2 for Parameters, 1 each for Margin and Factors, 12 for Layout, 307 for the
// lists (300 captions and 7 counts), 1 for Art and 13 for Text. Each row supplies every column of
// its table, and rows of one table stay together because CreateParameterDatabase reopens its
// recordset whenever the table name changes. In the Factors row a rounding or display factor gives
// decimals as a negative number: -2 keeps two of them, 0 keeps whole units.
std::vector<SeedRow> ParameterSeedRows() {
    // Visual Basic and DAO represent True as -1, all bits set, so the flags of the layout rows use
    // that and not 1. The Margin row does not follow this: its switches are written as plain 0 and
    // 1.
    constexpr int True = -1;
    std::vector<SeedRow> rows;

    // The format version is stored as text, and the blank before the 5 is part of the value. Code
    // that compares it as a string has to allow for that blank.
    rows.push_back({params::Parameters,
                    {col("Parameter_Id", text("FileId")), col("Version", text(" 5")),
                     col("Title", text("Quillon parameters"))}});
    rows.push_back({params::Parameters,
                    {col("Parameter_Id", text("GuidePath")), col("Version", text("")),
                     col("Title", text("Pricing guide"))}});

    // Portrait pages with inch margins, a thin frame and a thin line under the header; one
    // copy with page numbers; a page break between the items of a combined certificate.
    rows.push_back({params::Margin,
                    {col("Parameter_Id", text("Margin")),
                     col("Frame_All_Around", i16(1)),
                     col("Line_Under_Header", i16(1)),
                     col("Print_Orientation", i16(0)),
                     col("Num_Copies", i16(1)),
                     col("Print_G_T_Only", i16(0)),
                     col("Print_Page_Number", i16(1)),
                     col("MI_Separator", i16(2)),
                     col("Print_Units", i16(0)),
                     col("Signature_Line", i16(1)),
                     col("Top_Margin", single(0.75f)),
                     col("Bottom_Margin", single(0.75f)),
                     col("Left_Margin", single(1.0f)),
                     col("Right_Margin", single(0.75f)),
                     col("SubTitle_Indent", single(0.25f)),
                     col("SubTitle_New_Line", i16(0)),
                     col("Min_Artwork_Plot", i16(4)),
                     col("Min_Jewelry_Plot", i16(8)),
                     col("Min_Diagram_Plot", i16(6)),
                     col("Date_Index", i16(3)),
                     col("Date_Format", text("mmmm d, yyyy")),
                     col("Sort_Index", i16(0))}});

    // GIA grading; carats and grams to two decimals; computed money rounded to whole units
    // and shown with its cents (so that the figures shown add up); the American depth
    // factor; grams, inches and millimetres; no default taxes.
    rows.push_back(
        {params::Factors,
         {col("Parameter_Id", text("Factors")), col("Grading_Index", i16(0)),
          col("Grading_System", text("QUILLON-GIA")), col("No_SI3", i16(0)),
          col("Carat_Rounding_Factor", i16(-2)), col("Gram_Rounding_Factor", i16(-2)),
          col("Value_Rounding_Factor", i16(0)), col("Carat_Display_Factor", i16(-2)),
          col("Gram_Display_Factor", i16(-2)), col("Value_Display_Factor", i16(-2)),
          col("Depth_Index", i16(0)), col("Depth_Factor", single(0.593f)),
          col("Weight_Units", i16(0)), col("Length_Units", i16(0)), col("Width_Units", i16(1)),
          col("Tax_Percent", single(0)), col("Tax_Percent2", single(0))}});

    // Company and address stay empty: the settings file's registration fills them in.
    const char* serif = "Times New Roman";
    const char* sans = "Arial";
    // After key and text the arguments are print flag, font, size, bold, italic and alignment.
    // This row therefore prints in Times New Roman at 20 points, bold and not italic, with
    // alignment 2. Both flags after the size are plain ints, so the compiler does not notice if
    // they are swapped.
    rows.push_back(layout("Company", "", True, serif, 20, True, 0, 2));
    rows.push_back(layout("Address", "", True, serif, 10, 0, 0, 2));
    // The only layout row whose print flag starts at 0; the other eleven start at True.
    rows.push_back(layout("Picture", "", 0, sans, 10, 0, 0, 0));
    // The same word as the first of AppraisalTypeCaptions, but a literal of its own: changing the
    // caption there does not change the title seeded here.
    rows.push_back(layout("Title", "Appraisal", True, serif, 16, True, 0, 2));
    // Once the C++ escapes are resolved the stored text has four characters: a backslash, a blank,
    // the digit 1 and a backslash.
    rows.push_back(layout("CertNo", "\\ 1\\", True, sans, 10, True, 0, 1));
    rows.push_back(layout("Signature", "", True, serif, 11, 0, True, 1));
    // The two literals are joined into one sentence, and the blank at the end of the first keeps
    // "the" and "appraiser's" apart. The result has to fit the 255 characters of the Value column.
    // At 7 points this is the smallest type in the table.
    rows.push_back(layout("Disclaimer",
                          "Subject to the attached limiting conditions. Valid only with the "
                          "appraiser's original signature.",
                          True, sans, 7, 0, True, 2));
    rows.push_back(layout("Text", "Sample Client", True, sans, 10, 0, 0, 3));
    rows.push_back(layout("Label", "Client Name:", True, sans, 10, True, 0, 0));
    // Here and in the next two rows Value holds only the word "desc". The long bodies would not
    // fit that column and go to the Text table at the end of this function, so these rows matter
    // for their font, size and print flag.
    rows.push_back(layout("Cover_Letter", "desc", True, serif, 12, 0, 0, 0));
    rows.push_back(layout("Limit_Conditions", "desc", True, serif, 10, 0, 0, 0));
    rows.push_back(layout("Appendix", "desc", True, serif, 10, 0, 0, 0));

    // Goes through the same ListTables that ParameterTableDefs uses, so each list written here has
    // its table by the time the rows are inserted.
    for (const ListTable& list : ListTables()) {
        // The caption's position becomes its key, and nothing else tells equal captions apart:
        // "Color:" occurs in the print labels at 0, 13 and 61. Reordering an array thus changes
        // what an id stands for.
        for (size_t k = 0; k < list.entries.size(); ++k)
            rows.push_back(
                {list.table,
                 {col("Parameter_Id", i16(int(k))), col("Txt_Value", text(list.entries[k]))}});
        // Each list ends with a row under the key 9999 whose text is the number of captions: the
        // jewelry types have rows 0 to 7 and then 9999 with "8". The count leaves this row itself
        // out. Code that reads the whole table has to set it apart from the captions, and a list
        // of 10,000 entries would run into its key in the unique index.
        rows.push_back({list.table,
                        {col("Parameter_Id", i16(9999)),
                         col("Txt_Value", QString::number(list.entries.size()))}});
    }

    // The picture column is declared LongBinary, so its value is passed as a QByteArray and not
    // through text().
    rows.push_back(
        {params::Art, {col("Parameter_Id", text("Artwork")), col("picPicture", QByteArray(""))}});

    // The key, not the position in the table, identifies each text: Txt0 is the cover letter and
    // Txt2 the appendix, while the keys starting with Txt1 belong to the limiting conditions added
    // below.
    rows.push_back(textRow(QStringLiteral("Txt0"), CoverLetterDefault()));
    rows.push_back(textRow(QStringLiteral("Txt2"), AppendixDefault()));
    // The type number is appended to "Txt1", so type 0 is stored as "Txt10" and type 10 as
    // "Txt110"; none of these equals Txt0 or Txt2. The loop counts the captions while the texts
    // come from kPurposes, so a new appraisal type needs an entry in both. With a caption alone,
    // at() would throw, and CreateParameterDatabase would roll back and remove its unfinished
    // file.
    for (int k = 0; k < int(AppraisalTypeCaptions.size()); ++k)
        rows.push_back(
            textRow(QStringLiteral("Txt1") + QString::number(k), LimitingConditionsDefault(k)));
    return rows;
}

} // namespace data::seed
