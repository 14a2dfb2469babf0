// The line-number rule on any text: ParseLineNumber, the rounded index and
// the data preview must agree with each other and with the C library's own
// reading of the same number, and nothing may crash.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/fault.h"
#include "core/line_number.h"
#include "core/memory_window.h"
#include "core/preview_rule.h"
#include "fuzz_check.h"

namespace {

using namespace koriban;

constexpr int kItems = 5;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

const core::MemoryWindow& Window() {
  static const core::MemoryWindow window = [] {
    core::MemoryWindow w;
    for (int i = 1; i <= kItems; ++i) w.AppendInput("0" + std::to_string(i));
    return w;
  }();
  return window;
}

void CheckIndex(double v) {
  const auto index = core::LineIndex(v);
  KORIBAN10_FUZZ_CHECK(index == core::ToInt16(v - 1.0));
  const double rounded = core::RoundHalfEven(v - 1.0);
  if (index) {
    // The nearest integer to v - 1, a tie going to the even one.
    KORIBAN10_FUZZ_CHECK(static_cast<double>(*index) == rounded);
    KORIBAN10_FUZZ_CHECK(std::fabs(rounded - (v - 1.0)) <= 0.5);
    if (std::fabs(rounded - (v - 1.0)) == 0.5) KORIBAN10_FUZZ_CHECK(*index % 2 == 0);
  } else {
    KORIBAN10_FUZZ_CHECK(!(rounded >= -32768.0 && rounded <= 32767.0));
  }
  bool overflow = false;
  try {
    KORIBAN10_FUZZ_CHECK(core::LineIndexOrThrow(v) == index);
  } catch (const core::Fault& fault) {
    overflow = true;
    KORIBAN10_FUZZ_CHECK(fault.what() == core::kOverflow);
  }
  KORIBAN10_FUZZ_CHECK(overflow == !index.has_value());
}

void CheckText(std::string_view text) {
  const std::optional<double> v = core::ParseLineNumber(text);

  bool mismatch = false;
  try {
    KORIBAN10_FUZZ_CHECK(core::ReadLineNumber(text) == v);
  } catch (const core::Fault& fault) {
    mismatch = true;
    KORIBAN10_FUZZ_CHECK(fault.what() == core::kTypeMismatch);
  }
  KORIBAN10_FUZZ_CHECK(mismatch == !v.has_value());

  const std::string_view body = Trimmed(text);
  if (AllDigits(body)) KORIBAN10_FUZZ_CHECK(v.has_value());
  if (v) {
    KORIBAN10_FUZZ_CHECK(!std::isnan(*v));
    // Whatever it accepts, strtod reads whole and to the same double (the
    // fuzzer runs in the C locale, so strtod's separator is "." too).
    const std::string copy(body);
    char* end = nullptr;
    errno = 0;
    const double c_value = std::strtod(copy.c_str(), &end);
    KORIBAN10_FUZZ_CHECK(end == copy.c_str() + copy.size());
    KORIBAN10_FUZZ_CHECK(c_value == *v);
    CheckIndex(*v);
  }
  KORIBAN10_FUZZ_CHECK(core::LineIndexOfText(text) == (v ? core::LineIndex(*v) : std::nullopt));

  // The preview keeps what it shows for no number, a line that rounds to 0
  // or an index out of range; otherwise it shows the line, or the empty text
  // past the end of the list.
  const auto preview = core::PreviewFor(text, Window());
  const auto rounded = v ? core::ToInt16(*v) : std::nullopt;
  const auto index = v ? core::LineIndex(*v) : std::nullopt;
  const bool keeps = !v || !rounded || *rounded == 0 || !index;
  KORIBAN10_FUZZ_CHECK(preview.has_value() == !keeps);
  if (preview) {
    const bool on_a_line = *index >= 0 && *index < kItems;
    KORIBAN10_FUZZ_CHECK(*preview == (on_a_line ? "0" + std::to_string(*index + 1) : std::string()));
  }
}

// A run of one character may be written as three bytes: 0x01, a count n and
// the character, standing for 4 n copies of it. Numbers of hundreds of
// digits, at the ends of what a double holds, open no branch of their own in
// the code under test, so the fuzzer would hardly ever write one out byte by
// byte; this way one mutation of a count gets there.
std::string ExpandRuns(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x01' && i + 2 < text.size()) {
      out.append(4u * static_cast<unsigned char>(text[i + 1]), text[i + 2]);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Every text as it stands, and with its runs written out.
  CheckText(text);
  if (text.find('\x01') != std::string_view::npos) CheckText(ExpandRuns(text));
  return 0;
}
