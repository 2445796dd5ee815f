#pragma once
// The hourglass of platform/Form.h, declared here so that the data layer stays free of the
// widget headers that Form.h brings.
namespace platform {
void setHourglass(bool on);
}
