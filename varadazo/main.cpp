/*
 * Passes the command line to RunVaradazo() and returns its result as the exit code.
 */
#include "varadazo/VaradazoApp.h"

int main(int argc, char** argv) { return varadazo::RunVaradazo(argc, argv); }
