/*
 * Pins how typed hex text becomes a byte and back, and which messages the operator gets on the
 * way. A bad digit is reported and counts as 0 rather than ending the conversion, so both the
 * value and the recorded messages are checked.
 */
#include "link/hex_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/recording_operator.h"

namespace koriban::link {
namespace {

using core::Icon;
using core::RecordingOperator;

// Text of up to two characters is judged digit by digit: "1g" gives 1 * 16 + 0 = 16 with one
// report, "xz" gives two. Three characters give the other message alone, whatever they are. Length
// counts characters, not bytes, or the three-byte full-width digit would be refused like "100".
TEST(HexToByte, ValuesAndMessagesInOrder) {
  const std::string e(kInputError);
  const std::string p(kPleaseInput);
  struct Case {
    std::string text;
    int value;
    std::vector<std::string> messages;
  } cases[] = {
      {"7", 7, {}},      {"0A", 10, {}},    {"a0", 160, {}},   {"Ff", 255, {}},
      {"00", 0, {}},     {"", 0, {e}},      {" ", 0, {e}},     {"g1", 1, {e}},
      {"1g", 16, {e}},   {" 5", 5, {e}},    {"xz", 0, {e, e}}, {"100", 0, {p}},
      {"xyz", 0, {p}},   {"+5", 5, {e}},    {"\xEF\xBC\x91", 0, {e}},  // full-width "1"
      {"あ5", 5, {e}},  // two characters, one of them of three bytes
      {"5 ", 80, {e}},
  };
  for (const auto& c : cases) {
    RecordingOperator op;
    EXPECT_EQ(HexToByte(c.text, op), c.value) << '"' << c.text << '"';
    EXPECT_EQ(op.Texts(), c.messages) << '"' << c.text << '"';
  }
}

TEST(HexToByte, TheTwoMessagesDifferInTitleAndIcon) {
  RecordingOperator op;
  HexToByte("123", op);
  HexToByte("G", op);
  ASSERT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(op.messages[0], (RecordingOperator::Message{"Please Input 00-FF", "Error", Icon::kNone}));
  EXPECT_EQ(op.messages[1], (RecordingOperator::Message{"Input Error!!", "KORIBAN10", Icon::kError}));
}

TEST(HexDigitValue, OnlyASingleDigitCounts) {
  RecordingOperator op;
  EXPECT_EQ(HexDigitValue("f", op), 15);
  EXPECT_EQ(HexDigitValue("9", op), 9);
  EXPECT_TRUE(op.messages.empty());
  // Two valid digits are still no single digit: one report, value 0.
  EXPECT_EQ(HexDigitValue("12", op), 0);
  EXPECT_EQ(op.messages.size(), 1u);
}

TEST(PadHex2, WidensOneCharacterOnly) {
  // Only the length matters, so a blank is widened too.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"5", "05"}, {"A", "0A"}, {" ", "0 "}, {"FF", "FF"}, {"123", "123"}, {"あ", "0あ"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PadHex2(in), out) << '"' << in << '"';
}

TEST(ByteToHex2, TwoUpperCaseDigits) {
  EXPECT_EQ(ByteToHex2(0x00), "00");
  EXPECT_EQ(ByteToHex2(0x0A), "0A");
  EXPECT_EQ(ByteToHex2(0x81), "81");
  EXPECT_EQ(ByteToHex2(0xFF), "FF");
}

}  // namespace
}  // namespace koriban::link
