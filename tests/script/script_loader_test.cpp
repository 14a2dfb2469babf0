/*
 * Checks how a script file becomes the input list of a window, and what the window shows
 * afterwards. A load has three steps in a fixed order: PrepareLoad, LoadScriptFile, which reads
 * the lines, and FinishLoad, which needs a line to select. Tests of good files go through the
 * fixture's Load, while tests of failures call the steps themselves so that they can look at the
 * state between or after them.
 */
#include "script/script_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fault.h"
#include "core/memory_window.h"
#include "support/temp_folder.h"

namespace koriban::script {
namespace {

using Items = std::vector<std::string>;

class ScriptLoaderTest : public ::testing::Test {
 protected:
  // The load as File Open makes it: prepare, read, finish.
  void Load(std::string_view bytes) {
    loader.PrepareLoad(window);
    loader.LoadScriptFile(folder.Write("script.txt", bytes), window);
    // FinishLoad is static and is given only the window, so the items must already be in the list
    // when it runs.
    ScriptLoader::FinishLoad(window);
  }

  testing::TempFolder folder;
  core::MemoryWindow window;
  ScriptLoader loader;
};

struct LineCase {
  const char* name;
  std::string line;
  std::string item;
};

class LineRuleTest : public ScriptLoaderTest, public ::testing::WithParamInterface<LineCase> {};

// An item is two characters, not two bytes, counted after conversion to UTF-8. Shorter lines are
// filled with blanks: "5" becomes "5 " and an empty line becomes two blanks. Leading blanks count,
// so " 'x" is stored as " '" and does not start with an apostrophe.
TEST_P(LineRuleTest, StoresTheFirstTwoCharacters) {
  Load(GetParam().line + "\r\n");
  EXPECT_EQ(window.input(), Items{GetParam().item});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineRuleTest,
    ::testing::Values(LineCase{"TextAfterTheDigits", "21 header, two data lines", "21"},
                      LineCase{"Comment", "'Volume step 3", "'V"},
                      LineCase{"ApostropheAfterABlank", " 'x", " '"},
                      LineCase{"OneCharacter", "5", "5 "},
                      LineCase{"Empty", "", "  "},
                      LineCase{"TwoByteCharactersKeptWhole", "\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6"},
                      LineCase{"OneTwoByteCharacter", "\xC3\xA4", "\xC3\xA4 "},
                      LineCase{"Cp932Text", "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScriptLoaderTest, LoadSetsTheFieldsAndSelectsTheFirstLine) {
  window.AppendOutput("7F");
  // A leftover count must be reset rather than added to: three lines give 3, not 8.
  loader.SetLineCounter(5);
  Load("'V\r\n20\r\n28\r\n");
  EXPECT_EQ(window.input(), (Items{"'V", "20", "28"}));
  EXPECT_TRUE(window.output().empty());
  EXPECT_EQ(loader.LineCounter(), 3);
  EXPECT_EQ(window.StartLineText(), "1");
  EXPECT_EQ(window.BreakLineText(), "3");
  // The selection is an index from 0, while the start and break fields hold line numbers from 1.
  EXPECT_EQ(window.InputSelected(), 0);
  // The fields show their lines.
  EXPECT_EQ(window.start_data(), "'V");
  EXPECT_EQ(window.break_data(), "28");
}

TEST_F(ScriptLoaderTest, EmptyFileLoadsButItsFirstLineCannotBeSelected) {
  window.SetStartLineText("4");
  window.SetBreakLineText("9");
  loader.PrepareLoad(window);
  loader.LoadScriptFile(folder.Write("script.txt", ""), window);
  try {
    // Only this step may fail, so it alone is inside the try block. The fields are already "1" and
    // "0" when the fault arrives, and nothing is selected.
    ScriptLoader::FinishLoad(window);
    ADD_FAILURE() << "selected a line of an empty list";
  } catch (const core::Fault& fault) {
    EXPECT_EQ(fault.what(), kNoLines);
  }
  EXPECT_EQ(window.InputCount(), 0);
  EXPECT_EQ(window.StartLineText(), "1");
  EXPECT_EQ(window.BreakLineText(), "0");
  EXPECT_EQ(window.InputSelected(), -1);
}

TEST_F(ScriptLoaderTest, MissingFileStoresNothing) {
  loader.PrepareLoad(window);
  EXPECT_THROW(loader.LoadScriptFile((folder.path() / "missing.txt").string(), window), core::Fault);
  EXPECT_EQ(window.InputCount(), 0);
  EXPECT_EQ(loader.LineCounter(), 0);
}

std::string ScriptOf(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "00\r\n";
  return text;
}

// The limit itself is still accepted; 32,767 is also the largest signed 16-bit number.
TEST_F(ScriptLoaderTest, LongestScriptLoadsWhole) {
  Load(ScriptOf(kMaxScriptLines));
  EXPECT_EQ(window.InputCount(), kMaxScriptLines);
  EXPECT_EQ(window.BreakLineText(), "32767");
}

TEST_F(ScriptLoaderTest, TooLongScriptKeepsTheFirstLinesAndFails) {
  loader.PrepareLoad(window);
  const auto path = folder.Write("long.txt", ScriptOf(kMaxScriptLines) + "FF\r\n11\r\n");
  try {
    loader.LoadScriptFile(path, window);
    ADD_FAILURE() << "a script of 32,769 lines loaded";
  } catch (const core::Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find("too long"), std::string::npos) << fault.what();
    EXPECT_NE(std::string(fault.what()).find("32,767"), std::string::npos) << fault.what();
  }
  EXPECT_EQ(window.InputCount(), kMaxScriptLines);
  EXPECT_EQ(window.input().back(), "00");
  EXPECT_EQ(loader.LineCounter(), kMaxScriptLines);
}

}  // namespace
}  // namespace koriban::script
