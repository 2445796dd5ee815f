#pragma once

namespace pagewright {
// Runs the program: the whole of its main().
int RunPagewright(int argc, char** argv);
// Registers every screen of the program under its name and every return handler under its
// parent's name, and installs the form-stack hooks over them.
void RegisterPagewrightForms();
} // namespace pagewright
