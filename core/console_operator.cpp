#include "core/console_operator.h"

#include <string>

#include "core/error_report.h"

namespace koriban::core {

void ConsoleOperator::Show(std::string_view text, std::string_view title, Icon icon) {
  if (title == kErrorReportTitle && icon == Icon::kError) error_report_shown_ = true;
  // Messages written for a message box break their lines with CR LF; a
  // terminal wants a plain line feed.
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += text[i];
  }
  out_ << title << ": " << line << '\n';
  out_.flush();
}

}  // namespace koriban::core
