#pragma once

namespace quillon {
// Runs the program: the whole of its main().
int RunQuillon(int argc, char** argv);
} // namespace quillon
