/*
 * Turns hex text into bytes and back, reporting bad input through the operator and carrying on
 * with 0 in its place.
 */
#include "link/hex_text.h"

#include "core/utf8.h"

namespace koriban::link {

std::uint8_t HexDigitValue(std::string_view text, core::Operator& op) {
  if (text.size() == 1) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    const int value = detail::kHexDigit[static_cast<unsigned char>(text[0])];
    if (value >= 0) return static_cast<std::uint8_t>(value);
  }
  op.Show(kInputError, core::kAppTitle, core::Icon::kError);
  return 0;
}

std::uint8_t HexToByteChecked(std::string_view text, core::Operator& op) {
  const std::size_t n = core::CharCount(text);
  if (n > 2) {
    op.Show(kPleaseInput, kPleaseInputTitle, core::Icon::kNone);
    return 0;
  }
  unsigned high = 0;
  // Each digit is judged alone: "1G" reports once and gives 16, "GG" reports twice and gives 0.
  if (n == 2) high = 16u * HexDigitValue(core::FirstChars(text, 1), op);
  const unsigned low = HexDigitValue(core::LastChar(text), op);
  return static_cast<std::uint8_t>(high + low);
}

std::string PadHex2(std::string_view text) {
  std::string out;
  if (core::CharCount(text) == 1) out += '0';
  out += text;
  return out;
}

std::string ByteToHex2(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The byte's hex text without leading zeros, widened as the list wants it.
  std::string text;
  // Below 16 the high digit is skipped: 10 gives "A", which PadHex2 widens to "0A".
  if (value >= 16) text += kDigits[value >> 4];
  text += kDigits[value & 0x0F];
  return PadHex2(text);
}

}  // namespace koriban::link
