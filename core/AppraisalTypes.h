#pragma once
// The appraisal types, by the index stored with an item: the options of quillon's type
// screen and of the reports' selection by jewelry, which must offer the same list.
// "Certificate of Sale" came last and is shown before the reports.

struct AppraisalTypeOption {
    const char* caption;
    const char* tag; // "estate": asks for the estate's executor; "other": a typed type
    int row;         // the option's place in its frame, from the top
};

inline constexpr int kAppraisalTypeCount = 11;

inline constexpr AppraisalTypeOption kAppraisalTypes[kAppraisalTypeCount] = {
    {"Appraisal", "", 0},
    {"Comparison Appraisal", "", 1},
    {"Estate Appraisal", "estate", 2},
    {"Insurance Appraisal", "", 3},
    {"Liquidation Appraisal", "", 4},
    {"Replacement Estimate", "", 5},
    {"Collateral Appraisal", "", 6},
    {"Diamond Report", "", 8},
    {"Gemstone Report", "", 9},
    {"other (specify)", "other", 10},
    {"Certificate of Sale", "", 7},
};
