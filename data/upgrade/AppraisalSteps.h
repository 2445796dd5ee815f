#pragma once
// The steps that bring an appraisal database from one schema version to the next, in place.
// Each works on the database that DatabaseSelector names, inside the runner's transaction:
// it adds its columns and tables, walks the tables whose rows it changes, and shows a count
// notice ("DB18") after each walk. None writes the version row or traps an error.

// Version 1 to 2: the sale columns of the items; colour codes of stones above 11 become 11,
// of pearls above 10 become 10.
void UpgradeAppraisalDatabaseToV2();
// Version 2 to 3: the platinum, silver, second tax and other-items columns of the items; the
// girdle and bulge columns of the stone lines; a diamond's girdle thickness moves into the
// new table 4Girdles; diamond clarity codes above 14 are renumbered; 3Miscs is created.
void UpgradeAppraisalDatabaseToV3();
// Version 3 to 4: estate data, second photo and watch total of the items; cut method,
// phenomena and curvature of the stone lines (colored stones of shape 8 become round
// cabochons); the metals' diameter; circled, matching, strand and two more lengths of the
// pearls; the tables 4Pearl_Enhancements, 3Watches, 4Watch_Components and 5Reports.
void UpgradeAppraisalDatabaseToV4();
// Version 4 to 5: the listed text columns of every table accept the empty text; every client
// and item photo passes through the picture converter (a photo it cannot convert loses its
// flag and path); "DB18" after each pass, "DB185" when photos failed.
void UpgradeAppraisalDatabaseToV5();
// Versions 1 to 4 stored money amounts as singles. Once, inside the conversion, every amount
// becomes what the program itself stores from what was typed:
// - a line priced by a method of its price screen, with a typed cost or retail price: the cost,
//   discount, markup and retail price that screen stores (the calculator's, at the value
//   rounding factor set now; the typed retail price where one was typed);
// - an item's subtotals, value before taxes, taxes and grand total: what the details screen
//   computes from the converted lines, the typed manual value and additional costs and the
//   typed tax percents (a charged tax whose percent was never typed keeps its amount);
// - an amount without its typed text: its typed text's amount when the text's single is the
//   stored one, else the double of the shortest decimal that reads back as the single
//   (113699.453125 becomes 113699.45), or the largest amount where that lies beyond it and the
//   largest amount reads as the same single (99,999,999,999.99 stored as 99,999,997,952).
// An amount that no amount within the largest gives stays as stored (and enters the totals as
// the screens add it); "DB233" names each such amount by its item and caption. No value, a text
// and a value that is no finite number are left as they are.
void ConvertStoredSingleAmounts();
