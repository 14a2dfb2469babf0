#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace koriban::core {

// Line numbers are typed as decimal text and name the item at index v - 1,
// rounded half to even, held in a signed 16-bit integer. Every place that
// turns a line-field text into an index goes through here.

inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kOverflow = "Overflow";

// The number in text, or nothing when the text holds none. Accepted: optional
// blanks, an optional sign, digits with an optional fraction or a fraction
// alone (".5"), optional blanks; always read with a "." separator, whatever
// the user's locale says.
std::optional<double> ParseLineNumber(std::string_view text);

// Nearest integer, a tie going to the even one.
double RoundHalfEven(double v);

// The rounded value as a signed 16-bit integer; nothing when out of range.
std::optional<std::int16_t> ToInt16(double v);

// The item index that line number v names (v - 1, rounded); nothing when the
// index does not fit a signed 16-bit integer.
std::optional<std::int16_t> LineIndex(double v);

// The same as the two above, raising core::Fault with "Type mismatch" or
// "Overflow" instead: for the runner, whose error trap reports them.
double ReadLineNumber(std::string_view text);
std::int16_t LineIndexOrThrow(double v);

// The same for a whole line number, which needs no rounding: the runner's
// counter when the start line is whole.
[[noreturn]] void ThrowOverflow();
inline std::int16_t LineIndexOrThrow(int line) {
  const int index = line - 1;
  if (index < -32768 || index > 32767) ThrowOverflow();
  return static_cast<std::int16_t>(index);
}

// Index for a line-field text; nothing when it is no number or out of range.
std::optional<std::int16_t> LineIndexOfText(std::string_view text);

}  // namespace koriban::core
