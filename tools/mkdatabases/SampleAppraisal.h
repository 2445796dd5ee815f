#pragma once
#include <QString>

// Creates the sample appraisal database at `path` (a file that must not exist yet): one
// client and one item with a component of every kind, stored through the program's own
// writers, with fixed dates so that every build makes the same sample.
void MakeSampleAppraisalDatabase(const QString& path);
