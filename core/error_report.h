#pragma once

#include <string_view>

#include "core/operator.h"

namespace koriban::core {

inline constexpr std::string_view kErrorReportTitle = "NG";

// The error report: the fault's description, titled "NG", with the error icon.
void ShowErrorReport(Operator& op, std::string_view description);

// What the error report says when memory ran out inside a handler. Every
// error trap that catches a Fault also catches std::bad_alloc: the memory
// the failed step had taken is free again once the trap is reached, so the
// program can say so and go on.
inline constexpr std::string_view kOutOfMemory =
    "Out of memory: the operation was stopped. Close other programs, or use a smaller file.";

}  // namespace koriban::core
