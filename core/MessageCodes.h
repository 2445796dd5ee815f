/*
 * Turns two macro lists into compile-time constants, one list for message codes and one for label
 * keys. Each list is expanded twice, with a different macro passed in as X: first to declare a
 * named constant per entry, then to collect the same texts in an array called kAll. One line in a
 * list therefore feeds both, and the constants and the array cannot drift apart. The two lists end
 * up in the namespaces msg and lbl with a struct type each, so the compiler tells a code from a
 * key even where their texts are equal.
 */
#pragma once
// Every message code and label key that the programs use. The texts live in
// DUDIVERU.QTX (section Messages for codes, Labels for keys); a test checks every
// entry here against resources/DUDIVERU.QTX. Add one line per code, in its topic.
#include <array>
#include <string_view>

// A message code of section Messages. Only the constants below exist.
struct MsgCode {
    // Points to the string literal of the list entry, which lives as long as the program: copying
    // a MsgCode copies only the pointer, and nobody has to free it. The struct has no constructor
    // that takes a string, so a plain "Prc4" does not convert to a MsgCode by itself and a caller
    // writes msg::Prc4, where a misspelt name fails to compile. A MsgCode made with empty braces
    // would hold a null pointer here, which no entry of the list does.
    const char* value;
};
// A key of section Labels.
struct LabelKey {
    // Has the same shape as MsgCode but is a separate type on purpose of the lookup: some texts
    // occur in both lists, and only the type says which section is meant. "Clr1" is both msg::Clr1
    // and lbl::ColorNotChosen, and "Des1" is both msg::Des1 and lbl::NoDeceased. Merging the two
    // structs, or handing on the bare pointer, would lose that difference. Keys made of digits are
    // text as well, so "1" and "10" are simply two different keys.
    const char* value;
};

