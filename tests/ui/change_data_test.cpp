/*
 * Drives the ChangeData dialog with real key events and button clicks, over an in-memory window
 * that holds the script lines. Most of the tests are rows of one table: each row opens the dialog
 * on a fresh five-line list, runs its action, then compares the list, the selection, both fields
 * and whether the dialog is still open. Two separate tests cover a list at its full length and the
 * order in which focus moves.
 */
#include "ui/change_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/memory_window.h"

namespace koriban::ui {
namespace {

using Lines = std::vector<std::string>;
const Lines kFiveLines = {"11", "22", "33", "44", "55"};

// Replaces a field's text by typing, as the operator would: every key goes
// through the field's change and key handlers.
void Type(QLineEdit* field, const QString& text) {
  // With the old text selected, the first key replaces it. The line field sees each step on the
  // way: "3.5" arrives as "3", "3." and "3.5".
  field->selectAll();
  // Empty text has no key to send, so Backspace deletes the selection instead.
  if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(field, ch.toLatin1());
    } else {
      // QTest knows key codes for ASCII only; a wider character comes as
      // text alone, as an input method would send it.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(field, &press);
    }
  }
}

// Lets a case choose key, modifiers and text separately. The text is what a line edit would insert
// if the dialog did not take the key first. sendEvent delivers at once and takes no ownership, so
// the events can live on the stack.
void Key(QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(field, &release);
}

struct EditCase {
  const char* name;
  // Counts from 0, with -1 for no selection, while the line field counts from 1.
  int selected;  // the line selected when the editor opens, as an index
  std::function<void(ChangeData&)> act;
  Lines lines;  // LstInput afterwards
  int selected_after;
  QString text1;
  QString text2;
  // When false, the selected text is not checked at all; it does not claim that nothing is
  // selected.
  bool text2_all_selected;
  bool open;
};

// GoogleTest calls this to show the case by name in its messages.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

void Apply(ChangeData& d, const QString& data) {
  Type(d.Text2(), data);
  d.CmdApply()->click();
}

void Ok(ChangeData& d, const QString& data) {
  Type(d.Text2(), data);
  d.CmdOK()->click();
}

// Works on its own copy, so kFiveLines stays as it is. An index equal to the size appends, as the
// dialog does one line past the end; a larger index is not allowed.
Lines With(Lines lines, std::size_t index, const std::string& text) {
  if (index == lines.size()) {
    lines.push_back(text);
  } else {
    lines[index] = text;
  }
  return lines;
}

// Built when the program starts, from kFiveLines, and then used by kEditCases; the three must stay
// in this order in the file.
const Lines kLine3Is05 = With(kFiveLines, 2, "05");

