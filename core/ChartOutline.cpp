#include "core/ChartOutline.h"

#include "core/AppPaths.h"

QString GetChartOutlinePath(int16_t shape, int16_t side) {
    // The same name as the picture generator gives the file it draws.
    return ProgramFolder() + QStringLiteral("/BMPS/%1%2.bmp").arg(shape).arg(side);
}
