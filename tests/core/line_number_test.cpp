/*
 * Pins how the text of a line field becomes a zero-based index. Parsing gives a double, which is
 * then lowered by one and rounded into a 16-bit index. One set of calls reports failure as an
 * empty optional, the other by throwing a Fault.
 */
#include "core/line_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/fault.h"

namespace koriban::core {
namespace {

struct NumberCase {
  const char* text;
  std::optional<double> value;
};

TEST(ParseLineNumber, AcceptsDecimalsWithSignFractionAndBlanks) {
  // The last entry is a full-width digit, refused although it looks like a 4.
  const NumberCase cases[] = {
      {"5", 5},        {"  12 ", 12},  {"+3", 3},      {"-2", -2},     {".5", 0.5},
      {"1.5", 1.5},    {"5.", 5},      {"-.25", -0.25}, {"\t7\t", 7},  {"007", 7},
      {"", {}},        {" ", {}},      {"abc", {}},    {"1e3", {}},    {"0x10", {}},
      {"1,5", {}},     {"+", {}},      {"-", {}},      {".", {}},      {"1 2", {}},
      {"inf", {}},     {"nan", {}},    {"--1", {}},    {"1.2.3", {}},  {"４", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLineNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// Beyond what a double holds: a huge number is an overflow, a tiny one is
// line 0, not an overflow.
TEST(ParseLineNumber, NumbersOfHundredsOfDigits) {
  const std::string zeros(400, '0');
  EXPECT_EQ(ParseLineNumber("0." + zeros + "1"), 0.0);
  EXPECT_EQ(ParseLineNumber(" -." + zeros + "7 "), 0.0);
  EXPECT_EQ(LineIndexOfText("0." + zeros + "1"), -1);
  EXPECT_EQ(LineIndexOrThrow(ReadLineNumber("." + zeros + "9")), -1);
  EXPECT_EQ(ParseLineNumber(zeros + "2.5"), 2.5);
  EXPECT_EQ(ParseLineNumber("1" + zeros), HUGE_VAL);
  // Leading zeros add nothing, but a 3 followed by 400 digits is past the largest double, about
  // 1.8e308.
  EXPECT_EQ(ParseLineNumber("-" + zeros + "3" + zeros + ".5"), -HUGE_VAL);
  EXPECT_EQ(LineIndexOfText("1" + zeros), std::nullopt);
}

// 2.5 gives 1.5, which rounds to 2, while 1.5 gives 0.5, which rounds to 0. The range applies
// after rounding: 32768.4 gives 32767.4 and still fits, but 32768.5 gives 32767.5, which rounds to
// 32768 and does not.
TEST(LineIndex, RoundsHalfToEvenAfterSubtractingOne) {
  struct Case {
    double v;
    std::optional<std::int16_t> index;
  } cases[] = {
      {1, 0},           {1.5, 0},        {2.5, 2},       {3.5, 2},      {0.4, -1},
      {0, -1},          {-32767, -32768}, {-32767.5, -32768}, {-32768, {}},
      {32768, 32767},   {32768.4, 32767}, {32768.5, {}},  {32769, {}},   {1e300, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LineIndex(c.v), c.index) << c.v;
}

TEST(LineIndex, ThrowingFormsCarryTheirDescriptions) {
  try {
    ReadLineNumber("x");
    // Reached only if nothing was thrown; it leaves the test at once.
    FAIL();
  } catch (const Fault& f) {
    EXPECT_STREQ(f.what(), "Type mismatch");
  }
  try {
    LineIndexOrThrow(40000);
    FAIL();
  } catch (const Fault& f) {
    EXPECT_STREQ(f.what(), "Overflow");
  }
  EXPECT_EQ(LineIndexOfText(" 9 "), 8);
  EXPECT_EQ(LineIndexOfText("nine"), std::nullopt);
}

}  // namespace
}  // namespace koriban::core