// X(name, "code")
#define QUILLON_MESSAGE_CODES(X)                                                                   \
    X(Err1, "Err1")                                                                                \
    X(Err2, "Err2")                                                                                \
    X(Err3, "Err3")                                                                                \
    X(Err4, "Err4")                                                                                \
    X(Err5, "Err5")                                                                                \
    X(Err6, "Err6")                                                                                \
    X(Err7, "Err7")                                                                                \
    X(Err8, "Err8")                                                                                \
    X(Spc1, "Spc1")                                                                                \
    X(Log1, "Log1")                                                                                \
    X(Log2, "Log2")                                                                                \
    X(Log3, "Log3")                                                                                \
    X(DB1, "DB1")                                                                                  \
    X(DB2, "DB2")                                                                                  \
    X(DB4, "DB4")                                                                                  \
    X(DB23, "DB23")                                                                                \
    X(Prc1, "Prc1")                                                                                \
    X(Prc2, "Prc2")                                                                                \
    X(Prc3, "Prc3")                                                                                \
    X(Prc4, "Prc4")                                                                                \
    X(Prc5, "Prc5")                                                                                \
    X(Prc6, "Prc6")                                                                                \
    X(Opn1, "Opn1")                                                                                \
    X(Pic1, "Pic1")                                                                                \
    X(Spl1, "Spl1")                                                                                \
    X(DB21, "DB21")                                                                                \
    X(DB7, "DB7")                                                                                  \
    X(DB8, "DB8")                                                                                  \
    X(DB38, "DB38")                                                                                \
    X(DB9, "DB9")                                                                                  \
    X(DB12, "DB12")                                                                                \
    X(DB13, "DB13")                                                                                \
    X(DB14, "DB14")                                                                                \
    X(DB39, "DB39")                                                                                \
    X(DB16, "DB16")                                                                                \
    X(DB27, "DB27")                                                                                \
    X(DB28, "DB28")                                                                                \
    X(DB29, "DB29")                                                                                \
    X(DB30, "DB30")                                                                                \
    X(DB32, "DB32")                                                                                \
    X(DB10, "DB10")                                                                                \
    X(DB19, "DB19")                                                                                \
    X(DB40, "DB40")                                                                                \
    X(DB41, "DB41")                                                                                \
    X(DB42, "DB42")                                                                                \
    X(DB200, "DB200")                                                                              \
    X(DB201, "DB201")                                                                              \
    X(DB202, "DB202")                                                                              \
    X(DB203, "DB203")                                                                              \
    X(DB204, "DB204")                                                                              \
    X(DB218, "DB218")                                                                              \
    X(DB25, "DB25")                                                                                \
    X(DB34, "DB34")                                                                                \
    X(DB35, "DB35")                                                                                \
    X(DB18, "DB18")                                                                                \
    X(DB185, "DB185")                                                                              \
    X(DB190, "DB190")                                                                              \
    X(DB210, "DB210")                                                                              \
    X(PM1, "PM1")                                                                                  \
    X(PM2, "PM2")                                                                                  \
    X(Drv1, "Drv1")                                                                                \
    X(Drv2, "Drv2")                                                                                \
    X(DB20, "DB20")                                                                                \
    X(Brn2, "Brn2")                                                                                \
    X(Brn3, "Brn3")                                                                                \
    X(Brn4, "Brn4")                                                                                \
    X(Sav1, "Sav1")                                                                                \
    X(Sav2, "Sav2")                                                                                \
    X(Sav3, "Sav3")                                                                                \
    X(Sav4, "Sav4")                                                                                \
    X(Sav5, "Sav5")                                                                                \
    X(DB22, "DB22")                                                                                \
    X(Mul1, "Mul1")                                                                                \
    X(Typ1, "Typ1")                                                                                \
    X(Typ2, "Typ2")                                                                                \
    X(Prt1, "Prt1")                                                                                \
    X(Cpy1, "Cpy1")                                                                                \
    X(Prn1, "Prn1")                                                                                \
    X(Prn2, "Prn2")                                                                                \
    X(Prn3, "Prn3")                                                                                \
    X(Prn4, "Prn4")                                                                                \
    X(Prn5, "Prn5")                                                                                \
    X(Prn6, "Prn6")                                                                                \
    X(Prn10, "Prn10")                                                                              \
    X(Mrg1, "Mrg1")                                                                                \
    X(Crt2, "Crt2")                                                                                \
    X(Jwl1, "Jwl1")                                                                                \
    X(Jwl2, "Jwl2")                                                                                \
    X(Quo1, "Quo1")                                                                                \
    X(DB3, "DB3")                                                                                  \
    X(DB5, "DB5")                                                                                  \
    X(DB17, "DB17")                                                                                \
    X(DB33, "DB33")                                                                                \
    X(DB36, "DB36")                                                                                \
    X(DB26, "DB26")                                                                                \
    X(DB37, "DB37")                                                                                \
    X(DB211, "DB211")                                                                              \
    X(Rpt1, "Rpt1")                                                                                \
    X(Rpt2, "Rpt2")                                                                                \
    X(Rpt4, "Rpt4")                                                                                \
    X(Dat1, "Dat1")                                                                                \
    X(Dat2, "Dat2")                                                                                \
    X(Shp1, "Shp1")                                                                                \
    X(Shp2, "Shp2")                                                                                \
    X(Ctm1, "Ctm1")                                                                                \
    X(Ctm2, "Ctm2")                                                                                \
    X(Bow2, "Bow2")                                                                                \
    X(Phe2, "Phe2")                                                                                \
    X(Enh2, "Enh2")                                                                                \
    X(Enh1, "Enh1")                                                                                \
    X(Clr2, "Clr2")                                                                                \
    X(Cla1, "Cla1")                                                                                \
    X(Clr1, "Clr1")                                                                                \
    X(Cul2, "Cul2")                                                                                \
    X(Flu2, "Flu2")                                                                                \
    X(Pol2, "Pol2")                                                                                \
    X(Sym2, "Sym2")                                                                                \
    X(Nat2, "Nat2")                                                                                \
    X(Int2, "Int2")                                                                                \
    X(Tra2, "Tra2")                                                                                \
    X(Ton2, "Ton2")                                                                                \
    X(Des1, "Des1")                                                                                \
    X(Chr1, "Chr1")                                                                                \
    X(Inc2, "Inc2")                                                                                \
    X(Ble2, "Ble2")                                                                                \
    X(Inc3, "Inc3")                                                                                \
    X(Ble3, "Ble3")                                                                                \
    X(Ins1, "Ins1")                                                                                \
    X(Qty1, "Qty1")                                                                                \
    X(Des2, "Des2")                                                                                \
    X(Mnt1, "Mnt1")                                                                                \
    X(Wgt2, "Wgt2")                                                                                \
    X(Wgt1, "Wgt1")                                                                                \
    X(Act1, "Act1")                                                                                \
    X(Len1, "Len1")                                                                                \
    X(Wid1, "Wid1")                                                                                \
    X(Dep1, "Dep1")                                                                                \
    X(Len2, "Len2")                                                                                \
    X(Met1, "Met1")                                                                                \
    X(Met2, "Met2")                                                                                \
    X(Met3, "Met3")                                                                                \
    X(Stm1, "Stm1")                                                                                \
    X(Con2, "Con2")                                                                                \
    X(Fin2, "Fin2")                                                                                \
    X(Meh2, "Meh2")                                                                                \
    X(Dia1, "Dia1")                                                                                \
    X(Wgt3, "Wgt3")                                                                                \
    X(Siz1, "Siz1")                                                                                \
    X(Siz2, "Siz2")                                                                                \
    X(Siz3, "Siz3")                                                                                \
    X(Len3, "Len3")                                                                                \
    X(Com2, "Com2")                                                                                \
    X(Sty2, "Sty2")                                                                                \
    X(Lus2, "Lus2")                                                                                \
    X(Sur2, "Sur2")                                                                                \
    X(Nac2, "Nac2")                                                                                \
    X(Mat2, "Mat2")                                                                                \
    X(Ori2, "Ori2")                                                                                \
    X(Grd4, "Grd4")                                                                                \
    X(Grd2, "Grd2")                                                                                \
    X(Grd3, "Grd3")                                                                                \
    X(Cmp1, "Cmp1")                                                                                \
    X(Rnd1, "Rnd1")                                                                                \
    X(Dep2, "Dep2")                                                                                \
    X(Plt1, "Plt1")                                                                                \
    X(Cop1, "Cop1")                                                                                \
    X(Add1, "Add1")                                                                                \
    X(Fnt2, "Fnt2")                                                                                \
    X(Pic2, "Pic2")                                                                                \
    X(Wtp1, "Wtp1")                                                                                \
    X(Wtp2, "Wtp2")                                                                                \
    X(Cvr1, "Cvr1")                                                                                \
    X(Brn1, "Brn1")                                                                                \
    X(Wsg1, "Wsg1")                                                                                \
    X(Wsg2, "Wsg2")                                                                                \
    X(Dsp1, "Dsp1")                                                                                \
    X(Dsp2, "Dsp2")                                                                                \
    X(Cry1, "Cry1")                                                                                \
    X(Cry2, "Cry2")                                                                                \
    X(Dcl1, "Dcl1")                                                                                \
    X(Dcl2, "Dcl2")                                                                                \
    X(Nmb1, "Nmb1")                                                                                \
    X(Nmb2, "Nmb2")                                                                                \
    X(Bnd1, "Bnd1")                                                                                \
    X(Bnd2, "Bnd2")                                                                                \
    X(Scl1, "Scl1")                                                                                \
    X(Scl2, "Scl2")                                                                                \
    X(Mcz1, "Mcz1")                                                                                \
    X(Mcz2, "Mcz2")                                                                                \
    X(Fea1, "Fea1")                                                                                \
    X(Wda1, "Wda1")                                                                                \
    X(Wgm1, "Wgm1")                                                                                \
    /* end of message codes */

