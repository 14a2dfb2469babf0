/*
 * Checks how a table file of "path,caption" lines turns into script paths held by a CommandTable
 * and captions held by a window. A test writes the table into a temporary folder, loads it through
 * the shared fixture, then compares paths, captions and the loader's line counter. Together these
 * show how far a load got, which matters because a load that fails part way keeps the entries it
 * has already taken. The static mapping between entries and buttons is tested without a file.
 */
#include "script/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/fault.h"
#include "core/memory_window.h"
#include "support/temp_folder.h"

namespace koriban::script {
namespace {

using Captions = std::map<std::int16_t, std::string>;

// Numbering starts at 1 and the prefix changes the path only: TableOf(2, "old") gives
// "old1.txt,C1" and "old2.txt,C2", with CRLF after both.
std::string TableOf(int lines, const std::string& prefix = "s") {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += prefix + std::to_string(i) + ".txt,C" + std::to_string(i) + "\r\n";
  return text;
}

class CommandTableTest : public ::testing::Test {
 protected:
  void WriteTable(std::string_view bytes) { folder.Write(std::string(kCommandTableFile), bytes); }

  testing::TempFolder folder;
  // LoadCommandTable takes no path and looks for the bare file name, so the tests depend on this
  // member to make the temporary folder the place searched. Members are built in declaration
  // order: folder must stand before in_folder, and loader before table.
  testing::InFolder in_folder{folder.path()};
  core::MemoryWindow window;
  ScriptLoader loader;
  CommandTable table{loader};
};

struct CommaCase {
  const char* name;
  std::string line;
  std::string path;
  std::string caption;
};

class CommaRuleTest : public CommandTableTest, public ::testing::WithParamInterface<CommaCase> {};

// Later commas belong to the caption, neither half is trimmed, and either half may be empty.
// Comparing with a map of one element also shows that a one-line table sets the caption of button
// 10 and of no other button.
TEST_P(CommaRuleTest, SplitsAtTheFirstComma) {
  WriteTable(GetParam().line + "\r\n");
  table.LoadCommandTable(window);
  EXPECT_EQ(table.CommandFiles()[0], GetParam().path);
  EXPECT_EQ(window.captions(), (Captions{{10, GetParam().caption}}));
  EXPECT_EQ(loader.LineCounter(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommaRuleTest,
    ::testing::Values(CommaCase{"PathAndCaption", "vol3.txt,Volume 3", "vol3.txt", "Volume 3"},
                      CommaCase{"LeadingComma", ",Caption", "", "Caption"},
                      CommaCase{"TrailingComma", "play.txt,", "play.txt", ""},
                      CommaCase{"TwoCommas", "a.txt,b,c", "a.txt", "b,c"},
                      CommaCase{"BlanksAroundTheCommaKept", " a.txt , Play ", " a.txt ", " Play "},
                      // "再生" in CP932.
                      CommaCase{"Cp932Caption", "p.txt,\x8D\xC4\x90\xB6", "p.txt", "\xE5\x86\x8D\xE7\x94\x9F"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandTableTest, EntriesGoToTheirButtons) {
  WriteTable(TableOf(18));
  table.LoadCommandTable(window);
  EXPECT_EQ(loader.LineCounter(), 18);
  Captions expected;
  for (int entry = 0; entry < kCommandEntries; ++entry) {
    EXPECT_EQ(table.CommandFiles()[static_cast<std::size_t>(entry)], "s" + std::to_string(entry + 1) + ".txt");
    expected[CommandTable::ButtonForEntry(entry)] = "C" + std::to_string(entry + 1);
  }
  EXPECT_EQ(window.captions(), expected);
  // The expected map is itself built with ButtonForEntry, so a wrong mapping could agree with
  // itself; these fixed ends, 10 and 35, do not depend on it.
  EXPECT_EQ(window.captions().begin()->first, 10);
  EXPECT_EQ(window.captions().rbegin()->first, 35);
}

// The cases fit three rows of six buttons: 10 to 15, 20 to 25 and 30 to 35. Entry 9 is the fourth
// of the second row, 20 + 3 = 23. Default captions count from 1, and two-digit numbers have four
// blanks in front.
TEST(CommandTableButtons, EntriesButtonsAndDefaultCaptions) {
  struct Case {
    int entry;
    std::int16_t button;
    const char* caption;
  };
  for (const auto& c : {Case{0, 10, "Usr1"}, Case{5, 15, "Usr6"}, Case{6, 20, "Usr7"}, Case{8, 22, "Usr9"},
                        Case{9, 23, "Usr    10"}, Case{11, 25, "Usr    12"}, Case{12, 30, "Usr    13"},
                        Case{17, 35, "Usr    18"}}) {
    EXPECT_EQ(CommandTable::ButtonForEntry(c.entry), c.button);
    EXPECT_EQ(CommandTable::EntryForButton(c.button), c.entry);
    EXPECT_EQ(CommandTable::DefaultCaption(c.entry), c.caption);
  }
  // Covers numbers below the first row, between the rows and above the last one; they must give no
  // entry rather than a neighbouring one.
  for (const std::int16_t gap : {-10, 0, 9, 16, 19, 26, 29, 36, 40})
    EXPECT_EQ(CommandTable::EntryForButton(gap), std::nullopt) << gap;
}

// Entries are stored as their lines are read, so the two lines before the bad one stay in force.
// The fourth line is well formed but is not reached, which leaves its path empty.
TEST_F(CommandTableTest, LineWithoutACommaEndsTheReading) {
  WriteTable("a.txt,A\r\nb.txt,B\r\nno comma here\r\nd.txt,D\r\n");
  EXPECT_THROW(table.LoadCommandTable(window), NoCommaFault);
  EXPECT_EQ(loader.LineCounter(), 2);
  EXPECT_EQ(table.CommandFiles()[1], "b.txt");
  EXPECT_EQ(table.CommandFiles()[3], "");
  EXPECT_EQ(window.captions(), (Captions{{10, "A"}, {11, "B"}}));
}

struct NineteenthCase {
  const char* name;
  std::string extra;  // what follows 18 good lines
  bool no_comma;
};

class NineteenthLineTest : public CommandTableTest, public ::testing::WithParamInterface<NineteenthCase> {};

// The comma is checked before the count: an extra line without one raises NoCommaFault, and only a
// well-formed extra line gets the message about 18 lines. Handlers are tried in order, so the
// specific fault is caught ahead of core::Fault.
TEST_P(NineteenthLineTest, FailsAfterAllEighteenEntries) {
  WriteTable(TableOf(18) + GetParam().extra);
  try {
    table.LoadCommandTable(window);
    ADD_FAILURE() << "a nineteenth line was taken";
  } catch (const NoCommaFault&) {
    EXPECT_TRUE(GetParam().no_comma);
  } catch (const core::Fault& fault) {
    EXPECT_FALSE(GetParam().no_comma);
    EXPECT_EQ(std::string(fault.what()),
              "\"KORIBAN10.ini\" has more than 18 lines; it holds one line for each of the 18 user buttons");
  }
  EXPECT_EQ(loader.LineCounter(), 18);
  EXPECT_EQ(table.CommandFiles()[17], "s18.txt");
  EXPECT_EQ(window.captions().size(), 18u);
}

INSTANTIATE_TEST_SUITE_P(Faults, NineteenthLineTest,
                         ::testing::Values(NineteenthCase{"WithAComma", "x.txt,X\r\n", false},
                                           NineteenthCase{"WithoutAComma", "x.txt\r\n", true},
                                           // Two line ends after line 18 make an empty nineteenth line.
                                           NineteenthCase{"TwoFinalLineEnds", "\r\n", true}),
                         [](const auto& info) { return info.param.name; });

// A load overwrites entry by entry and does not clear the table first. After three lines and then
// one, entry 0 is new while entries 1 and 2 keep both path and caption; only the line counter
// starts again.
TEST_F(CommandTableTest, EntriesBeyondTheLastLineKeepEarlierReads) {
  WriteTable(TableOf(3, "old"));
  table.LoadCommandTable(window);
  WriteTable("new1.txt,N1\r\n");
  table.LoadCommandTable(window);
  EXPECT_EQ(loader.LineCounter(), 1);
  EXPECT_EQ(table.CommandFiles()[0], "new1.txt");
  EXPECT_EQ(table.CommandFiles()[2], "old3.txt");
  EXPECT_EQ(window.captions(), (Captions{{10, "N1"}, {11, "C2"}, {12, "C3"}}));
}

TEST_F(CommandTableTest, MissingTableChangesNothing) {
  WriteTable(TableOf(2));
  table.LoadCommandTable(window);
  std::filesystem::remove(folder.path() / kCommandTableFile);
  try {
    table.LoadCommandTable(window);
    ADD_FAILURE() << "a missing table was read";
  } catch (const core::Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), "Cannot open \"KORIBAN10.ini\": No such file or directory");
  }
  // The counter goes from 2 back to 0 although the open fails, while paths and captions of the
  // first load stay.
  EXPECT_EQ(loader.LineCounter(), 0);
  EXPECT_EQ(table.CommandFiles()[1], "s2.txt");
  EXPECT_EQ(window.captions().size(), 2u);
}

}  // namespace
}  // namespace koriban::script
