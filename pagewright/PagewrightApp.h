#pragma once

namespace pagewright {
// Runs the program: the whole of its main().
int RunPagewright(int argc, char** argv);
} // namespace pagewright
