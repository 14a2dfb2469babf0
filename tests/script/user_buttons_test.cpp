/*
 * Presses user buttons against real script files in a temporary current directory and checks what
 * reaches an in-memory window and a recording operator. A press reads the table KORIBAN10.ini,
 * finds the entry for the button and loads the script named there; the tests follow that path when
 * it succeeds and when a step fails. Every test shares one fixture, whose window already holds old
 * data, so a press that clears or keeps something can be told apart. The last two tests cover
 * reading the table at start-up, where a fault is stored first and shown later.
 */
#include "script/user_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "support/temp_folder.h"

namespace koriban::script {
namespace {

using Message = core::RecordingOperator::Message;
using Messages = std::vector<Message>;
using Items = std::vector<std::string>;

// Builds the whole record, so a comparison checks title and icon as well as text.
Message Ng(std::string_view text) { return {std::string(text), "NG", core::Icon::kError}; }

std::string ScriptOf(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += '0';
    text += static_cast<char>('0' + i % 10);
    text += " line\r\n";
  }
  return text;
}

class UserButtonsTest : public ::testing::Test {
 protected:
  UserButtonsTest() {
    // What the window shows before the press.
    window.AppendInput("'old");
    window.AppendOutput("7E");
    window.SetStartLineText("7");
    window.SetBreakLineText("8");
  }

  void Write(const std::string& name, std::string_view bytes) { folder.Write(name, bytes); }

  // The press leaves the line fields as they were.
  void ExpectFieldsUntouched() {
    EXPECT_EQ(window.StartLineText(), "7");
    EXPECT_EQ(window.BreakLineText(), "8");
  }

  // Members are built in this order and destroyed in reverse. The folder must exist before
  // in_folder enters it, and in_folder must leave it before it is deleted; buttons comes last
  // because it is built from the four objects above it.
  testing::TempFolder folder;
  testing::InFolder in_folder{folder.path()};
  core::MemoryWindow window;
  core::RecordingOperator op;
  ScriptLoader loader;
  CommandTable table{loader};
  UserButtons buttons{table, loader, op, window};
};

TEST_F(UserButtonsTest, PressLoadsTheScriptOfItsEntry) {
  // Entry 6 is the first of the second frame; the path is relative to the
  // current directory.
  std::string lines;
  // Adding a char appends the character itself, so the first line is "s1.txt,Cap1".
  for (char i = '1'; i <= '7'; ++i) lines += std::string("s") + i + ".txt,Cap" + i + "\r\n";
  Write("KORIBAN10.ini", lines);
  // The other six scripts do not exist, so picking a wrong entry would fail the press. 25 lines
  // also differ from the table's 7, which shows that the counts below come from the script.
  Write("s7.txt", ScriptOf(25));
  // The first frame has buttons 10 to 15 for entries 0 to 5, so button 20 is entry 6, the seventh
  // line.
  EXPECT_TRUE(buttons.CmdSetClick(20));
  EXPECT_TRUE(op.messages.empty());
  EXPECT_TRUE(window.output().empty());
  EXPECT_EQ(window.InputCount(), 25);
  // Just the first two characters of "00 line" are kept.
  EXPECT_EQ(window.input().front(), "00");
  EXPECT_EQ(window.StartLineText(), "1");
  EXPECT_EQ(window.BreakLineText(), "25");
  EXPECT_EQ(window.InputSelected(), 0);
  EXPECT_EQ(loader.LineCounter(), 25);
  EXPECT_EQ(window.captions().at(20), "Cap7");
}

// One press, one message; which one follows from the order of the steps.
struct PressCase {
  const char* name;
  std::string table;        // empty: no table file at all
  std::int16_t button;
  Messages messages;
  // Shows how far the press got. A faulty table line leaves the number of good lines before it,
  // and a button that does not exist leaves the full count, 5. An empty entry or a script that
  // cannot be opened gives 0, even though the table was read to its end.
  int line_counter;
};

class PressFaultTest : public UserButtonsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressFaultTest, ShowsOneMessageAndLoadsNothing) {
  const auto& c = GetParam();
  if (!c.table.empty()) Write("KORIBAN10.ini", c.table);
  // Present in every case, so a "Cannot open" message can come from a script only where the table
  // names another one.
  Write("good.txt", ScriptOf(3));
  EXPECT_FALSE(buttons.CmdSetClick(c.button));
  EXPECT_EQ(op.messages, c.messages);
  // The fixture's old items are gone: a failed press still empties both lists, though it leaves
  // the line fields alone.
  EXPECT_TRUE(window.input().empty());
  EXPECT_TRUE(window.output().empty());
  EXPECT_EQ(loader.LineCounter(), c.line_counter);
  ExpectFieldsUntouched();
}

