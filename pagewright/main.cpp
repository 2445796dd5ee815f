/*
 * Passes the command line to RunPagewright and returns its result as exit code.
 */
#include "pagewright/PagewrightApp.h"

int main(int argc, char** argv) { return pagewright::RunPagewright(argc, argv); }
