#pragma once

#include <QPushButton>
#include <QString>

namespace koriban::ui {

// A push button whose caption wraps at its blanks onto further lines when it
// does not fit the width, centred both ways: "Res    et" shows "Res" over
// "et" on a square button. QPushButton keeps its caption on one line, so the
// bevel comes from the style and the caption is drawn here; text() keeps the
// caption exactly as set, blanks included.
class WrappingButton : public QPushButton {
  Q_OBJECT

 public:
  explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

  // Where the caption goes: the button less a small margin for the bevel.
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace koriban::ui