// Fills buttons 10 to 14. Button 15 exists but has no entry, while 16 is no button at all; the two
// give different messages.
const std::string kFiveLines = "good.txt,A\r\ngood.txt,B\r\ngood.txt,C\r\ngood.txt,D\r\ngood.txt,E\r\n";

std::string EighteenGoodLines() {
  std::string text;
  for (int i = 0; i < 18; ++i) text += "good.txt,G\r\n";
  return text;
}

// A nineteenth line is checked for its comma before it is counted as one too many, so the same 18
// good lines lead to two different messages.
INSTANTIATE_TEST_SUITE_P(
    Faults, PressFaultTest,
    ::testing::Values(
        PressCase{"EntryBeyondTheTable", kFiveLines, 15, {Ng(kEmptyEntryMessage)}, 0},
        PressCase{"LineBeginsWithAComma", ",Empty path\r\n", 10, {Ng(kEmptyEntryMessage)}, 0},
        // The faulty line stands after the pressed button's line.
        PressCase{"NoCommaAfterTheButtonsLine", "good.txt,A\r\nno comma\r\n", 10, {Ng(kNoCommaMessage)}, 1},
        PressCase{"BlankLine", "good.txt,A\r\n\r\ngood.txt,C\r\n", 10, {Ng(kNoCommaMessage)}, 1},
        PressCase{"NineteenthLineWithAComma", EighteenGoodLines() + "good.txt,X\r\n", 10,
                  {Ng("\"KORIBAN10.ini\" has more than 18 lines; it holds one line for each of the 18 user buttons")},
                  18},
        PressCase{"NineteenthLineWithoutAComma", EighteenGoodLines() + "good.txt\r\n", 10, {Ng(kNoCommaMessage)}, 18},
        PressCase{"MissingTable", "", 10, {Ng("Cannot open \"KORIBAN10.ini\": No such file or directory")}, 0},
        PressCase{"MissingScript", "gone.txt,A\r\n", 10, {Ng("Cannot open \"gone.txt\": No such file or directory")},
                  0},
        PressCase{"NoSuchButton", kFiveLines, 16, {Ng("There is no user button 16")}, 5}),
    [](const auto& info) { return info.param.name; });

TEST_F(UserButtonsTest, FixedMessagesAsWritten) {
  EXPECT_EQ(kEmptyEntryMessage, "KORIBAN10.iniIllegal Data\r\nCan't Get Command");
  EXPECT_EQ(kNoCommaMessage, " In KORIBAN10.ini File not Find\r\nStop File Read");
}

// Unlike the faults above, this one comes after the fields are set: start 1, break 0 for the zero
// lines read, and nothing selected.
TEST_F(UserButtonsTest, ScriptWithNoLinesSetsTheFieldsThenFails) {
  Write("KORIBAN10.ini", "empty.txt,E\r\n");
  Write("empty.txt", "");
  EXPECT_FALSE(buttons.CmdSetClick(10));
  EXPECT_EQ(op.messages, Messages{Ng(kNoLines)});
  EXPECT_EQ(window.StartLineText(), "1");
  EXPECT_EQ(window.BreakLineText(), "0");
  EXPECT_EQ(window.InputSelected(), -1);
}

