#pragma once

#include <ostream>
#include <string_view>

#include "core/operator.h"

namespace koriban::core {

// The operator of the command line: each message becomes "TITLE: TEXT" on a
// stream (stderr), and the exit status later tells whether an error report
// was among them.
class ConsoleOperator : public Operator {
 public:
  explicit ConsoleOperator(std::ostream& out) : out_(out) {}

  void Show(std::string_view text, std::string_view title, Icon icon) override;

  bool error_report_shown() const { return error_report_shown_; }

 private:
  std::ostream& out_;
  bool error_report_shown_ = false;
};

}  // namespace koriban::core
