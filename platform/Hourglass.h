#pragma once
// The hourglass, as a scope guard: it shows while at least one `Hourglass` lives, however
// many are nested, and the pointer comes back when the last one ends, on every way out of
// its scope (a return, an exception). A header of its own, free of widget headers, so that
// the data layer can show the hourglass during long work.
namespace platform {

class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The normal pointer for the life of the object, even inside an hourglass: for a message
// box or a question that the user must answer. The hourglass comes back when it ends, if
// one still lives.
class NormalPointer {
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;
};

// True while the hourglass shows.
bool hourglassOn();

} // namespace platform