TEST_F(UserButtonsTest, EditsToTheTableCountAtTheNextPress) {
  Write("KORIBAN10.ini", "one.txt,One\r\ntwo.txt,Two\r\n");
  Write("one.txt", "01\r\n");
  Write("two.txt", "02\r\n22\r\n");
  ASSERT_TRUE(buttons.CmdSetClick(10));

  // A new caption, and the second line removed: its entry stays, so button
  // 11 still loads the script named before.
  Write("KORIBAN10.ini", "one.txt,First\r\n");
  // Writing the file changes no caption; the next press reads it, whichever button is pressed.
  EXPECT_EQ(window.captions().at(10), "One");
  ASSERT_TRUE(buttons.CmdSetClick(11));
  EXPECT_EQ(window.captions().at(10), "First");
  EXPECT_EQ(window.captions().at(11), "Two");
  EXPECT_EQ(window.input(), (Items{"02", "22"}));
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(UserButtonsTest, StartUpFaultIsReportedOnceWithThePressMessage) {
  using StartUp = UserButtons::StartUpTable;
  std::string nineteen;
  for (int i = 0; i < 19; ++i) nineteen += "a.txt,A\r\n";
  struct Case {
    const char* name;
    std::string table;  // empty: no table file; "/": a folder of that name
    StartUp found;
    Messages messages;
  };
  for (const auto& c : {
           Case{"Good", "a.txt,A\r\n", StartUp::kRead, {}},
           Case{"NoComma", "a.txt\r\n", StartUp::kFaulty, {Ng(kNoCommaMessage)}},
           Case{"Nineteen", nineteen, StartUp::kFaulty, {Ng("\"KORIBAN10.ini\" has more than 18 lines; it holds one line for each of the 18 user buttons")}},
           Case{"Unreadable", "/", StartUp::kFaulty, {Ng("Cannot open \"KORIBAN10.ini\": Is a directory")}},
           // No table at all is no fault at start-up: no box, now or later.
           Case{"Missing", "", StartUp::kMissing, {}},
       }) {
    SCOPED_TRACE(c.name);
    // remove_all, because the case before may have left a folder under this name. The same buttons
    // object runs through all cases, so each start-up result must replace the last.
    std::filesystem::remove_all(folder.path() / "KORIBAN10.ini");
    if (c.table == "/") {
      std::filesystem::create_directory(folder.path() / "KORIBAN10.ini");
    } else if (!c.table.empty()) {
      Write("KORIBAN10.ini", c.table);
    }
    op.messages.clear();
    EXPECT_EQ(buttons.LoadAtStartUp(), c.found);
    EXPECT_TRUE(op.messages.empty());
    buttons.ReportStartUpFault();
    // The second call must add nothing: reporting uses up the stored fault.
    buttons.ReportStartUpFault();
    EXPECT_EQ(op.messages, c.messages);
  }
}

TEST_F(UserButtonsTest, MissingTableNoteNamesTheFolderAndAPressStillReportsIt) {
  std::filesystem::remove(folder.path() / "KORIBAN10.ini");
  ASSERT_EQ(buttons.LoadAtStartUp(), UserButtons::StartUpTable::kMissing);
  EXPECT_EQ(buttons.MissingTableNote(), "no KORIBAN10.ini in " + std::filesystem::current_path().string() +
                                            ": the user buttons keep their default captions");
  // No caption was set for the button, so its default stays.
  EXPECT_EQ(window.captions().count(10), 0U);
  // Only the start-up is quiet about it: a press wants the table.
  EXPECT_FALSE(buttons.CmdSetClick(10));
  EXPECT_EQ(op.messages, (Messages{Ng("Cannot open \"KORIBAN10.ini\": No such file or directory")}));
}

}  // namespace
}  // namespace koriban::script
