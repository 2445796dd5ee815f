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
// Versions 1 to 4 stored money amounts as singles. Once, inside the conversion: every money
// column (the schema marks them) that holds a single gets the double of the shortest decimal
// that reads back as that single, the amount as it was typed (113699.453125 becomes 113699.45,
// 1127398.75 becomes 1127398.8). A value that no single holds, no value, a text and a value
// that is no finite number are left as they are. Shows nothing.
void ConvertStoredSingleAmounts();
