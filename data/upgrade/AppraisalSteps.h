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
// Versions 1 to 4 stored money amounts as singles. Once, inside the conversion, every money
// column (the schema marks them) that holds a single gets the most exact amount the file gives
// for it:
// - an amount with its typed text beside it (a component's cost and retail price, an item's
//   manual value, additional costs and sale price): the text's amount, read as the screens read
//   it, when that amount's single is the stored one;
// - an item's subtotal of each component kind, its value before taxes and its grand total: the
//   sum the program computes from the converted amounts they add up (MoneySum, each amount as it
//   prints), when the stored single is that sum's single or the single an older version computed
//   from the same stored lines; the certificate, the lists and the export then show that sum;
// - otherwise the double of the shortest decimal that reads back as the single (113699.453125
//   becomes 113699.45).
// No amount becomes larger than the largest amount: where the shortest decimal lies beyond it
// and the largest amount reads as the same single (99,999,999,999.99 stored as 99,999,997,952),
// the largest amount. A value that no amount within it gives, no value, a text and a value that
// is no finite number are left as they are. Shows nothing.
void ConvertStoredSingleAmounts();