// X(name, "key")
#define QUILLON_LABEL_KEYS(X)                                                                      \
    X(ConfirmHeading, "1")                                                                         \
    X(FinishAfterPrint, "2")                                                                       \
    X(KeepPrinterSetup, "6")                                                                       \
    X(PreviewComposing, "27")                                                                      \
    X(PreviewReady, "33")                                                                          \
    X(CloseWithScreensOpen, "3")                                                                   \
    X(DeleteEntryTail, "7")                                                                        \
    X(DeleteEntryHead, "16")                                                                       \
    X(DiscardChanges, "17")                                                                        \
    X(KeepSpelling, "28")                                                                          \
    X(ConvertDatabaseConfirm, "25")                                                                \
    X(MaintainDatabase, "4")                                                                       \
    X(DeleteAllAsk, "8")                                                                           \
    X(DeleteAllReally, "34")                                                                       \
    X(DeleteAllCount, "9")                                                                         \
    X(ConvertDatabaseAsk, "29")                                                                    \
    X(ConversionGoesOn, "18")                                                                      \
    X(GirdlesOwnTable, "19")                                                                       \
    X(ConverterNotFinished, "35")                                                                  \
    X(AssignNewNumber, "31")                                                                       \
    X(NoExecutor, "Exe1")                                                                          \
    X(NoDeceased, "Des1")                                                                          \
    X(NoDateOfDeath, "Dod1")                                                                       \
    X(ClientWithoutName, "21")                                                                     \
    X(RemoveChartMark, "10")                                                                       \
    X(NatureNotChosen, "Nat1")                                                                     \
    X(ColorNotChosen, "Clr1")                                                                      \
    X(ClarityNotChosen, "Cla1")                                                                    \
    X(ConfirmZeroWeight, "22")                                                                     \
    X(PearlNoComposition, "Com1")                                                                  \
    X(PearlNoStyle, "Sty1")                                                                        \
    X(PearlNoShape, "Shp1")                                                                        \
    X(PearlNoBlemish, "Sur1")                                                                      \
    X(PearlNoMatching, "Mat1")                                                                     \
    X(TableOutsideRange, "Tbl1")                                                                   \
    X(PavilionOutsideRange, "Pav1")                                                                \
    X(CrownOutsideRange, "Crn1")                                                                   \
    X(DepthOutsideRange, "Dep3")                                                                   \
    X(UseFolderWithoutDatabase, "5")                                                               \
    X(StorePricingProgram, "30")                                                                   \
    X(DeleteMarkedAppraisals, "Rpt3")                                                              \
    X(CertificateNumberShort, "Rpt5")                                                              \
    X(MoreLeftOut, "Rpt6")                                                                         \
    X(SearchWithoutDate, "Dat3")                                                                   \
    X(LogoWithLetterhead, "26")                                                                    \
    X(WatchNoModel, "Mdl1")                                                                        \
    X(SaveCauseReadOnly, "Cau1")                                                                   \
    X(SaveCauseDiskFull, "Cau2")                                                                   \
    X(SaveCauseInUse, "Cau3")                                                                      \
    X(SaveCauseOther, "Cau4")                                                                      \
    X(CauseInUse, "Cau5")                                                                          \
    X(CauseDiskFull, "Cau6")                                                                       \
    X(CauseReadOnly, "Cau7")                                                                       \
    X(CauseOther, "Cau8")                                                                          \
    X(CauseMissing, "Cau9")                                                                        \
    X(CauseDamaged, "Cau10")                                                                       \
    X(CauseVersionRow, "Cau11")                                                                    \
    X(CauseParameterFileDamaged, "Cau20")                                                          \
    X(CauseAppendSourceDamaged, "Cau21")                                                           \
    X(UnknownHeading, "Unk1")                                                                      \
    X(UnknownCode, "Unk2")                                                                         \
    X(UnknownNoCode, "Unk3")                                                                       \
    X(SettingConflictLine, "Set1")                                                                 \
    X(SettingFactors, "Set2")                                                                      \
    X(SettingPage, "Set3")                                                                         \
    X(SettingLayout, "Set4")                                                                       \
    X(SettingCoverLetter, "Set5")                                                                  \
    X(SettingAppendix, "Set6")                                                                     \
    X(SettingLimitingConditions, "Set7")                                                           \
    X(SettingPrintLabel, "Set8")                                                                   \
    X(SettingScreenLabel, "Set9")                                                                  \
    X(SettingJewelryType, "Set10")                                                                 \
    X(SettingShape, "Set11")                                                                       \
    X(SettingStone, "Set12")                                                                       \
    X(SettingInsert, "Set13")                                                                      \
    X(SettingWatchBrand, "Set14")                                                                  \
    X(SettingLogo, "Set15")                                                                        \
    X(SettingEmpty, "Set16")                                                                       \
    X(SettingLogoConflict, "Set17")                                                                \
    X(SettingCertNoPrefix, "Set18")                                                                \
    X(SettingCertNoSuffix, "Set19")                                                                \
    X(SettingsMore, "Set20")                                                                       \
    X(RepairLostItem, "Rep1")                                                                      \
    X(RepairLostClient, "Rep2")                                                                    \
    X(RepairLostClientNamed, "Rep3")                                                               \
    X(RepairLostLoneItem, "Rep4")                                                                  \
    X(RepairMoreLost, "Rep5")                                                                      \
    X(RepairListHeading, "Rep6")                                                                   \
    X(RepairListCounts, "Rep7")                                                                    \
    X(RepairListRows, "Rep8")                                                                      \
    X(RepairNothingNamed, "Rep9")                                                                  \
    /* end of label keys */

