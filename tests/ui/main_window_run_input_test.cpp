#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/hex_text.h"
#include "main_window_fixture.h"
#include "ui/message_box_operator.h"
#include "ui/run_input_filter.h"
#include "ui/wrapping_button.h"

namespace koriban::ui {
namespace {

// Hands every access on to another port and, at its n-th access, runs a
// hook: the operator's hand, moving while the run holds the window.
class HookedPort : public port::Port {
 public:
  explicit HookedPort(port::Port& inner) : inner_(inner) {}

  void At(int nth, std::function<void()> hook) {
    at_ = nth;
    hook_ = std::move(hook);
  }

  std::int16_t InpB(std::uint16_t address) override {
    Tick();
    return inner_.InpB(address);
  }
  void OutB(std::uint16_t address, std::uint8_t value) override {
    Tick();
    inner_.OutB(address, value);
  }

 private:
  void Tick() {
    if (++count_ == at_ && hook_) hook_();
  }

  port::Port& inner_;
  int at_ = 0;
  int count_ = 0;
  std::function<void()> hook_;
};

// Queued as the window system queues them: delivered once the thread gets
// back to the event loop.
void PostMouse(QWidget* widget, QEvent::Type type) {
  const QPointF local = QRectF(widget->rect()).center();
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                                                      held, Qt::NoModifier));
}

void PostClick(QWidget* widget) {
  PostMouse(widget, QEvent::MouseButtonPress);
  PostMouse(widget, QEvent::MouseButtonRelease);
}

void PostKey(QWidget* widget, Qt::Key key, const QString& text) {
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

class RunInputTest : public MainWindowTest {
 protected:
  ~RunInputTest() override { window_.reset(); }  // before the port it uses

  MainWindow& HookedWindow(core::Operator& op) {
    window_ = std::make_unique<MainWindow>(hooked_, op, QStringLiteral("simulated chip"));
    return ShownWindow();
  }

  // A header of three data lines, and the three bytes; run from 1 to 4.
  void LoadThreeBytes() {
    LoadLines({"30", "11", "22", "33"});
    Window().SetStartLineText("1");
    Window().SetBreakLineText("4");
  }

  HookedPort hooked_{port_};
};

const std::vector<std::uint8_t> kThreeBytes = {0x11, 0x22, 0x33};

TEST_F(RunInputTest, ClicksAndKeysGivenDuringARunChangeNothingAfterIt) {
  MainWindow& window = HookedWindow(op_);
  LoadThreeBytes();
  window.AppendOutput("AB");
  int posted_while_disabled = 0;
  hooked_.At(5, [&] {
    posted_while_disabled = !window.CmdExecute()->isEnabled() && !window.CmdInputClear()->isEnabled();
    PostClick(window.CmdExecute());
    PostClick(window.CmdInputClear());
    PostClick(window.CmdOutputClear());
    PostClick(window.CmdSend(0));  // Stop, which a run leaves enabled
    PostKey(window.TxtStartLine(), Qt::Key_7, QStringLiteral("7"));
    PostKey(window.TxtStartLine(), Qt::Key_F2, QString());  // the shortcut of "  0.00dB"
  });
  QTest::mouseClick(window.CmdExecute(), Qt::LeftButton);
  QApplication::processEvents();

  EXPECT_TRUE(posted_while_disabled);
  EXPECT_EQ(port_.SentBytes(), kThreeBytes) << "sent once, and no Stop or volume after it";
  EXPECT_EQ(InputItems(), (std::vector<std::string>{"30", "11", "22", "33"}));
  EXPECT_EQ(window.OutputCount(), 1);
  EXPECT_EQ(window.StartLineText(), "1");
  EXPECT_GE(window.run_input().dropped(), 10);
  EXPECT_TRUE(op_.messages.empty());

  // Input given after the run is the window's again.
  QTest::mouseClick(window.CmdInputClear(), Qt::LeftButton);
  EXPECT_EQ(window.InputCount(), 0);
  PostClick(window.CmdOutputClear());
  QApplication::processEvents();
  EXPECT_EQ(window.OutputCount(), 0);
}

// The second press of a double-click waits in the queue behind the first
// click, which runs the script.
TEST_F(RunInputTest, ADoubleClickOnExecuteRunsTheScriptOnce) {
  MainWindow& window = HookedWindow(op_);
  LoadThreeBytes();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    PostMouse(window.CmdExecute(), type);
  }
  QApplication::processEvents();
  EXPECT_EQ(port_.SentBytes(), kThreeBytes);

  // A direct command holds the window the same way.
  port_.Clear();
  PostClick(window.CmdSend(0));
  PostClick(window.CmdSend(0));
  QApplication::processEvents();
  EXPECT_EQ(port_.SentBytes(), std::vector<std::uint8_t>{0x40});
}

// A message box raised during a run is modal and takes its input there; the
// run goes on once it is dismissed.
TEST_F(RunInputTest, AMessageBoxDuringARunTakesItsInput) {
  MessageBoxOperator boxes;
  MainWindow& window = HookedWindow(boxes);
  LoadLines({"30", "11", "GG", "33"});
  window.SetStartLineText("1");
  window.SetBreakLineText("4");
  // Fires in each box's own loop and clicks its OK, as the operator would.
  std::vector<std::string> shown;
  QTimer clicker;
  clicker.setInterval(0);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->property("clicked").toBool()) return;
    box->setProperty("clicked", true);
    shown.push_back(box->text().toStdString());
    PostClick(box->button(QMessageBox::Ok));
  });
  hooked_.At(5, [&] { clicker.start(); });
  QTest::mouseClick(window.CmdExecute(), Qt::LeftButton);
  clicker.stop();
  ASSERT_FALSE(shown.empty());
  for (const std::string& text : shown) EXPECT_EQ(text, link::kInputError);
  EXPECT_EQ(port_.SentBytes(), (std::vector<std::uint8_t>{0x11, 0x00, 0x33}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  window_.reset();  // before the operator it uses
}

}  // namespace
}  // namespace koriban::ui
