#pragma once
// The program icon, built into the executable in every size the desktop icon ships in.

#include <QIcon>

namespace orvui {

QIcon AppIcon();

}  // namespace orvui
