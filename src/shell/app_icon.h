#pragma once

#include <QIcon>

namespace shell {

// The program's icon in every size it is drawn in: the main window's, and
// every child window's through the application's default window icon.
QIcon applicationIcon();

} // namespace shell
