/*
 * Checks the main window's geometry, caption colours, font sizes and tab order against values
 * written out here. Placements are held in layout units and turned into pixels at the window's own
 * DPI through Expected and Px, so one table serves different screen resolutions. The table, the
 * colour list and the tab order all compare or look up object names, so renaming a widget breaks
 * them. The geometry and tab order tests need a shown window, while the colour and font tests read
 * one that is never shown.
 */
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "ui/layout_frame.h"
#include "ui/wrapping_button.h"

namespace koriban::ui {
namespace {

// The container is the object name of the direct parent, and left and top count from that parent's
// corner. CmdExecute at 2040, 2880 inside FraControl at 120, 120 therefore stands at 2160, 3000 of
// the client area.
struct Placement {
  const char* name;
  const char* container;
  int left, top, width, height;  // layout units, 1/1440 inch
};

// Every frame, list, field, label and button of the window, where it stands
// in its container.
const Placement kLayout[] = {
    {"FraControl", "Client", 120, 120, 5415, 3735},
    {"FraDelayMode", "Client", 120, 4080, 3735, 855},
    {"FraRepeatMode", "Client", 120, 4920, 3735, 855},
    {"FraNormalMode", "Client", 120, 5760, 3735, 855},
    {"FraStopPause", "Client", 4200, 4080, 1335, 855},
    {"FraPdwn", "Client", 4200, 4920, 1335, 855},
    {"FraStatusReset", "Client", 4200, 5760, 1335, 855},
    {"FraSendData", "FraControl", 240, 240, 1335, 3015},
    {"FraStartingLine", "FraControl", 1800, 240, 1815, 1215},
    {"FraBreakPoint", "FraControl", 1800, 1560, 1815, 1215},
    {"FraReceivedData", "FraControl", 3840, 240, 1335, 3015},
    {"CmdExecute", "FraControl", 2040, 2880, 1335, 255},
    {"CmdFileOpen", "FraControl", 240, 3360, 1335, 255},
    {"CmdFileSave", "FraControl", 3840, 3360, 1335, 255},
    {"LstInput", "FraSendData", 240, 360, 855, 2205},
    {"CmdInputClear", "FraSendData", 240, 2640, 855, 255},
    {"LstOutput", "FraReceivedData", 240, 360, 855, 2205},
    {"CmdOutputClear", "FraReceivedData", 240, 2640, 855, 255},
    {"Label1", "FraStartingLine", 240, 240, 615, 255},
    {"Label2", "FraStartingLine", 960, 240, 615, 255},
    {"TxtStartLine", "FraStartingLine", 240, 480, 615, 270},
    {"TxtStartData", "FraStartingLine", 960, 480, 615, 270},
    {"CmdSetStart", "FraStartingLine", 240, 840, 1335, 255},
    {"Label3", "FraBreakPoint", 240, 240, 615, 255},
    {"Label4", "FraBreakPoint", 960, 240, 615, 255},
    {"TxtBreakLine", "FraBreakPoint", 240, 480, 615, 270},
    {"TxtBreakData", "FraBreakPoint", 960, 480, 615, 270},
    {"CmdSetBreak", "FraBreakPoint", 240, 840, 1335, 255},
    {"CmdSend(0)", "FraStopPause", 120, 240, 495, 495},
    {"CmdSend(1)", "FraStopPause", 720, 240, 495, 495},
    {"CmdSend(2)", "FraPdwn", 120, 240, 495, 495},
    {"CmdSend(3)", "FraPdwn", 720, 240, 495, 495},
    {"CmdSend(4)", "FraStatusReset", 120, 240, 495, 495},
    {"CmdReset", "FraStatusReset", 720, 240, 495, 495},
    {"CmdSet(10)", "FraDelayMode", 120, 240, 495, 495},
    {"CmdSet(11)", "FraDelayMode", 720, 240, 495, 495},
    {"CmdSet(12)", "FraDelayMode", 1320, 240, 495, 495},
    {"CmdSet(13)", "FraDelayMode", 1920, 240, 495, 495},
    {"CmdSet(14)", "FraDelayMode", 2520, 240, 495, 495},
    {"CmdSet(15)", "FraDelayMode", 3120, 240, 495, 495},
    {"CmdSet(20)", "FraRepeatMode", 120, 240, 495, 495},
    {"CmdSet(21)", "FraRepeatMode", 720, 240, 495, 495},
    {"CmdSet(22)", "FraRepeatMode", 1320, 240, 495, 495},
    {"CmdSet(23)", "FraRepeatMode", 1920, 240, 495, 495},
    {"CmdSet(24)", "FraRepeatMode", 2520, 240, 495, 495},
    {"CmdSet(25)", "FraRepeatMode", 3120, 240, 495, 495},
    {"CmdSet(30)", "FraNormalMode", 120, 240, 495, 495},
    {"CmdSet(31)", "FraNormalMode", 720, 240, 495, 495},
    {"CmdSet(32)", "FraNormalMode", 1320, 240, 495, 495},
    {"CmdSet(33)", "FraNormalMode", 1920, 240, 495, 495},
    {"CmdSet(34)", "FraNormalMode", 2520, 240, 495, 495},
    {"CmdSet(35)", "FraNormalMode", 3120, 240, 495, 495},
};

// The product is formed first and divided last, as a double, so the only rounding is the final one
// to the nearest pixel. At 96 dpi 1335 units give exactly 89; at 120 dpi 255 units give 21.25 and
// so 21.
int Px(int units, int dpi) { return static_cast<int>(std::lround(units * dpi / 1440.0)); }

// Width and height are rounded by themselves, not taken from rounded right and bottom edges, so
// the window must round in the same way to match at a DPI where units do not fall on whole pixels.
QRect Expected(int left, int top, int width, int height, const QWidget& window) {
  const int x = window.logicalDpiX();
  const int y = window.logicalDpiY();
  return QRect(Px(left, x), Px(top, y), Px(width, x), Px(height, y));
}

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
  MainWindow& window = ShownWindow();
  // At 96 dpi this is 379 by 454 pixels. It is the size of the central widget alone; the menu
  // bar's height comes on top of it.
  const QSize client = Expected(0, 0, 5685, 6810, window).size();
  EXPECT_EQ(window.centralWidget()->size(), client);
  EXPECT_GE(window.centralWidget()->y(), window.menuBar()->height())
      << "the menu bar sits above the client area";

