/*
 * Shows a description under the title and icon by which ConsoleOperator recognises error reports.
 */
#include "core/error_report.h"

namespace koriban::core {

void ShowErrorReport(Operator& op, std::string_view description) {
  op.Show(description, kErrorReportTitle, Icon::kError);
}

}  // namespace koriban::core
