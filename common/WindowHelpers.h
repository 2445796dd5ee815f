#pragma once
// Small services on windows and picture labels shared by every program's screens.
#include <QString>

class QLabel;
class QWidget;

// Loads the picture into the label when the file exists and loads; False otherwise (the
// label is left as it was).
bool LoadPictureIfExists(const QString& path, QLabel* control);
// Centres a top-level window on the screen (in whole twips).
void CenterFormOnScreen(QWidget* form);
