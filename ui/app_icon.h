#pragma once

#include <QIcon>

namespace koriban::ui {

// The program's icon, the one the package installs, from bitmaps built into
// the program: it needs neither an image plugin nor an icon theme.
QIcon AppIcon();

}  // namespace koriban::ui