// Apply fits the text to two characters: "ABC" becomes "AB", "5" becomes "05" and empty text
// becomes two spaces. OK writes it unchanged. Apply stays open and moves to the next line, if
// there is one; OK closes even if it wrote nothing.
const std::vector<EditCase> kEditCases = {
    {"opens on the selected line", 2, [](ChangeData&) {}, kFiveLines, 2, "3", "33", false, true},
    {"opens with nothing selected", -1, [](ChangeData&) {}, kFiveLines, -1, "0", "", false, true},

    // Apply writes two characters and steps to the next line.
    {"Apply pads and steps on", 2, [](ChangeData& d) { Apply(d, "5"); }, kLine3Is05, 3, "4", "44",
     true, true},
    {"Return in the data field applies", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "5");
       Key(d.Text2(), Qt::Key_Return);
     },
     kLine3Is05, 3, "4", "44", true, true},
    {"keypad Enter applies", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "5");
       // Qt has separate codes for the two keys: Key_Enter on the keypad, Key_Return on the main
       // keyboard.
       Key(d.Text2(), Qt::Key_Enter, Qt::KeypadModifier);
     },
     kLine3Is05, 3, "4", "44", true, true},
    // The key is swallowed: had it reached the field, it would have replaced
    // the selected "44".
    {"keypad decimal key applies", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "5");
       Key(d.Text2(), Qt::Key_Period, Qt::KeypadModifier, ".");
     },
     kLine3Is05, 3, "4", "44", true, true},
    {"keypad separator key applies", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "5");
       // Some keyboard layouts have a comma where others have the keypad's decimal point, so both
       // must apply.
       Key(d.Text2(), Qt::Key_Comma, Qt::KeypadModifier, ",");
     },
     kLine3Is05, 3, "4", "44", true, true},
    {"the main keyboard's period is typed", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "5");
       // Without the keypad modifier the same key is ordinary text: the field becomes "5." and no
       // line is written.
       Key(d.Text2(), Qt::Key_Period, Qt::NoModifier, ".");
     },
     kFiveLines, 2, "3", "5.", false, true},
    {"Apply cuts ABC", 2, [](ChangeData& d) { Apply(d, "ABC"); }, With(kFiveLines, 2, "AB"), 3, "4",
     "44", true, true},
    {"Apply pads a", 2, [](ChangeData& d) { Apply(d, "a"); }, With(kFiveLines, 2, "0a"), 3, "4",
     "44", true, true},
    {"Apply fills the empty text", 2, [](ChangeData& d) { Apply(d, ""); },
     With(kFiveLines, 2, "  "), 3, "4", "44", true, true},
    {"Apply keeps a comment's first letter", 2, [](ChangeData& d) { Apply(d, "'hello"); },
     With(kFiveLines, 2, "'h"), 3, "4", "44", true, true},
    {"Apply counts characters, not bytes", 2,
     [](ChangeData& d) { Apply(d, QString::fromUtf8("あいう")); }, With(kFiveLines, 2, "あい"), 3,
     "4", "44", true, true},
    {"Apply pads one wide character", 2, [](ChangeData& d) { Apply(d, QString::fromUtf8("é")); },
     With(kFiveLines, 2, "0é"), 3, "4", "44", true, true},
    {"Apply on the last line stays there", 4, [](ChangeData& d) { Apply(d, "7"); },
     With(kFiveLines, 4, "07"), 4, "5", "7", false, true},
    {"Apply at a typed line beyond the last appends", 1,
     [](ChangeData& d) {
       Type(d.Text1(), "6");
       Apply(d, "AA");
     },
     With(kFiveLines, 5, "AA"), 2, "3", "33", true, true},
    {"Apply at a line that is no number writes nothing", 2,
     [](ChangeData& d) {
       Type(d.Text1(), "x");
       Apply(d, "5");
     },
     kFiveLines, 2, "x", "5", false, true},
    {"Apply two lines past the last writes nothing", 2,
     [](ChangeData& d) {
       Type(d.Text1(), "7");
       Apply(d, "5");
     },
     kFiveLines, 2, "7", "5", false, true},
    {"two Applies survive Cancel",
     0,
     [](ChangeData& d) {
       Apply(d, "A1");
       Apply(d, "B2");
       d.CmdCancel()->click();
     },
     {"A1", "B2", "33", "44", "55"},
     2,
     "3",
     "33",
     true,
     false},

    // OK writes the text as typed and closes.
    {"OK writes ABC whole", 2, [](ChangeData& d) { Ok(d, "ABC"); }, With(kFiveLines, 2, "ABC"), 2,
     "3", "ABC", false, false},
    {"OK writes 5 unpadded", 2, [](ChangeData& d) { Ok(d, "5"); }, With(kFiveLines, 2, "5"), 2, "3",
     "5", false, false},
    {"OK writes the empty text", 2, [](ChangeData& d) { Ok(d, ""); }, With(kFiveLines, 2, ""), 2,
     "3", "", false, false},
    {"OK at a line that is no number writes nothing and closes", 2,
     [](ChangeData& d) {
       Type(d.Text1(), "x");
       Ok(d, "5");
     },
     kFiveLines, 2, "x", "5", false, false},
    {"Cancel writes nothing", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "99");
       d.CmdCancel()->click();
     },
     kFiveLines, 2, "3", "99", false, false},
    {"the close box writes nothing", 2,
     [](ChangeData& d) {
       Type(d.Text2(), "99");
       d.close();
     },
     kFiveLines, 2, "3", "99", false, false},
    {"Escape does not close", 2, [](ChangeData& d) { Key(d.Text2(), Qt::Key_Escape); }, kFiveLines,
     2, "3", "33", false, true},
    {"Enter in the line field presses no button", 2,
     [](ChangeData& d) { Key(d.Text1(), Qt::Key_Return); }, kFiveLines, 2, "3", "33", false, true},

    // Up and Down move the selection in both fields.
    {"Up on line 1 does nothing", 0, [](ChangeData& d) { Key(d.Text1(), Qt::Key_Up); }, kFiveLines,
     0, "1", "11", false, true},
    {"Down on the last line does nothing", 4, [](ChangeData& d) { Key(d.Text1(), Qt::Key_Down); },
     kFiveLines, 4, "5", "55", false, true},
    {"Down on line 2 goes to line 3", 1, [](ChangeData& d) { Key(d.Text1(), Qt::Key_Down); },
     kFiveLines, 2, "3", "33", false, true},
    {"Down with nothing selected selects line 1", -1,
     [](ChangeData& d) { Key(d.Text1(), Qt::Key_Down); }, kFiveLines, 0, "1", "11", false, true},
    {"Up in the data field selects its text", 2, [](ChangeData& d) { Key(d.Text2(), Qt::Key_Up); },
     kFiveLines, 1, "2", "22", true, true},
    {"Down in the data field selects its text", 2,
     [](ChangeData& d) { Key(d.Text2(), Qt::Key_Down); }, kFiveLines, 3, "4", "44", true, true},

    // The line field shows the line it names, for numbers above 1 only.
    {"line field 4 shows line 4", 2, [](ChangeData& d) { Type(d.Text1(), "4"); }, kFiveLines, 2,
     "4", "44", false, true},
    {"line field 1 leaves the data field", 2, [](ChangeData& d) { Type(d.Text1(), "1"); },
     kFiveLines, 2, "1", "33", false, true},
    {"line field with letters leaves the data field", 0,
     [](ChangeData& d) { Type(d.Text1(), "x4"); }, kFiveLines, 0, "x4", "11", false, true},
    {"line field 3.5 rounds to the even line 3", 0, [](ChangeData& d) { Type(d.Text1(), "3.5"); },
     kFiveLines, 0, "3.5", "33", false, true},
    {"line field past the last shows the empty text", 2,
     [](ChangeData& d) { Type(d.Text1(), "9"); }, kFiveLines, 2, "9", "", false, true},
};

class ChangeDataEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ChangeDataEditTest, EditsAndMoves) {
  const EditCase& c = GetParam();
  core::MemoryWindow window;
  window.AppendInputItems(kFiveLines);
  window.SelectInput(c.selected);

  // As the main window opens it.
  ChangeData dialog(window);
  // Turns the index into a line number: 2 gives "3", and no selection, -1, gives "0".
  dialog.SetLineText(QString::number(window.InputSelected() + 1));
  dialog.show();
  c.act(dialog);

  EXPECT_EQ(window.input(), c.lines);
  EXPECT_EQ(window.InputSelected(), c.selected_after);
  EXPECT_EQ(dialog.Text1()->text(), c.text1);
  EXPECT_EQ(dialog.Text2()->text(), c.text2);
  if (c.text2_all_selected) {
    EXPECT_EQ(dialog.Text2()->selectedText(), c.text2);
  }
  EXPECT_EQ(dialog.isVisible(), c.open);
}

INSTANTIATE_TEST_SUITE_P(ChangeData, ChangeDataEditTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name)) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique, so two cases must not differ in punctuation
                             // alone. The cast is needed because isalnum is undefined for negative
                             // char values, which non-ASCII bytes can be.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

// A script list holds 32,767 lines: the line after the last of a full one
// is written nowhere, by Apply or by OK.
TEST(ChangeDataFullScriptTest, WritesNothingPastTheLastLineItCanHold) {
  struct Case {
    const char* line;
    bool ok;  // OK, or else Apply
    std::string last;
    bool open;
  };
  // The first pair names the line after the last, which a shorter list would append, and must
  // change nothing. The second pair names the last line, index 32766, to show that the limit is
  // not one too low.
  const Case cases[] = {
      {"32768", false, "00", true},
      {"32768", true, "00", false},
      {"32767", false, "AA", true},
      {"32767", true, "AA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.ok ? " OK" : " Apply"));
    core::MemoryWindow window;
    window.AppendInputItems(Lines(32767, "00"));
    window.SelectInput(32766);
    ChangeData dialog(window);
    dialog.show();
    Type(dialog.Text1(), c.line);
    c.ok ? Ok(dialog, "AA") : Apply(dialog, "AA");
    EXPECT_EQ(window.InputCount(), 32767);
    EXPECT_EQ(window.InputItem(32766), c.last);
    EXPECT_EQ(dialog.isVisible(), c.open);
  }
}

// Keys reach only the active window; focus is checked on the real one.
TEST(ChangeDataFocusTest, OpensInTheLineFieldAndTabsInOrder) {
  core::MemoryWindow window;
  window.AppendInputItems(kFiveLines);
  window.SelectInput(2);
  ChangeData dialog(window);
  EXPECT_EQ(dialog.windowTitle(), "Change Data");
  dialog.show();
  dialog.activateWindow();
  // The Tab keys below go to whatever has focus, and there is no focus widget until the window is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

  EXPECT_EQ(QApplication::focusWidget(), dialog.Text1());
  // Ends with the field it started from, so the last Tab must wrap around.
  const std::vector<QWidget*> order = {dialog.Text2(), dialog.CmdApply(), dialog.CmdOK(),
                                       dialog.CmdCancel(), dialog.Text1()};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    // Entering the data field selects its whole text.
    if (next == dialog.Text2()) {
      EXPECT_EQ(dialog.Text2()->selectedText(), "33");
    }
  }

  // A click into the data field selects it too, not only the Tab key.
  dialog.Text1()->setFocus(Qt::OtherFocusReason);
  // Clears the selection left by the Tab round, which would otherwise satisfy the check below.
  dialog.Text2()->deselect();
  // QLineEdit selects its text by itself when Tab brings the focus, but not for this reason, so
  // here the selection must come from the dialog.
  dialog.Text2()->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(dialog.Text2()->selectedText(), "33");

  // Enter on a focused button presses nothing: no button is a default one.
  dialog.CmdOK()->setFocus();
  // Qt makes push buttons in a dialog auto-default unless told otherwise, and Return would then
  // press the focused one. OK closes the dialog, so a dialog still visible shows that it was not
  // pressed.
  QTest::keyClick(dialog.CmdOK(), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(window.input(), kFiveLines);
}

}  // namespace
}  // namespace koriban::ui
