#pragma once

namespace varadazo {
// Runs the program: the whole of its main().
int RunVaradazo(int argc, char** argv);
} // namespace varadazo
