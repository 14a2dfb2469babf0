#pragma once

#include <new>
#include <string_view>

#include "core/fault.h"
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

// Runs step inside one error trap: a Fault or running out of memory shows
// the error report. Returns whether the step ran to its end.
template <typename Step>
bool Trapped(Operator& op, Step&& step) {
  try {
    step();
    return true;
  } catch (const Fault& fault) {
    ShowErrorReport(op, fault.what());
  } catch (const std::bad_alloc&) {
    ShowErrorReport(op, kOutOfMemory);
  }
  return false;
}

}  // namespace koriban::core
