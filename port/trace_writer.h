#pragma once

#include <cstdint>
#include <string_view>

namespace koriban::port {

// Where a trace goes: every register access as it happens, and every message
// shown to the operator at the point it is shown. Writers flush after each
// record, so a crash leaves the trace whole up to the last access made.
class TraceWriter {
 public:
  virtual ~TraceWriter() = default;
  // value: what was written, or what the read gave.
  virtual void Access(bool write, std::uint16_t address, std::int16_t value) = 0;
  virtual void Message(std::string_view title, std::string_view text) = 0;
};

}  // namespace koriban::port
