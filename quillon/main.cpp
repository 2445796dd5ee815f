/*
 * Program entry: hands the arguments to RunQuillon and returns its exit code.
 */
#include "quillon/QuillonApp.h"

int main(int argc, char** argv) { return quillon::RunQuillon(argc, argv); }
