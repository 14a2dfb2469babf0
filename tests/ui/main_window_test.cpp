#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "script/user_buttons.h"
#include "ui/change_data.h"
#include "ui/menu_bar_label.h"
#include "ui/wrapping_button.h"

namespace koriban::ui {
namespace {

using core::Icon;
using Message = core::RecordingOperator::Message;

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

TEST_F(MainWindowTest, StartsWithEmptyListsZeroLinesAndFocusInTheStartField) {
  MainWindow& window = ShownWindow();
  EXPECT_EQ(window.objectName(), "Main");
  EXPECT_EQ(window.windowTitle(), "KORIBAN10");
  EXPECT_EQ(window.InputCount(), 0);
  EXPECT_EQ(window.OutputCount(), 0);
  EXPECT_EQ(window.StartLineText(), "0");
  EXPECT_EQ(window.BreakLineText(), "0");
  EXPECT_EQ(Text(window.TxtStartData()), "");
  EXPECT_EQ(Text(window.TxtBreakData()), "");
  EXPECT_EQ(QApplication::focusWidget(), window.TxtStartLine());
  EXPECT_EQ(window.CmdSet(10)->text(), "Usr1");
  EXPECT_EQ(window.CmdSet(23)->text(), "Usr    10");
  EXPECT_EQ(window.CmdSet(35)->text(), "Usr    18");
  EXPECT_EQ(window.runner().protocol_state(), script::ProtocolState::kCommand);
  EXPECT_TRUE(port_.accesses.empty()) << "nothing goes to the chip at start-up";
  EXPECT_TRUE(op_.messages.empty());
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, ShowsThePortInTheMenuBarCorner) {
  MainWindow& window = ShownWindow();
  QMenuBar* bar = window.menuBar();
  MenuBarLabel* label = window.PortLabel();
  ASSERT_EQ(label->parentWidget(), bar);
  EXPECT_EQ(label->text().toStdString(), "port: simulated chip");
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_TRUE(label->isVisible());
  EXPECT_LE(bar->rect().right() - label->geometry().right(), 4) << "at the bar's right end";
  EXPECT_GT(label->geometry().left(), bar->actionGeometry(window.RplyMenu()->menuAction()).right());
  EXPECT_TRUE(label->toolTip().contains("port: simulated chip"));
  EXPECT_TRUE(label->toolTip().contains("--port"));
}

// A narrow window keeps every menu on the bar and cuts the label short; its
// tooltip still holds the whole text.
TEST_F(MainWindowTest, ThePortLabelGivesWayToTheMenus) {
  MainWindow& window = ShownWindow();
  QMenuBar* bar = window.menuBar();
  MenuBarLabel* label = window.PortLabel();
  const int wide = window.width();
  const int menus_end = bar->actionGeometry(window.RplyMenu()->menuAction()).right() + 1;
  auto overflow_shown = [&] {
    auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
    return extension != nullptr && extension->isVisible();
  };

  for (const int width : {menus_end + 60, menus_end + 10, menus_end - 5}) {
    SCOPED_TRACE(width);
    window.resize(width, window.height());
    QApplication::processEvents();
    ASSERT_EQ(bar->width(), width);
    if (width > menus_end) {
      EXPECT_FALSE(overflow_shown());
    }
    EXPECT_NE(label->text().toStdString(), "port: simulated chip");
    EXPECT_GE(label->geometry().left(), std::min(menus_end, width));
    EXPECT_TRUE(label->toolTip().contains("port: simulated chip"));
  }
  window.resize(menus_end + 60, window.height());
  QApplication::processEvents();
  EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();

  window.resize(wide, window.height());
  QApplication::processEvents();
  EXPECT_EQ(label->text().toStdString(), "port: simulated chip");
}

// The port's name comes from the command line: shown as typed, never read as
// markup, in the label and in its tooltip.
TEST_F(MainWindowTest, ThePortLabelShowsMarkupAsText) {
  window_ = std::make_unique<MainWindow>(port_, op_, QStringLiteral("ppdev:<b>X</b><img src=\"/dev/zero\">"));
  MainWindow& window = ShownWindow();
  MenuBarLabel* label = window.PortLabel();
  window.resize(1000, window.height());
  QApplication::processEvents();
  EXPECT_EQ(label->text().toStdString(), "port: ppdev:<b>X</b><img src=\"/dev/zero\">");
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  const QString tip = label->toolTip();
  EXPECT_TRUE(tip.contains("ppdev:&lt;b&gt;X&lt;/b&gt;&lt;img src=&quot;/dev/zero&quot;&gt;"))
      << tip.toStdString();
  EXPECT_FALSE(tip.contains("<b>")) << tip.toStdString();
  EXPECT_FALSE(tip.contains("<img")) << tip.toStdString();
  // Plain text is wider than what markup would leave of it.
  EXPECT_GT(label->sizeHint().width(), label->fontMetrics().horizontalAdvance("port: ppdev:X"));
}

// Start-up with a table whose second line has no comma: the first caption is
// read, the window opens, and the operator hears of it once it is on screen.
TEST_F(MainWindowTest, ReportsABrokenTableOnceAfterTheWindowIsShown) {
  WriteFile("KORIBAN10.ini", "a.txt,Alpha\r\nno comma here\r\nb.txt,Beta\r\n");
  MainWindow& window = Window();
  EXPECT_EQ(window.CmdSet(10)->text(), "Alpha");
  EXPECT_EQ(window.CmdSet(11)->text(), "Usr2");
  EXPECT_EQ(window.StartLineText(), "0");
  EXPECT_TRUE(op_.messages.empty()) << "no message before the window is up";

  window.show();
  QApplication::processEvents();
  const std::vector<Message> expected = {{std::string(script::kNoCommaMessage), "NG", Icon::kError}};
  EXPECT_EQ(op_.messages, expected);

  window.hide();
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(op_.messages, expected) << "told once only";
}

// Start-up in a folder without a table (the first start from the menu, in
// the home folder): no box, the default captions, one line on stderr.
TEST_F(MainWindowTest, StartsQuietlyWithoutATable) {
  std::filesystem::remove(std::filesystem::path("KORIBAN10.ini"));
  ::testing::internal::CaptureStderr();
  MainWindow& window = ShownWindow();
  window.hide();
  window.show();
  QApplication::processEvents();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(op_.messages.empty());
  EXPECT_EQ(window.CmdSet(10)->text(), "Usr1");
  EXPECT_EQ(window.CmdSet(35)->text(), "Usr    18");
  EXPECT_NE(err.find("koriban10: no KORIBAN10.ini in "), std::string::npos) << err;
  EXPECT_EQ(err.find("KORIBAN10.ini"), err.rfind("KORIBAN10.ini")) << "said once: " << err;
}

// The line fields' preview: typed or set, by the same rule, in a script of
// five lines whose data field held "prev" before.
TEST_F(MainWindowTest, PreviewRuleForTypedAndSetText) {
  struct Case {
    const char* text;
    const char* data;
  };
  const Case cases[] = {
      {"3", "L3"},     {"9", ""},         {"", "prev"},  {"0", "prev"}, {"-2", ""},
      {"0.4", "prev"}, {"0.6", "L1"},     {"2.5", "L3"}, {"1.5", "L1"}, {"abc", "prev"},
      {"-", "prev"},   {"99999", "prev"}, {" 4 ", "L4"},
  };
  MainWindow& window = ShownWindow();
  LoadLines({"L1", "L2", "L3", "L4", "L5"});
  struct Field {
    QLineEdit* line;
    QLineEdit* data;
    void (MainWindow::*set)(std::string_view);
  };
  const Field fields[] = {
      {window.TxtStartLine(), window.TxtStartData(), &MainWindow::SetStartLineText},
      {window.TxtBreakLine(), window.TxtBreakData(), &MainWindow::SetBreakLineText},
  };
  for (const Field& field : fields) {
    for (const Case& c : cases) {
      SCOPED_TRACE(field.line->objectName().toStdString() + " \"" + c.text + "\"");
      field.data->setText("prev");
      (window.*field.set)(c.text);
      EXPECT_EQ(Text(field.data), c.data) << "set";

      // Typed as one edit: the whole text replaced by a paste.
      field.line->setText("x");
      field.data->setText("prev");
      field.line->selectAll();
      field.line->insert(QString::fromLatin1(c.text));
      EXPECT_EQ(Text(field.line), c.text);
      EXPECT_EQ(Text(field.data), c.data) << "typed";
    }
  }

  // Typed key by key, the preview follows each keystroke.
  window.TxtStartLine()->clear();
  QTest::keyClicks(window.TxtStartLine(), "4");
  EXPECT_EQ(Text(window.TxtStartData()), "L4");
}

// Setting the text a field already holds still refreshes its preview, as a
// load that gives the same line numbers must.
TEST_F(MainWindowTest, SettingTheSameLineTextRefreshesThePreview) {
  MainWindow& window = Window();
  LoadLines({"L1", "L2", "L3"});
  window.SetStartLineText("3");
  window.SetBreakLineText("3");
  ASSERT_EQ(Text(window.TxtStartData()), "L3");
  window.ReplaceInput(2, "XX");
  window.SetStartLineText("3");
  window.SetBreakLineText("3");
  EXPECT_EQ(Text(window.TxtStartData()), "XX");
  EXPECT_EQ(Text(window.TxtBreakData()), "XX");
}

TEST_F(MainWindowTest, SetStartAndBreakPointTakeTheSelectedLine) {
  MainWindow& window = ShownWindow();
  LoadLines({"L1", "L2", "L3", "L4", "L5"});
  window.SelectInput(3);
  QTest::mouseClick(window.CmdSetStart(), Qt::LeftButton);
  EXPECT_EQ(window.StartLineText(), "4");
  EXPECT_EQ(Text(window.TxtStartData()), "L4");
  window.SelectInput(1);
  QTest::mouseClick(window.CmdSetBreak(), Qt::LeftButton);
  EXPECT_EQ(window.BreakLineText(), "2");
  EXPECT_EQ(Text(window.TxtBreakData()), "L2");

  // Nothing selected: "0", and the previews keep what they show.
  window.SelectInput(-1);
  QTest::mouseClick(window.CmdSetStart(), Qt::LeftButton);
  QTest::mouseClick(window.CmdSetBreak(), Qt::LeftButton);
  EXPECT_EQ(window.StartLineText(), "0");
  EXPECT_EQ(window.BreakLineText(), "0");
  EXPECT_EQ(Text(window.TxtStartData()), "L4");
  EXPECT_EQ(Text(window.TxtBreakData()), "L2");
}

TEST_F(MainWindowTest, ClearButtonsEmptyTheirOwnListOnly) {
  MainWindow& window = ShownWindow();
  LoadLines({"L1", "L2"});
  window.AppendOutput("AB");
  window.SetStartLineText("1");
  window.SetBreakLineText("2");
  QTest::mouseClick(window.CmdInputClear(), Qt::LeftButton);
  EXPECT_EQ(window.InputCount(), 0);
  EXPECT_EQ(window.StartLineText(), "0");
  EXPECT_EQ(window.BreakLineText(), "0");
  EXPECT_EQ(Text(window.TxtStartData()), "");
  EXPECT_EQ(Text(window.TxtBreakData()), "");
  EXPECT_EQ(window.OutputCount(), 1);

  LoadLines({"L1"});
  QTest::mouseClick(window.CmdOutputClear(), Qt::LeftButton);
  EXPECT_EQ(window.OutputCount(), 0);
  EXPECT_EQ(window.InputCount(), 1);
}

TEST_F(MainWindowTest, ListOperationsKeepTheSelectionAndRefuseBadIndexes) {
  MainWindow& window = Window();
  LoadLines({"L1", "L2", "L3"});
  window.SelectInput(1);
  EXPECT_TRUE(window.ReplaceInput(1, "XX"));
  EXPECT_TRUE(window.ReplaceInput(3, "L4")) << "the index after the last appends";
  EXPECT_FALSE(window.ReplaceInput(5, "no"));
  EXPECT_FALSE(window.ReplaceInput(-1, "no"));
  EXPECT_EQ(InputItems(), (std::vector<std::string>{"L1", "XX", "L3", "L4"}));
  EXPECT_EQ(window.InputSelected(), 1);
  EXPECT_EQ(window.InputItem(4), "");
  EXPECT_EQ(window.InputItem(-1), "");
  EXPECT_THROW(window.SelectInput(4), core::Fault);
  EXPECT_THROW(window.SelectInput(-2), core::Fault);
  EXPECT_EQ(window.InputSelected(), 1);
  window.ClearInput();
  EXPECT_EQ(window.InputSelected(), -1);
  EXPECT_THROW(window.SelectInput(0), core::Fault);

  // A full script takes no line after its last.
  LoadLines(std::vector<std::string>(32767, "00"));
  EXPECT_FALSE(window.ReplaceInput(32767, "no"));
  EXPECT_TRUE(window.ReplaceInput(32766, "AA"));
  EXPECT_EQ(window.InputCount(), 32767);
  EXPECT_EQ(window.InputItem(32766), "AA");
}

// The six buttons that a run disables, watched through their enable events:
// every way out of a run must leave them enabled again, and a run that
// reaches the port must find them disabled.
class EnableRecorder : public QObject {
 public:
  explicit EnableRecorder(MainWindow& window) {
    for (core::RunButton button : core::kRunButtons) window.RunButtonWidget(button)->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) {
      auto* button = static_cast<QWidget*>(watched);
      events.emplace_back(button->objectName().toStdString(), button->isEnabled());
    }
    return false;
  }
  std::vector<std::pair<std::string, bool>> events;
};

TEST_F(MainWindowTest, RunDisablesSixButtonsAndEnablesThemAfterEveryWayOut) {
  struct Case {
    const char* name;
    const char* start;
    const char* brk;
    bool sends;
    bool reports;
  };
  const Case cases[] = {
      {"completed", "1", "2", true, false},           {"break line 0", "1", "0", false, false},
      {"break before start", "2", "1", false, false}, {"identical texts", "2", "2", false, false},
      {"start not a number", "x", "2", false, true},  {"index overflow", "32769", "32770", false, true},
  };
  const std::vector<std::pair<std::string, bool>> expected = {
      {"CmdInputClear", false}, {"CmdFileOpen", false}, {"CmdFileSave", false},  {"CmdSetStart", false},
      {"CmdSetBreak", false},   {"CmdExecute", false},  {"CmdInputClear", true}, {"CmdFileOpen", true},
      {"CmdFileSave", true},    {"CmdSetStart", true},  {"CmdSetBreak", true},   {"CmdExecute", true},
  };
  MainWindow& window = ShownWindow();
  // While the port is read, all six must be off.
  std::vector<bool> any_enabled_at_port;
  port_.reader = [&](std::uint16_t, int) -> std::int16_t {
    bool any = false;
    for (core::RunButton button : core::kRunButtons) any = any || window.RunButtonWidget(button)->isEnabled();
    any_enabled_at_port.push_back(any);
    return 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLines({"10", "28"});  // a header of one data line, then 0x28
    window.SetStartLineText(c.start);
    window.SetBreakLineText(c.brk);
    port_.Clear();
    op_.messages.clear();
    any_enabled_at_port.clear();
    EnableRecorder recorder(window);
    QTest::mouseClick(window.CmdExecute(), Qt::LeftButton);
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(port_.SentBytes(), c.sends ? std::vector<std::uint8_t>{0x28} : std::vector<std::uint8_t>{});
    EXPECT_EQ(!any_enabled_at_port.empty(), c.sends);
    EXPECT_EQ(std::count(any_enabled_at_port.begin(), any_enabled_at_port.end(), true), 0);
    EXPECT_EQ(op_.messages.size(), c.reports ? 1u : 0u);
    for (core::RunButton button : core::kRunButtons) EXPECT_TRUE(window.RunButtonWidget(button)->isEnabled());
  }
}

TEST_F(MainWindowTest, DirectButtonsAndResetDriveThePort) {
  struct Case {
    std::int16_t index;
    std::vector<std::uint8_t> sent;
    int received;
  };
  const Case cases[] = {{0, {0x40}, 0}, {1, {0x41}, 0}, {2, {0x80}, 0}, {3, {0x88}, 0}, {4, {0xFF}, 1}};
  MainWindow& window = ShownWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    port_.Clear();
    window.ClearOutput();
    QTest::mouseClick(window.CmdSend(c.index), Qt::LeftButton);
    EXPECT_EQ(port_.SentBytes(), c.sent);
    EXPECT_EQ(window.OutputCount(), c.received);
  }
  EXPECT_EQ(window.OutputItem(0), "00");

