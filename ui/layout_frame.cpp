#include "ui/layout_frame.h"

#include <qdrawutil.h>

#include <QPainter>

namespace koriban::ui {

namespace {

// The caption's distance from the frame's left edge, and the gap the border
// leaves on either side of it.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

}  // namespace

LayoutFrame::LayoutFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect LayoutFrame::CaptionRect() const {
  const QFontMetrics metrics = fontMetrics();
  const int width = metrics.horizontalAdvance(title()) + 2 * kCaptionGap;
  return QRect(kCaptionIndent, 0, qMin(width, qMax(0, this->width() - 2 * kCaptionIndent)), metrics.height());
}

void LayoutFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect caption = CaptionRect();

  // An etched line, drawn here: styles place their group-box border below
  // the caption's full height.
  qDrawShadeRect(&painter, rect().adjusted(0, caption.height() / 2, 0, 0), palette(), true, 1, 0);

  if (title().isEmpty()) return;
  // The caption interrupts the top line.
  painter.fillRect(caption, palette().brush(backgroundRole()));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace koriban::ui
