#pragma once
// The program icon, built into the executable in every size the desktop icon ships in.

#include <QIcon>

namespace orvui {

QIcon AppIcon();
// Every window of the program carries the icon, and Wayland matches the windows to the desktop
// entry.
void InstallAppIdentity();

}  // namespace orvui