  port_.Clear();
  QTest::mouseClick(window.CmdReset(), Qt::LeftButton);
  EXPECT_EQ(port_.Writes(port::kDataPort), (std::vector<std::int16_t>{4, 12}));
  EXPECT_TRUE(op_.messages.empty());
}

// A user button end to end, with a real table and script in the current
// directory.
TEST_F(MainWindowTest, UserButtonLoadsTheScriptOfItsTableLine) {
  std::string script;
  for (int i = 1; i <= 25; ++i) {
    if (i < 10) script += '0';
    script += std::to_string(i);
    script += " line\r\n";
  }
  WriteFile("s25.txt", script);
  WriteFile("KORIBAN10.ini", "s25.txt,Alpha\r\n,Empty\r\n");
  MainWindow& window = ShownWindow();
  EXPECT_EQ(window.CmdSet(10)->text(), "Alpha");
  EXPECT_EQ(window.CmdSet(11)->text(), "Empty");
  EXPECT_EQ(window.CmdSet(12)->text(), "Usr3");

  window.AppendOutput("AB");
  QTest::mouseClick(window.CmdSet(10), Qt::LeftButton);
  EXPECT_TRUE(op_.messages.empty());
  EXPECT_EQ(window.OutputCount(), 0);
  ASSERT_EQ(window.InputCount(), 25);
  EXPECT_EQ(window.InputItem(0), "01");
  EXPECT_EQ(window.InputItem(24), "25");
  EXPECT_EQ(window.StartLineText(), "1");
  EXPECT_EQ(window.BreakLineText(), "25");
  EXPECT_EQ(Text(window.TxtStartData()), "01");
  EXPECT_EQ(Text(window.TxtBreakData()), "25");
  EXPECT_EQ(window.InputSelected(), 0);
  EXPECT_EQ(window.LstInput()->selectionModel()->selectedIndexes().size(), 1);

  // A caption edited in the file shows after the next press of any button;
  // an empty path gives its message and leaves both lists cleared.
  WriteFile("KORIBAN10.ini", "s25.txt,Beta\r\n,Empty\r\n");
  QTest::mouseClick(window.CmdSet(11), Qt::LeftButton);
  EXPECT_EQ(window.CmdSet(10)->text(), "Beta");
  EXPECT_EQ(op_.messages,
            (std::vector<Message>{{std::string(script::kEmptyEntryMessage), "NG", Icon::kError}}));
  EXPECT_EQ(window.InputCount(), 0);
  EXPECT_EQ(window.StartLineText(), "1");
}

