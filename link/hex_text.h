#pragma once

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

// One or two hex digits as a byte. Never fails: a bad text is reported and
// the digits that were good still count.
std::uint8_t HexToByte(std::string_view text, core::Operator& op);

// A one-character text with a "0" in front; every other text unchanged.
std::string PadHex2(std::string_view text);

// A byte as two upper-case hex digits, as the received list shows it.
std::string ByteToHex2(std::uint8_t value);

}  // namespace koriban::link
