#pragma once

#include <stdexcept>
#include <string>

namespace koriban::core {

// A failure inside a transfer, a file read or the table read. The text is the
// description the error report shows.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& description) : std::runtime_error(description) {}
};

}  // namespace koriban::core
