/*
 * Checks how many lines a button's caption takes by painting the button into an image and counting
 * bands of coloured rows, as the caption text itself does not change when it wraps. One test sizes
 * and fonts standalone buttons itself; the other takes them as the main window lays them out.
 */
#include "ui/wrapping_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <string>

#include "main_window_fixture.h"
#include "ui/layout_units.h"

namespace koriban::ui {
namespace {

// The lines of text a button shows: its caption is drawn in pure red, and
// every band of rows holding red ink is one line.
int PaintedLines(QPushButton& button) {
  QPalette palette = button.palette();
  palette.setColor(QPalette::ButtonText, QColor(255, 0, 0));
  button.setPalette(palette);
  QImage image(button.size(), QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so without the fill stray values could count as ink.
  image.fill(Qt::white);
  button.render(&image);
  int lines = 0;
  bool in_line = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Full red (255, 0, 0) passes; white (255, 255, 255) fails on green and blue, and so does a
      // half-blended edge such as (255, 127, 127).
      ink = c.red() > 150 && c.green() < 110 && c.blue() < 110;
    }
    // Counts only the step from a blank row to an inked one: rows blank, ink, ink, blank, ink give
    // 2.
    if (ink && !in_line) ++lines;
    in_line = ink;
  }
  return lines;
}

TEST(WrappingButtonTest, WrapsAtBlanksOnlyWhereTheCaptionDoesNotFit) {
  struct Case {
    const char* caption;
    double point_size;
    int lines;
  };
  const Case cases[] = {
      {"Res    et", 8.25, 2}, {"Pau    se", 8.25, 2}, {"Stat    us", 8.25, 2}, {"Non Self", 8.25, 2},
      {"Stop", 8.25, 1},      {"Self", 8.25, 1},      {"Usr    10", 6.75, 2},  {"Usr1", 6.75, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    WrappingButton button(QString::fromLatin1(c.caption));
    button.setFont(LayoutFont(QStringLiteral("MS Sans Serif"), c.point_size));
    button.resize(ToPixels(495, 495, button));
    EXPECT_EQ(button.text(), QString::fromLatin1(c.caption)) << "the caption keeps its blanks";
    EXPECT_EQ(PaintedLines(button), c.lines);
  }
}

// The square buttons of the window, with their exact captions.
TEST_F(MainWindowTest, SquareButtonsShowTwoLineCaptions) {
  MainWindow& window = Window();
  struct Case {
    QPushButton* button;
    const char* caption;
    int lines;
  };
  const Case cases[] = {
      {window.CmdSend(0), "Stop", 1},       {window.CmdSend(1), "Pau    se", 2},
      {window.CmdSend(2), "Self", 1},       {window.CmdSend(3), "Non Self", 2},
      {window.CmdSend(4), "Stat    us", 2}, {window.CmdReset(), "Res    et", 2},
      {window.CmdSet(10), "Usr1", 1},       {window.CmdSet(22), "Usr9", 1},
      {window.CmdSet(23), "Usr    10", 2},  {window.CmdSet(35), "Usr    18", 2},
  };
  // Size and font are left as the window set them, so a layout change can alter these counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.button->text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(PaintedLines(*c.button), c.lines);
  }
}

}  // namespace
}  // namespace koriban::ui