  // The two ASSERTs guard the pointers used below them and end the whole test, so a missing widget
  // hides the rows after it. A wrong place only fails its own row, and the loop goes on.
  for (const Placement& p : kLayout) {
    SCOPED_TRACE(p.name);
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(p.name));
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->parentWidget(), nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), p.container);
    EXPECT_EQ(widget->geometry(), Expected(p.left, p.top, p.width, p.height, window));
    // A widget counts as visible only when its ancestors are shown too, which is why this test
    // starts from ShownWindow.
    EXPECT_TRUE(widget->isVisible());
  }

  // The places hold when the window is resized, smaller or larger.
  const QRect execute = window.CmdExecute()->geometry();
  // Events are processed after each resize so that anything reacting to the new size has run
  // before the geometry is read again.
  window.resize(200, 150);
  QApplication::processEvents();
  EXPECT_EQ(window.CmdExecute()->geometry(), execute);
  window.resize(1000, 900);
  QApplication::processEvents();
  EXPECT_EQ(window.CmdExecute()->geometry(), execute);
}

TEST_F(MainWindowTest, FrameCaptionsHaveTheirColours) {
  // Read from the running application, as the default text colour depends on the style and palette
  // in use.
  const QColor system = QApplication::palette().color(QPalette::WindowText);
  const std::pair<const char*, QColor> frames[] = {
      {"FraControl", QColor(0, 0, 0)},       {"FraDelayMode", QColor(0, 0, 255)},
      {"FraRepeatMode", QColor(0, 0, 255)},  {"FraNormalMode", QColor(0, 0, 255)},
      {"FraStopPause", QColor(255, 0, 0)},   {"FraPdwn", QColor(255, 0, 0)},
      {"FraStatusReset", QColor(255, 0, 0)}, {"FraSendData", system},
      {"FraStartingLine", system},           {"FraBreakPoint", system},
      {"FraReceivedData", system},
  };
  MainWindow& window = Window();
  for (const auto& [name, colour] : frames) {
    SCOPED_TRACE(name);
    auto* frame = window.findChild<LayoutFrame*>(QString::fromLatin1(name));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->title().isEmpty());
    EXPECT_EQ(frame->palette().color(QPalette::WindowText), colour);
    // And the caption is painted in it: its most saturated ink has the hue.
    QImage image(frame->size(), QImage::Format_ARGB32);
    // Rendering into an image works without showing the window, and the image has the frame's own
    // size, so CaptionRect can index its pixels directly.
    frame->render(&image);
    const QRect caption = frame->CaptionRect();
    QColor ink = Qt::white;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x) {
        // Smoothed glyph edges blend text with background, so a single pixel proves little. The
        // search keeps the most saturated pixel and, among equals, the darkest: starting from
        // white, a black caption ends at its darkest grey, a blue one at its purest blue.
        const QColor c = image.pixelColor(x, y);
        if (c.saturation() > ink.saturation() ||
            (c.saturation() == ink.saturation() && c.value() < ink.value()))
          ink = c;
      }
    // Both sides must fall on the same side of 200. Pure red and blue have saturation 255; black
    // has 0, so one strongly coloured pixel in a black caption fails here.
    EXPECT_EQ(ink.saturation() > 200, colour.saturation() > 200) << ink.name().toStdString();
    // Hue means nothing for greys, where Qt reports -1, so it is compared only for the coloured
    // captions. For blue, hue 240, the ink may lie from 230 to 250.
    if (colour.saturation() > 200) {
      EXPECT_NEAR(ink.hue(), colour.hue(), 10) << ink.name().toStdString();
    }
  }
  // The colours stay on the captions: a red frame's buttons keep their text.
  EXPECT_EQ(window.CmdSend(0)->palette().color(QPalette::ButtonText),
            QApplication::palette().color(QPalette::ButtonText));
}

