#pragma once

#include <string_view>

#include "core/operator.h"

namespace koriban::core {

inline constexpr std::string_view kErrorReportTitle = "NG";

// The error report: the fault's description, titled "NG", with the error icon.
void ShowErrorReport(Operator& op, std::string_view description);

}  // namespace koriban::core
