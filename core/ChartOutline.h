#pragma once
// Where the chart outline of a stone's shape lies: the picture on which the inclusion chart
// places its marks and on which the certificate draws them. The build draws the outlines into
// the program folder; the programs only read them.
#include <QString>
#include <cstdint>

// The chart outline file of a shape: <program folder>/BMPS/<shape><side>.bmp, side 0 the
// top view and 1 the bottom view. The path is given for every shape; shapes 18 and 19 have
// no such file.
QString GetChartOutlinePath(int16_t shape, int16_t side);