namespace msg {
// Makes one definition out of each entry: X(Prc4, "Prc4") becomes inline constexpr MsgCode
// Prc4{"Prc4"}; and is used as msg::Prc4. The semicolon belongs to this macro because the list
// puts nothing between its entries. With inline, all source files that include the header share
// one object per constant. Two entries with the same name stop the build as a redefinition, but
// two names with the same text compile, and the text then stands twice in kAll. An entry cannot be
// named kAll, since the array below takes that name in this namespace.
#define QUILLON_DECLARE_CODE(name, code) inline constexpr MsgCode name{code};
// The list is a single logical line held together by the backslashes, and its closing block
// comment is there so that the last entry can end in a backslash like the others. A new entry goes
// above that comment and needs its own backslash, or the list ends early. A // comment inside the
// list would swallow the entries after it, because lines are joined before comments are removed.
// The second expansion below keeps the order of the list and sizes the array from it, so there is
// no count to update; its last comma is allowed in a braced initializer.
QUILLON_MESSAGE_CODES(QUILLON_DECLARE_CODE)
#undef QUILLON_DECLARE_CODE

#define QUILLON_LIST_CODE(name, code) std::string_view{code},
inline constexpr std::string_view kAll[] = {QUILLON_MESSAGE_CODES(QUILLON_LIST_CODE)};
#undef QUILLON_LIST_CODE
} // namespace msg

