#include "core/console_operator.h"

#include <string>

#include "core/error_report.h"
#include "core/printable_name.h"

namespace koriban::core {

void ConsoleOperator::Show(std::string_view text, std::string_view title, Icon icon) {
  if (title == kErrorReportTitle && icon == Icon::kError) error_report_shown_ = true;
  // Messages written for a message box break their lines with CR LF; a
  // terminal wants a plain line feed. Any other control character (in a
  // device name, say) is escaped, so that it cannot drive the terminal.
  std::string line;
  line.reserve(text.size());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (end < text.size() && piece.ends_with('\r')) piece.remove_suffix(1);
    line += EscapeControls(piece);
    if (end < text.size()) line += '\n';
    start = end + 1;
  }
  out_ << EscapeControls(title) << ": " << line << '\n';
  out_.flush();
}

}  // namespace koriban::core
