#pragma once
// The rows of 5Reports, the reports program's work table, read back into the current
// client and item.
#include "platform/dao/Dao.h"

// The open, sorted view of 5Reports that the reports program keeps.
extern platform::dao::Recordset ReportList;

// Copies the current row of ReportList into CurrentClient (id, names, the full name built
// from them, address, the address line built from it, telephone) and CurrentJewelry (id,
// kind, description, appraisal type, certificate number, grand total with its money text,
// update date, code, and the row's mark in txtExecutor). Every other field keeps its
// value; texts stored as Null read as "". The list does not move.
void ReadReportRecord();
