#pragma once

#include <QGroupBox>
#include <QString>

namespace koriban::ui {

// A frame of the window's layout: a border whose caption sits on its top
// line, inside the frame's top edge, so that contents placed a caption's
// height below the top stand clear inside the border. The caption is drawn in
// the palette's WindowText colour. Qt's own group box draws its border below
// the caption, where the layout's contents already begin.
class LayoutFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit LayoutFrame(const QString& caption, QWidget* parent = nullptr);

  // The caption's place: from the frame's top, a little in from its left.
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace koriban::ui
