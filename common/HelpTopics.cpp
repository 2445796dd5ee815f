/*
 * Maps screen names to help topic numbers through one constant table, searched from top to bottom.
 * A lookup makes up to two passes, first for the program's own key and then for the bare screen
 * name, so a program needs a row of its own only where its topic differs. The rows need not stand
 * in the order of their numbers, but each name should appear once, because the first match wins.
 * Nothing here changes at run time, so calls can come in any order.
 */
#include "common/HelpTopics.h"

namespace {
// One row per screen. Keep the numbers spaced by 10.
constexpr HelpTopicRow kTopics[] = {
    {"frmMDIMain", 10, "The main window"},
    {"frmHelp", 20, "Using help"},
    {"frmIconDial", 30, "Choosing a picture"},
    {"frmAbout", 40, "About Quillon"},
    {"frmLogin", 100, "Signing in"},
    {"frmIntro", 110, "The introduction menu"},
    {"frmMain", 120, "The appraisal menu"},
    {"frmDB", 190, "Database maintenance"},
    {"frmDetails", 200, "The jewelry details"},
    {"frmJewelrys", 150, "The client's jewelry items"},
    {"frmCertype", 160, "Appraisal type and certificate number"},
    {"frmJewelry", 170, "Describing the jewelry"},
    {"frmJPhotos", 180, "Photos of the jewelry"},
    {"frmClients", 130, "Finding a client"},
    {"frmClient", 140, "The client record"},
    {"pagewright:frmIntro", 500, "The setup program's introduction menu"},
    {"pagewright:frmMain", 510, "The setup menu"},
    {"reports:frmIntro", 600, "The reports program's introduction menu"},
    {"reports:frmClient", 610, "Selecting appraisals by client"},
    {"reports:frmList", 620, "The list of appraisals"},
    {"reports:frmJewelry", 630, "Selecting appraisals by jewelry"},
    {"frmPaper", 520, "Page setup"},
    {"frmFactors", 530, "Factors"},
    {"frmDBDial", 540, "Choosing the data folder"},
    {"frmEXEDial", 550, "Choosing the pricing program"},
    {"frmLabels", 560, "Certificate labels"},
    {"frmStShs", 570, "Terminology"},
    {"frmWatches", 580, "Watch brands"},
    {"frmFonts", 900, "Certificate layout"},
    // The font dialog of the dialog service.
    {"dlgFont", 910, "Choosing a font"},
    {"frmText", 920, "Cover letter and appendix texts"},
    {"frmText0", 930, "Limiting conditions texts"},
    {"frmPrint", 950, "Print options"},
    // The preview window is shown outside the form stack; it asks for its topic by name.
    {"frmPrtStatus", 960, "The preview"},
    // The stone hub's colored-stone topic is the diamond's + 1.
    {"frmGemStone", 300, "Describing a diamond"},
    {"frmStone", 310, "Choosing the gemstone"},
    {"frmShapeDiamond", 320, "The shape of a diamond"},
    {"frmShapeGemstone", 330, "The shape and cut of a gemstone"},
    // The treatments and chart screens' colored-stone topics are the diamond's + 1.
    {"frmEnhance", 360, "Treatments of a diamond"},
    {"frmInclusions", 370, "The inclusion chart of a diamond"},
    {"frmInstruments", 380, "The instruments used"},
    // The weight and price screens of a colored stone take the diamond's topic + 1.
    {"frmGemWeight", 340, "The weight of a diamond"},
    {"frmGemPrice", 400, "The price of a diamond"},
    {"frmDiamond", 350, "Grading a diamond"},
    {"frmColored", 390, "Grading a colored stone"},
    {"frmMetal", 800, "Identifying the metal"},
    {"frmMetalWeight", 810, "The weight and size of the metal"},
    {"frmPearlSize", 820, "The size and strands of the pearls"},
    {"frmPearl", 830, "The attributes of the pearls"},
    {"frmWatched", 840, "The attributes of a watch"},
    {"frmWatchColors", 850, "The dial and band of a watch"},
    {"frmWatchFeatures", 860, "The mechanism and features of a watch"},
    {"frmMets", 700, "Describing a metal"},
    {"frmPers", 710, "Describing pearls"},
    {"frmWatch", 720, "Describing a watch"},
    {"frmMiscs", 730, "Describing an other item"},
    {"frmMetalPrc", 740, "The price of a metal"},
    {"frmPearlPrc", 750, "The price of pearls"},
    {"frmWatchPrc", 760, "The price of a watch"},
    {"frmMiscPrc", 770, "The price of an other item"},
    {"frmMiscItem", 780, "The attributes of an other item"},
};
} // namespace

// The span is a view of the static table, not a copy, and stays valid for as long as the program
// runs.
std::span<const HelpTopicRow> HelpTopicTable() { return kTopics; }

// Names match exactly, including case. For "frmIntro", the program "pagewright" gets 500,
// "reports" gets 600, and an empty program name gets 110.
int HelpTopicFor(const QString& screen, const QString& program) {
    if (!program.isEmpty()) {
        // The key must be built just as the table spells it, with one colon and no spaces:
        // "reports" and "frmClient" give "reports:frmClient", topic 610.
        const QString own = program + QLatin1Char(':') + screen;
        for (const HelpTopicRow& row : kTopics)
            if (own == QLatin1String(row.screen))
                return row.topic;
    }
    // This pass also serves a program that has no row of its own for the screen: "pagewright" with
    // "frmClient" finds nothing above and gets 140 here.
    for (const HelpTopicRow& row : kTopics)
        if (screen == QLatin1String(row.screen))
            return row.topic;
    // "frmList" ends here unless the program is "reports", since the table has no plain row for
    // it.
    return 0;
}
