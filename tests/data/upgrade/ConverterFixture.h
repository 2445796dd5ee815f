#pragma once
// An older appraisal database (UpgradeFixture) with a picture converter in the program
// folder: the converter itself or the stand-in that acts by its input.
#include "data/upgrade/PictureConverter.h"
#include "tests/data/upgrade/UpgradeFixture.h"

#include <QFile>

namespace test {

class ConverterFixture : public UpgradeFixture {
protected:
    ConverterFixture() { data::upgrade::ConverterWaitSeconds = 300; }
    ~ConverterFixture() override {
        ClientsTable.close();
        data::upgrade::ConverterWaitSeconds = 300;
    }

    // Places the program file `source` as "tavirel" in the program folder.
    void installConverter(const QString& source) {
        const QString target = data::upgrade::ConverterProgramPath();
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(source, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void installRealConverter() {
        installConverter(QStringLiteral(QUILLON_PROGRAM_DIR "/tavirel"));
    }

    // A client row of the working database with a photo (flag -1 unless given).
    int32_t clientWithPhoto(const QByteArray& picture, const QVariant& flag = -1) {
        return row("1Clients", {{"txtFirst", QStringLiteral("Photo")},
                                {"numPicture", flag},
                                {"txtPicture", QStringLiteral("C:\\PHOTOS\\P.PNG")},
                                {"picPicture", picture}});
    }
};

} // namespace test
