#pragma once
// Starting another program of the system: without a shell, the path as the program and no
// arguments; the started program is not waited for.
#include "platform/Services.h"

namespace platform {

class IProgramStarter {
public:
    virtual ~IProgramStarter() = default;
    // False when the file is missing or cannot be started.
    virtual bool startDetached(const QString& program) = 0;
};

template <> IProgramStarter& ServiceSlot<IProgramStarter>::defaultInstance();
IProgramStarter& programStarter();

} // namespace platform
