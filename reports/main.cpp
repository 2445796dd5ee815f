/*
 * Hands the command line to RunReports and exits with its result.
 */
#include "reports/ReportsApp.h"

int main(int argc, char** argv) { return reports::RunReports(argc, argv); }
