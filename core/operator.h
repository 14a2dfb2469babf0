#pragma once

#include <string_view>

namespace koriban::core {

// The title of every message box that carries no title of its own.
inline constexpr std::string_view kAppTitle = "KORIBAN10";

enum class Icon { kNone, kError, kInformation };

// Whoever sits in front of the tool. Every message of the program goes through
// here; Show returns once the operator has dismissed the message, so a message
// shown in the middle of a run pauses the run.
class Operator {
 public:
  virtual ~Operator() = default;
  virtual void Show(std::string_view text, std::string_view title, Icon icon) = 0;
};

}  // namespace koriban::core
