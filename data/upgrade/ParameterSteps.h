#pragma once
// The steps that bring a parameter database (pagewright.MDB) of version 4 or below to
// version 5, in place. They work on ParameterDatabase inside the runner's transaction and
// leave ParameterTable closed; none writes the version row. A row that a step needs and does
// not find is reported to the runner ("PM1" or "PM2" with the row's name), which undoes the
// conversion before the program ends.

// Versions 0 to 3 to 4: the login key numLogin_Id (existing logins numbered in their stored
// order); Sort_Index 0 and MI_Separator 2 of the page setup; the certificate captions 88 to
// 109; the new texts of shapes 8, 18 and 19; the watch brand table. Four count notices with
// fixed counts ("DB18").
void UpgradeParameterDatabaseToV4();
// Makes `12Watches` as a fresh file has it and fills it with the default brands and the
// count row. Shows nothing.
void CreateWatchBrandTable();
// Version 4 to 5: the text columns accept the empty text; the empty login hash column; the
// store logo passes through the picture converter (a logo it cannot convert keeps its
// picture, "DB185"). A count notice ("DB18") with the number of logo rows.
void UpgradeParameterDatabaseToV5();
