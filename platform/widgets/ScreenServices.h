#pragma once
// The services that a person sees: the message box and the help viewer. Every program installs
// them as the defaults at start, right after its application object exists; tests install
// fakes over them as over any service.
namespace platform {

void InstallScreenServices();

} // namespace platform