// The line editor opens modally on the selected line; the test reads it from
// inside its modal loop and closes it.
TEST_F(MainWindowTest, DoubleClickOpensTheLineEditorOnTheSelectedLine) {
  MainWindow& window = ShownWindow();
  LoadLines({"L1", "L2", "L3", "L4", "L5", "L6", "L7"});
  QListView* list = window.LstInput();

  auto open = [&](QPoint where) {
    std::pair<std::string, std::string> seen{"not opened", ""};
    // Fires inside the dialog's modal loop; dies with this call if none came.
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<ChangeData*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      seen = {dialog->Text1()->text().toStdString(), dialog->Text2()->text().toStdString()};
      dialog->reject();
    });
    reader.start(0);
    // A double-click is a click and then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    return seen;
  };

  const QRect line7 = list->visualRect(list->model()->index(6, 0));
  ASSERT_TRUE(list->viewport()->rect().contains(line7.center()));
  EXPECT_EQ(open(line7.center()), (std::pair<std::string, std::string>{"7", "L7"}));
  EXPECT_EQ(window.InputSelected(), 6);

  // Below the last line: the editor opens on the line still selected.
  window.SelectInput(1);
  const QPoint below(line7.center().x(), line7.bottom() + line7.height());
  ASSERT_FALSE(list->indexAt(below).isValid());
  EXPECT_EQ(open(below), (std::pair<std::string, std::string>{"2", "L2"}));
}

}  // namespace
}  // namespace koriban::ui
