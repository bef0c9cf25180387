#pragma once
// A host for runs without a window (benchmarks, the autopilot): nothing is shown or played,
// errors and warnings go to stderr.

#include <string>

#include "game/host.h"
#include "platform/warning.h"

namespace orv {

class NullHost : public Host {
  public:
    void Present(bool) override {}
    void HoldPicture(int) override {}
    void TimerChanged() override {}
    void PlaySound(const std::string&) override {}
    void StopSound() override {}
    void Rumble() override {}
    void ShowSplash() override {}
    void SplashProgress(int) override {}
    void ReleaseSplash() override {}
    void ShowError(const std::string& message) override { plat::PrintWarning(message); }
    void Warn(const std::string& message) override { plat::PrintWarning(message); }
    bool AskQuit() override { return true; }
    std::string AskPilotName(const std::string&) override { return DefaultPilotName; }
    bool ShowOptionsDialog(OptionsDialogState&) override { return false; }
};

}  // namespace orv
