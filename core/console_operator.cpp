#include "core/console_operator.h"

#include "core/error_report.h"
#include "core/printable_name.h"

namespace koriban::core {

void ConsoleOperator::Show(std::string_view text, std::string_view title, Icon icon) {
  if (title == kErrorReportTitle && icon == Icon::kError) error_report_shown_ = true;
  // Messages written for a message box break their lines with CR LF; a
  // terminal wants a plain line feed. Any other control character (in a
  // device name, say) is escaped, so that it cannot drive the terminal.
  out_ << EscapeControls(title) << ": " << EscapeControlsKeepingLines(text) << '\n';
  out_.flush();
}

}  // namespace koriban::core