namespace lbl {
// Here the name and the text differ, unlike in the codes above: X(ConfirmHeading, "1") becomes
// lbl::ConfirmHeading with the value "1". The name is only for the source code, and renaming it
// shows every use that must follow as a compile error. The text is what ties the constant to its
// entry in the Labels section, and changing it compiles without a word, so the two have to be
// changed together. Similar names need care: SaveCauseInUse is "Cau3" while CauseInUse is "Cau5".
#define QUILLON_DECLARE_LABEL(name, key) inline constexpr LabelKey name{key};
// Entries stand by topic, not by key, so the place in lbl::kAll says nothing about the key: "1" is
// at index 0 and "2" at index 1, but index 2 holds "6". Code that goes through the array must read
// the texts and not count on positions. The array holds the keys without the names, so an entry
// found there as "6" has to be looked up in the list to see that it is KeepPrinterSetup. The
// helper macros are undefined after use, so they do not leak into the files that include this
// header, while the two list macros stay defined.
QUILLON_LABEL_KEYS(QUILLON_DECLARE_LABEL)
#undef QUILLON_DECLARE_LABEL

#define QUILLON_LIST_LABEL(name, key) std::string_view{key},
inline constexpr std::string_view kAll[] = {QUILLON_LABEL_KEYS(QUILLON_LIST_LABEL)};
#undef QUILLON_LIST_LABEL
} // namespace lbl
