#include "ui/menu_bar_label.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>

namespace koriban::ui {

MenuBarLabel::MenuBarLabel(const QString& text, QMenuBar& bar) : QLabel(&bar), bar_(bar), full_text_(text) {
  setTextFormat(Qt::PlainText);
  setText(full_text_);
  bar_.installEventFilter(this);
}

bool MenuBarLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &bar_) return QLabel::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
      // The menus' places do not hang on the bar's width.
      Place();
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
      // These reach the bar after this filter; its menus move only then.
      QMetaObject::invokeMethod(this, &MenuBarLabel::Place, Qt::QueuedConnection);
      break;
    default:
      break;
  }
  return false;
}

void MenuBarLabel::Place() {
  const QStyle* style = bar_.style();
  const int panel = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &bar_);
  const int hmargin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, &bar_) + panel;
  const int vmargin = style->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, &bar_) + panel;
  const Qt::LayoutDirection direction = bar_.layoutDirection();

  // Where the menus end, measured from the bar's leading edge.
  int menus_end = 0;
  for (QAction* action : bar_.actions()) {
    if (!action->isVisible()) continue;
    const QRect logical = QStyle::visualRect(direction, bar_.rect(), bar_.actionGeometry(action));
    if (!logical.isEmpty()) menus_end = std::max(menus_end, logical.right() + 1);
  }
  const int room = std::max(0, bar_.width() - hmargin - menus_end);

  // At its whole width where it fits: the label's own hint, margins and all.
  setText(full_text_);
  const QSize whole = sizeHint();
  int width = whole.width();
  if (width > room) {
    const int overhead = width - fontMetrics().horizontalAdvance(full_text_);
    width = room;
    setText(fontMetrics().elidedText(full_text_, Qt::ElideRight, std::max(0, width - overhead)));
  }
  const QRect logical(bar_.width() - width - hmargin, vmargin, width, whole.height());
  setGeometry(QStyle::visualRect(direction, bar_.rect(), logical));
}

}  // namespace koriban::ui
