/*
 * Expands one macro list twice inside the namespace `screens`: first into a `const char*` constant
 * for each name, then into `kAll`, an array of the same names as string views. Because both come
 * from the one list, a new entry gets its constant and its array element together, and the two
 * cannot drift apart; the array keeps the order of the list. Everything is constexpr, so nothing
 * is built at program start, and inline, so many sources can include the header without duplicate
 * definitions. The two helper macros are undefined after use, while `QUILLON_SCREEN_NAMES` stays
 * defined for code that includes the header.
 */
#pragma once
// Every screen name that the programs register, open, look for or dispatch on, written once,
// so that a misspelt name does not compile. The form stack takes these names; a bare string
// literal passed as a screen name fails the screen name check (cmake/ScreenNameCheck.cmake).
// Add one line per screen.
#include <string_view>

// X(name)
#define QUILLON_SCREEN_NAMES(X)                                                                    \
    /* shared by the programs */                                                                   \
    X(frmMDIMain)                                                                                  \
    X(frmIconDial)                                                                                 \
    X(frmAbout)                                                                                    \
    X(frmIntro)                                                                                    \
    X(frmMain)                                                                                     \
    X(frmClient)                                                                                   \
    X(frmJewelry)                                                                                  \
    X(frmPrint)                                                                                    \
    X(frmPrtStatus)                                                                                \
    /* the font dialog of the dialog service, which has a help topic of its own */                 \
    X(dlgFont)                                                                                     \
    /* the help viewer of platform/, which names itself */                                         \
    X(frmHelp)                                                                                     \
    /* quillon */                                                                                  \
    X(frmLogin)                                                                                    \
    X(frmDB)                                                                                       \
    X(frmDetails)                                                                                  \
    X(frmClients)                                                                                  \
    X(frmCertype)                                                                                  \
    X(frmJewelrys)                                                                                 \
    X(frmJPhotos)                                                                                  \
    X(frmGemStone)                                                                                 \
    X(frmStone)                                                                                    \
    X(frmShapeDiamond)                                                                             \
    X(frmShapeGemstone)                                                                            \
    X(frmEnhance)                                                                                  \
    X(frmInclusions)                                                                               \
    X(frmInstruments)                                                                              \
    X(frmGemWeight)                                                                                \
    X(frmGemPrice)                                                                                 \
    X(frmDiamond)                                                                                  \
    X(frmColored)                                                                                  \
    X(frmMiscs)                                                                                    \
    X(frmMiscItem)                                                                                 \
    X(frmMiscPrc)                                                                                  \
    X(frmMets)                                                                                     \
    X(frmMetal)                                                                                    \
    X(frmMetalWeight)                                                                              \
    X(frmMetalPrc)                                                                                 \
    X(frmPers)                                                                                     \
    X(frmPearlSize)                                                                                \
    X(frmPearl)                                                                                    \
    X(frmPearlPrc)                                                                                 \
    X(frmWatch)                                                                                    \
    X(frmWatched)                                                                                  \
    X(frmWatchColors)                                                                              \
    X(frmWatchFeatures)                                                                            \
    X(frmWatchPrc)                                                                                 \
    /* pagewright */                                                                               \
    X(frmPaper)                                                                                    \
    X(frmFactors)                                                                                  \
    X(frmDBDial)                                                                                   \
    X(frmEXEDial)                                                                                  \
    X(frmLabels)                                                                                   \
    X(frmStShs)                                                                                    \
    X(frmWatches)                                                                                  \
    X(frmFonts)                                                                                    \
    X(frmText)                                                                                     \
    X(frmText0)                                                                                    \
    /* reports */                                                                                  \
    X(frmList)                                                                                     \
    /* end of screen names */

namespace screens {
#define QUILLON_DECLARE_SCREEN(name) inline constexpr const char* name = #name;
QUILLON_SCREEN_NAMES(QUILLON_DECLARE_SCREEN)
#undef QUILLON_DECLARE_SCREEN

#define QUILLON_LIST_SCREEN(name) std::string_view{#name},
inline constexpr std::string_view kAll[] = {QUILLON_SCREEN_NAMES(QUILLON_LIST_SCREEN)};
#undef QUILLON_LIST_SCREEN
} // namespace screens
