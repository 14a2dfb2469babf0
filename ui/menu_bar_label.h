#pragma once

#include <QLabel>
#include <QString>

class QEvent;
class QMenuBar;

namespace koriban::ui {

// A line of text at the right end of the menu bar, in the room the menus
// leave. The menus keep their room: when the window is too narrow for both,
// the text is cut short with an ellipsis, where a corner widget of the bar
// would push the last menus into an overflow button. The text may come from
// the command line, so it is always plain text, never markup.
class MenuBarLabel : public QLabel {
  Q_OBJECT

 public:
  MenuBarLabel(const QString& text, QMenuBar& bar);

  // The whole text, whatever part of it fits.
  QString FullText() const { return full_text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QMenuBar& bar_;
  QString full_text_;
};

}  // namespace koriban::ui
