#pragma once
// The program folder of the composition's benchmarks: a copy of the built program folder's
// print setup, pictures and sample appraisal, and the sample's client and item loaded from it.
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/Machine.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "print/modPrint.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <stdexcept>

// Copies the built program folder's print setup, pictures and sample appraisal to `to`.
inline void CopyProgramFolder(const QString& to) {
    const QString from = QStringLiteral(QUILLON_PROGRAM_DIR);
    QDir().mkpath(to + QStringLiteral("/DATA"));
    QDir().mkpath(to + QStringLiteral("/BMPS"));
    for (const char* name : {"DUDIVERU.QTX", "SAMPLE.MDB", "DATA/pagewright.MDB"}) {
        const QString n = QString::fromLatin1(name);
        if (!QFile::copy(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n))
            throw std::runtime_error("cannot copy " + n.toStdString() + " of the program folder");
        QFile(to + QLatin1Char('/') + n).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const QDir bmps(from + QStringLiteral("/BMPS"));
    for (const QString& name : bmps.entryList(QDir::Files))
        QFile::copy(bmps.filePath(name), to + QStringLiteral("/BMPS/") + name);
}

// The print setup of the program folder `folder` (a copy made by CopyProgramFolder), and the
// sample's first client and its latest item, loaded as the appraisal program loads them.
inline void LoadSampleItem(const QString& folder) {
    SetProgramFilePaths();
    SetDatabasePaths(folder + QStringLiteral("/DATA"));
    ReadLocaleSettings();
    LoadPrintSetup();
    DatabaseSelector = 0;
    OpenAppraisalDatabase(folder + QStringLiteral("/SAMPLE.MDB"));
    SelectClientList(QString());
    ReadClientListRecord();
    CloseRecordset(ClientList);
    SelectJewelryListByDate();
    ReadJewelryListRecord();
    CloseRecordset(JewelryList);
    if (!LoadJewelryItem())
        throw std::runtime_error("the sample item does not load");
    CloseAppraisalDatabase();
}