TEST_F(MainWindowTest, FontsHaveTheirPointSizes) {
  MainWindow& window = Window();
  EXPECT_DOUBLE_EQ(window.CmdExecute()->font().pointSizeF(), 8.25);
  EXPECT_DOUBLE_EQ(window.TxtStartLine()->font().pointSizeF(), 8.25);
  // One button from each of the three CmdSet groups stands for its group. They carry smaller text
  // than the CmdSend buttons, though both kinds are 495 units square.
  for (std::int16_t index : {10, 23, 35}) EXPECT_DOUBLE_EQ(window.CmdSet(index)->font().pointSizeF(), 6.75);
  EXPECT_DOUBLE_EQ(window.CmdSend(1)->font().pointSizeF(), 8.25);
}

TEST_F(MainWindowTest, TabOrderFollowsTheLayoutList) {
  std::vector<std::string> expected = {"TxtStartLine",  "TxtStartData",   "TxtBreakLine", "TxtBreakData",
                                       "LstInput",      "LstOutput",      "CmdSetStart",  "CmdSetBreak",
                                       "CmdInputClear", "CmdOutputClear", "CmdFileOpen",  "CmdFileSave",
                                       "CmdExecute"};
  // With the 13 names above, 18 CmdSet, 5 CmdSend and CmdReset make 37 stops.
  for (int base : {10, 20, 30})
    for (int i = 0; i < 6; ++i) expected.push_back("CmdSet(" + std::to_string(base + i) + ")");
  for (int i = 0; i < 5; ++i) expected.push_back("CmdSend(" + std::to_string(i) + ")");
  expected.push_back("CmdReset");

  MainWindow& window = ShownWindow();
  std::vector<std::string> order;
  // Qt's focus chain is a ring that also holds widgets Tab never stops at, such as labels and
  // frames. The walk begins at the first expected stop and filters the rest by focus policy,
  // visibility and enabled state.
  QWidget* widget = window.TxtStartLine();
  do {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
        window.isAncestorOf(widget))
      order.push_back(widget->objectName().toStdString());
    // The walk ends on returning to the start, or once one name more than expected is collected,
    // which is enough to make the comparison fail without running on.
    widget = widget->nextInFocusChain();
  } while (widget != window.TxtStartLine() && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace koriban::ui
