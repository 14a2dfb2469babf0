#pragma once

#include <QPointer>
#include <QWidget>
#include <string_view>

#include "core/operator.h"

namespace koriban::ui {

// The operator in front of the window: every message is a modal message box
// with an OK button, over whichever window of the program is in front.
class MessageBoxOperator : public core::Operator {
 public:
  void Show(std::string_view text, std::string_view title, core::Icon icon) override;

  // The window a message stands over when none of the program's windows is
  // active yet, as right after the main window first appears.
  void SetFallbackParent(QWidget* parent) { fallback_parent_ = parent; }

 private:
  QPointer<QWidget> fallback_parent_;
};

}  // namespace koriban::ui
