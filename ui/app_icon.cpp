/*
 * Builds one icon from five square PNG resources, from 16 to 128 pixels wide.
 */
#include "ui/app_icon.h"

#include <QSize>
#include <QString>

namespace koriban::ui {

QIcon AppIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128}) {
    icon.addFile(QStringLiteral(":/icons/koriban10-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace koriban::ui
