#pragma once
// The roles of the certificate captions (PrintLabels, the `4Prt` list of the parameter
// database). Each index has one fixed role; its text is data that the setup program edits.
// The names follow the default captions under which the setup program lists them. Every
// printer of print/ refers to a caption through these names, never through a bare number.
namespace PrintLabelRole {

inline constexpr int Customer = 1;                  // "Customer:"
inline constexpr int Address = 2;                   // "Address:"
inline constexpr int Description = 3;               // "Description:"
inline constexpr int Jewelry = 4;                   // "Jewelry:"
inline constexpr int ReplacementValue = 9;          // "Replacement Value:"
inline constexpr int Total = 24;                    // "Total:"
inline constexpr int PageNumber = 31;               // "Page Number:"
inline constexpr int InstrumentsUsed = 57;          // "Instruments used in evaluation:"
inline constexpr int AdditionalValueCost = 62;      // "Additional Value/Cost (such as labor):"
inline constexpr int ItemsNotPricedIndividually = 64; // "Value of items not priced individually:"
inline constexpr int Tax = 65;                      // "Tax"
inline constexpr int TodaysPrices = 73;             // "Today's prices:"
inline constexpr int PerOunce = 75;                 // "per ounce"
inline constexpr int SubTotal = 78;                 // "Sub Total:"
inline constexpr int NumberOfItems = 79;            // "Number of items in this certificate:"
inline constexpr int TotalValueOfItems = 80;        // "Total value of items in this certificate:"
inline constexpr int ItemSoldByUsFor = 82;          // "Item sold by us for:"
inline constexpr int Gold = 84;                     // "Gold-"
inline constexpr int Platinum = 85;                 // "Platinum-"
inline constexpr int Silver = 86;                   // "Silver-"
inline constexpr int LocalTax = 87;                 // "Local Tax"
inline constexpr int Executor = 106;                // "Executor:"
inline constexpr int Deceased = 107;                // "Deceased:"
inline constexpr int DateOfDeath = 108;             // "Date of death:"

} // namespace PrintLabelRole
