/*
 * Checks the in-memory window's input list, selection and previews, and the UTF-8 helpers. Setting
 * a line field's text looks the line up in the input list and copies it to the preview, which then
 * stays as it is when the list changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/utf8.h"

namespace koriban::core {
namespace {

class PreviewRule : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* item : {"L1", "L2", "L3", "L4", "L5"}) window.AppendInput(item);
  }
  MemoryWindow window;
};

TEST_F(PreviewRule, ShowsTheLineAFieldNames) {
  // Text that gives no index, or index -1, keeps the old preview; other indexes outside the list
  // clear it. So 0 keeps "before", while 9 (index 8 of five items) and -2 (index -3) show nothing.
  struct Case {
    const char* text;
    const char* shown;  // after "before" was shown
  } cases[] = {
      {"3", "L3"},   {"9", ""},      {"", "before"}, {"0", "before"}, {"-2", ""},
      {"0.4", "before"}, {"0.6", "L1"}, {"2.5", "L3"}, {"1.5", "L1"}, {"abc", "before"},
      {"40000", "before"}, {" 5 ", "L5"},
  };
  for (const auto& c : cases) {
    // Previews a changed item, then puts L4 back, so each case starts with the full list and a
    // preview that matches no item.
    window.SetStartLineText("4");
    window.ReplaceInput(3, "before");
    window.SetStartLineText("4");
    window.ReplaceInput(3, "L4");
    ASSERT_EQ(window.start_data(), "before");
    window.SetStartLineText(c.text);
    EXPECT_EQ(window.start_data(), c.shown) << '"' << c.text << '"';
  }
}

TEST_F(PreviewRule, RunsAgainWhenTheSameTextIsSet) {
  window.SetBreakLineText("2");
  window.ReplaceInput(1, "XX");
  window.SetBreakLineText("2");
  EXPECT_EQ(window.break_data(), "XX");
}

TEST_F(PreviewRule, ReplaceAppendsAtTheEndOnlyAndKeepsTheSelection) {
  window.SelectInput(2);
  // With five items, index 5 is the append position; the list then has six, so 7 lies past the
  // end.
  EXPECT_TRUE(window.ReplaceInput(5, "L6"));
  EXPECT_FALSE(window.ReplaceInput(7, "L8"));
  EXPECT_FALSE(window.ReplaceInput(-1, "L0"));
  EXPECT_EQ(window.InputCount(), 6);
  EXPECT_EQ(window.InputSelected(), 2);
  EXPECT_EQ(window.InputItem(6), "");
  EXPECT_EQ(window.InputItem(-1), "");
}

TEST(MemoryWindow, SelectingANonexistentItemFails) {
  MemoryWindow window;
  EXPECT_THROW(window.SelectInput(0), Fault);
  // -1 means no selection, so it is accepted even on an empty list.
  window.SelectInput(-1);
  EXPECT_EQ(window.InputSelected(), -1);
}

TEST(Utf8, CountsCharactersNotBytes) {
  EXPECT_EQ(CharCount(""), 0u);
  EXPECT_EQ(CharCount("ab"), 2u);
  EXPECT_EQ(CharCount("あい"), 2u);
  EXPECT_EQ(FirstChars("あいう", 2), "あい");
  EXPECT_EQ(LastChar("aあ"), "あ");
  // A broken sequence counts byte by byte instead of failing.
  EXPECT_EQ(CharCount("\xE3\x81"), 2u);
  EXPECT_EQ(CharCount("\xFF"), 1u);
}

}  // namespace
}  // namespace koriban::core
