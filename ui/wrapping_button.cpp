#include "ui/wrapping_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace koriban::ui {

namespace {

// Room left for the bevel on each side. The style's own content margins are
// meant for one-line captions and leave too little of a 33-pixel square.
constexpr int kCaptionMargin = 3;

constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

WrappingButton::WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QRect WrappingButton::CaptionRect() const {
  return rect().adjusted(kCaptionMargin, kCaptionMargin, -kCaptionMargin, -kCaptionMargin);
}

void WrappingButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // The style draws the bevel and the focus frame; the caption follows.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);

  QRect caption_rect = CaptionRect();
  if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
    caption_rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  int flags = kCaptionFlags;
  if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
  painter.setClipRect(rect());
  painter.drawItemText(caption_rect, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace koriban::ui
