#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/operator.h"

namespace koriban::core {

// An operator that dismisses every message at once and keeps what it saw.
// Tests read it; nothing in the program depends on it.
class RecordingOperator : public Operator {
 public:
  struct Message {
    std::string text;
    std::string title;
    Icon icon;
    bool operator==(const Message&) const = default;
  };

  void Show(std::string_view text, std::string_view title, Icon icon) override {
    messages.push_back({std::string(text), std::string(title), icon});
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
  }

  std::vector<Message> messages;
};

}  // namespace koriban::core
