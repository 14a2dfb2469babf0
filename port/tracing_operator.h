#pragma once

#include "core/operator.h"
#include "port/trace_writer.h"

namespace koriban::port {

// Puts every message into the trace before passing it on to the operator, so
// the trace shows it among the accesses where it came up, even while the
// operator still has it in front of them.
class TracingOperator : public core::Operator {
 public:
  TracingOperator(core::Operator& inner, TraceWriter& writer) : inner_(inner), writer_(writer) {}

  void Show(std::string_view text, std::string_view title, core::Icon icon) override;

 private:
  core::Operator& inner_;
  TraceWriter& writer_;
};

}  // namespace koriban::port
