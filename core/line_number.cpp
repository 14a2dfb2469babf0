#include "core/line_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/fault.h"

namespace koriban::core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseLineNumber(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);

  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Check the shape by hand: from_chars alone would take exponents,
  // "inf" and "nan", which a line field should not.
  std::size_t i = 0;
  std::size_t int_digits = 0;
  while (i < body.size() && IsDigit(body[i])) ++i, ++int_digits;
  std::size_t frac_digits = 0;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++frac_digits;
  }
  if (i != body.size() || int_digits + frac_digits == 0) return std::nullopt;

  double value = 0;
  const auto result = std::from_chars(body.data(), body.data() + body.size(), value,
                                      std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Hundreds of digits: a number all the same, only not one a double holds.
    // With a whole part other than 0 it is too large, and the index check
    // turns it into an overflow; with none it is too small, closer to 0 than
    // the smallest double, and 0 is its nearest value.
    const std::string_view whole = body.substr(0, int_digits);
    value = whole.find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

double RoundHalfEven(double v) { return std::nearbyint(v); }

std::optional<std::int16_t> ToInt16(double v) {
  const double r = RoundHalfEven(v);
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::optional<std::int16_t> LineIndex(double v) { return ToInt16(v - 1.0); }

double ReadLineNumber(std::string_view text) {
  const auto v = ParseLineNumber(text);
  if (!v) throw Fault(std::string(kTypeMismatch));
  return *v;
}

void ThrowOverflow() { throw Fault(std::string(kOverflow)); }

std::int16_t LineIndexOrThrow(double v) {
  const auto index = LineIndex(v);
  if (!index) ThrowOverflow();
  return *index;
}

std::optional<std::int16_t> LineIndexOfText(std::string_view text) {
  const auto v = ParseLineNumber(text);
  if (!v) return std::nullopt;
  return LineIndex(*v);
}

}  // namespace koriban::core
