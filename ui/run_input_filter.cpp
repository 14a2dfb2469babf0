#include "ui/run_input_filter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMenu>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

namespace koriban::ui {

namespace {

// Reading what is queued ends when nothing more is; this only bounds it when
// a timer keeps firing.
constexpr int kDrainMilliseconds = 100;

// The events that make the window do something. Moves, hover, enter and
// leave go through, so the window's look keeps up with the pointer.
bool IsActingInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

bool DescendsFrom(const QObject* object, const QObject* ancestor) {
  for (; object != nullptr; object = object->parent()) {
    if (object == ancestor) return true;
  }
  return false;
}

}  // namespace

RunInputFilter::RunInputFilter(QWidget& window) : QObject(&window), window_(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

void RunInputFilter::Hold(const std::function<void()>& work) {
  {
    const QScopedValueRollback<int> depth(depth_, depth_ + 1);
    work();
  }
  if (depth_ == 0) DropQueuedInput();
}

void RunInputFilter::DropQueuedInput() {
  // The window system's events are read and turned into Qt's own in more
  // than one pass; keep going until nothing is queued. Events posted before
  // the handler began wait behind the one that called it, where a nested
  // loop does not look; they are sent on their own.
  const QScopedValueRollback<bool> dropping(dropping_, true);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents, kDrainMilliseconds);
  QCoreApplication::sendPostedEvents();
}

bool RunInputFilter::IsForWindow(QObject* receiver) const {
  if (receiver->isWidgetType()) {
    // A menu's popup is a window of its own, below the menu bar. Other
    // windows the main window parents (the File Save dialog, a message box)
    // keep their input.
    const QWidget* top = static_cast<QWidget*>(receiver)->window();
    return top == &window_ || (qobject_cast<const QMenu*>(top) != nullptr && DescendsFrom(top, &window_));
  }
  if (receiver->isWindowType()) {
    // Input from the window system reaches the window before its widgets.
    if (receiver == window_.windowHandle()) return true;
    for (const QMenu* menu : window_.findChildren<QMenu*>()) {
      if (receiver == menu->windowHandle()) return true;
    }
    return false;
  }
  // Shortcut keys go to the menus' actions.
  return DescendsFrom(receiver, &window_);
}

bool RunInputFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!dropping_ || !IsActingInput(event->type()) || !IsForWindow(watched)) return false;
  ++dropped_;
  return true;
}

}  // namespace koriban::ui
