#include "core/preview_rule.h"

#include "core/line_number.h"

namespace koriban::core {

std::optional<std::string> PreviewFor(std::string_view line_text, const WindowOps& window) {
  if (line_text.empty()) return std::nullopt;
  const auto v = ParseLineNumber(line_text);
  if (!v) return std::nullopt;
  // The line number itself is rounded for the test against 0, the index
  // (v - 1) is rounded on its own: 2.5 is no 0, and names index 2.
  const auto rounded = ToInt16(*v);
  if (!rounded || *rounded == 0) return std::nullopt;
  const auto index = LineIndex(*v);
  if (!index) return std::nullopt;
  return window.InputItem(*index);
}

}  // namespace koriban::core
