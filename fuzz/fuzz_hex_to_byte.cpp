// HexToByte and PadHex2 on any text: the value and the messages must follow
// from the text's characters alone, and nothing may crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/recording_operator.h"
#include "core/utf8.h"
#include "fuzz_check.h"
#include "link/hex_text.h"

namespace {

using namespace koriban;

// The value of a text that is exactly one hex digit, or -1: worked out here
// on its own, not with the project's helpers.
int DigitValue(std::string_view c) {
  if (c.size() != 1) return -1;
  const std::string_view digits = "0123456789ABCDEF";
  const std::string_view lower = "0123456789abcdef";
  if (const auto at = digits.find(c[0]); at != std::string_view::npos) return static_cast<int>(at);
  if (const auto at = lower.find(c[0]); at != std::string_view::npos) return static_cast<int>(at);
  return -1;
}

bool IsInputError(const core::RecordingOperator::Message& m) {
  return m.text == link::kInputError && m.title == core::kAppTitle && m.icon == core::Icon::kError;
}

void CheckHexToByte(std::string_view text) {
  core::RecordingOperator op;
  const std::uint8_t value = link::HexToByte(text, op);
  const std::size_t n = core::CharCount(text);

  if (n > 2) {
    // No digit of a long text is looked at.
    KORIBAN10_FUZZ_CHECK(value == 0);
    KORIBAN10_FUZZ_CHECK(op.messages.size() == 1);
    KORIBAN10_FUZZ_CHECK(op.messages[0].text == link::kPleaseInput);
    KORIBAN10_FUZZ_CHECK(op.messages[0].title == link::kPleaseInputTitle);
    KORIBAN10_FUZZ_CHECK(op.messages[0].icon == core::Icon::kNone);
    return;
  }

  // One or two characters (or none): the high digit, when there are two,
  // then the low one; each bad one is one "Input Error!!" and counts 0.
  std::string_view high_char;
  std::string_view low_char = text;
  if (n == 2) {
    high_char = core::FirstChars(text, 1);
    low_char = text.substr(high_char.size());
  }
  const int high = n == 2 ? DigitValue(high_char) : 0;
  const int low = DigitValue(low_char);
  const std::size_t bad = (high < 0 ? 1u : 0u) + (low < 0 ? 1u : 0u);
  const int expected = (high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low);

  KORIBAN10_FUZZ_CHECK(value == expected);
  KORIBAN10_FUZZ_CHECK(op.messages.size() == bad);
  for (const auto& m : op.messages) KORIBAN10_FUZZ_CHECK(IsInputError(m));
  if (bad == 0) {
    // A valid text of one or two digits: its value, and the list's form of
    // it reads back the same without a word.
    const std::string hex2 = link::ByteToHex2(value);
    KORIBAN10_FUZZ_CHECK(hex2.size() == 2);
    core::RecordingOperator again;
    KORIBAN10_FUZZ_CHECK(link::HexToByte(hex2, again) == value);
    KORIBAN10_FUZZ_CHECK(again.messages.empty());
  }
}

void CheckPadHex2(std::string_view text) {
  const std::string padded = link::PadHex2(text);
  if (core::CharCount(text) == 1) {
    KORIBAN10_FUZZ_CHECK(padded.size() == text.size() + 1);
    KORIBAN10_FUZZ_CHECK(padded[0] == '0');
    KORIBAN10_FUZZ_CHECK(std::string_view(padded).substr(1) == text);
    KORIBAN10_FUZZ_CHECK(core::CharCount(padded) == 2);
    // Padding a digit does not change its value.
    core::RecordingOperator a;
    core::RecordingOperator b;
    KORIBAN10_FUZZ_CHECK(link::HexToByte(padded, a) == link::HexToByte(text, b));
  } else {
    KORIBAN10_FUZZ_CHECK(padded == text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckHexToByte(text);
  CheckPadHex2(text);
  return 0;
}
