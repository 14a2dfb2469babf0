#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/operator.h"

namespace koriban::link {

inline constexpr std::string_view kInputError = "Input Error!!";
inline constexpr std::string_view kPleaseInput = "Please Input 00-FF";
inline constexpr std::string_view kPleaseInputTitle = "Error";

// A single hex digit's value. Anything else (empty, more than one character,
// any other character) is reported with "Input Error!!" and counts as 0.
std::uint8_t HexDigitValue(std::string_view text, core::Operator& op);

// HexToByte for every text but two good digits: reports what is wrong.
std::uint8_t HexToByteChecked(std::string_view text, core::Operator& op);

namespace detail {
// Each byte's value as an ASCII hex digit, or -1.
inline constexpr std::array<std::int8_t, 256> kHexDigit = [] {
  std::array<std::int8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(
        c >= '0' && c <= '9'   ? c - '0'
        : c >= 'A' && c <= 'F' ? c - 'A' + 10
        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : -1);
  }
  return table;
}();
}  // namespace detail

// One or two hex digits as a byte. Never fails: a bad text is reported and
// the digits that were good still count. Every script line the runner sends
// comes through here, so two good digits are read inline, without a branch
// on what kind of digit they are.
inline std::uint8_t HexToByte(std::string_view text, core::Operator& op) {
  if (text.size() == 2) {
    const int high = detail::kHexDigit[static_cast<unsigned char>(text[0])];
    const int low = detail::kHexDigit[static_cast<unsigned char>(text[1])];
    if ((high | low) >= 0) return static_cast<std::uint8_t>(high * 16 + low);
  }
  return HexToByteChecked(text, op);
}

// A one-character text with a "0" in front; every other text unchanged.
std::string PadHex2(std::string_view text);

// A byte as two upper-case hex digits, as the received list shows it.
std::string ByteToHex2(std::uint8_t value);

}  // namespace koriban::link
