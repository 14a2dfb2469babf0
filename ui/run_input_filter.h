#pragma once

#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace koriban::ui {

// A script run or a transfer holds the one thread, so the clicks and keys
// that the operator gives the main window meanwhile wait in the queue. Handed
// on afterwards they would act on a window that showed its buttons disabled:
// a second Execute, a Clear that empties the script list, a File Open that
// empties both lists. Hold() runs a handler and then drops, unseen, the input
// for the main window that queued up while it ran.
//
// Modal message boxes raised during a run take their input from their own
// loop as they are shown; nothing is filtered until the outermost Hold() has
// finished its handler.
class RunInputFilter : public QObject {
 public:
  // Watches the application's events for window and what belongs to it: its
  // widgets, its menus and their actions.
  explicit RunInputFilter(QWidget& window);

  // Runs work; then drops the input for the window queued until now.
  void Hold(const std::function<void()>& work);

  // Events dropped since the filter was made, for the tests.
  int dropped() const { return dropped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DropQueuedInput();
  bool IsForWindow(QObject* receiver) const;

  QWidget& window_;
  int depth_ = 0;
  bool dropping_ = false;
  int dropped_ = 0;
};

}  // namespace koriban::ui
