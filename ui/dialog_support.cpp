/*
 * Small helpers shared by the dialogs and the browsing lists: button and focus setup, placement in
 * layout units, and path handling. JoinPath and IsInFolder work on the text alone and never look
 * at the disk.
 */
#include "ui/dialog_support.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "ui/layout_units.h"

namespace koriban::ui {

void MakeNoneDefault(std::initializer_list<QPushButton*> buttons) {
  for (QPushButton* button : buttons) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
}

void SetTabChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    // Each call links one pair, so the pairs must be set first to last for the chain to hold.
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void PlaceInUnits(QWidget& widget, int left, int top, int width, int height) {
  widget.setGeometry(ToPixels(UnitRect{left, top, width, height}, widget));
}

bool IsDialogKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      return false;
  }
}

QString JoinPath(const QString& dir, const QString& name) {
  if (dir.endsWith(QLatin1Char('/'))) return dir + name;
  return dir + QLatin1Char('/') + name;
}

bool IsInFolder(const QString& path, const QString& folder) {
  if (path == folder) return true;
  // The closing slash makes the match end at a whole name: "/runner" is not in "/run", but
  // "/run/media" is.
  return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

std::string ToLocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace koriban::ui
