#include "common/records.h"

int16_t StepModified = kFalse;
int16_t LastFormOk = kFalse;

QString MessageFilePath;
QString SettingsFilePath;
QString HelpFilePath;
QString DatabasePath;
QString AppraisalDbPath;
QString ParameterDbPath;

QString OwnerName;
QString DataFileVersion;
