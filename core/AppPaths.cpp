#include "core/AppPaths.h"

#include "common/HelpTopics.h"
#include "core/records.h"
#include "platform/FontPicker.h"
#include "platform/Form.h"
#include "platform/Services.h"

QString ProgramFolder() { return platform::programFolder().path(); }

void SetProgramFilePaths() {
    const QString folder = ProgramFolder();
    MessageFilePath = folder + QStringLiteral("/DUDIVERU.QTX");
    SettingsFilePath = folder + QStringLiteral("/varadazo.ini");
    HelpFilePath = folder + QStringLiteral("/DUDIVERU.HLP");
    platform::setHelpFilePath(HelpFilePath);
    platform::setFontDialogHelpTopic(HelpTopicFor(QStringLiteral("dlgFont")));
}
