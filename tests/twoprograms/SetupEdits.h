#pragma once
// Edits of the in-memory setup, written as short texts, so that a test and the other setup
// program (setup_child) make the same edits the setup screens make:
//   tax=7          Factors.Tax_Percent         tax2=3.5    Factors.Tax_Percent2
//   date=yyyy      Margins.Date_Format         font=Arial  CompanyElement.FontName
//   cover=text     the cover letter            prefix=A    the certificate number prefix
//   shape<i>=text  ShapeNames[i]               brand+=Name a watch brand added (as the brand
//   brand-=Name    one watch brand removed                 screen keeps them: sorted, a spare)
//   logo=bytes     the logo printed, chosen from a file holding these bytes (as the layout
//                  screen copies it into BMPS)
#include "core/records.h"
#include "data/modPM.h"
#include "platform/dao/Collation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace test {

// False when the text names no edit.
inline bool ApplySetupEdit(const QString& edit) {
    const qsizetype eq = edit.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const QString name = edit.left(eq);
    const QString value = edit.mid(eq + 1);
    if (name == QLatin1String("tax"))
        Factors.Tax_Percent = value.toFloat();
    else if (name == QLatin1String("tax2"))
        Factors.Tax_Percent2 = value.toFloat();
    else if (name == QLatin1String("date"))
        Margins.Date_Format = value;
    else if (name == QLatin1String("font"))
        CompanyElement.FontName = value;
    else if (name == QLatin1String("cover"))
        CoverLetterText = value;
    else if (name == QLatin1String("prefix"))
        CertNoPrefix = value;
    else if (name == QLatin1String("logo")) {
        PictureElement.Printme = kTrue;
        PictureElement.Value = QStringLiteral("D:\\art\\shop.png");
        QDir().mkpath(QFileInfo(ArtworkLogoPath()).absolutePath());
        QFile file(ArtworkLogoPath());
        return file.open(QIODevice::WriteOnly) && file.write(value.toLatin1()) == value.size();
    } else if (name.startsWith(QLatin1String("shape")))
        ShapeNames[name.mid(5).toInt()] = value;
    else if (name == QLatin1String("brand+") || name == QLatin1String("brand-")) {
        QStringList names = WatchBrandNames.mid(0, WatchBrandNames.size() - 1);
        for (QString& n : names)
            n = n.trimmed();
        if (name == QLatin1String("brand+"))
            names << value;
        else if (!names.removeOne(value))
            return false;
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return platform::dao::compareInSortOrder(a, b) < 0;
        });
        WatchBrandNames = names;
        WatchBrandNames << QString();
    } else
        return false;
    return true;
}

} // namespace test
