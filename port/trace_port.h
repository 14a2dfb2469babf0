#pragma once

#include "port/port.h"
#include "port/trace_writer.h"

namespace koriban::port {

// Wraps any port and records each access to the trace once it has been made,
// with the value read for a read. An access that fails (the inner port
// raises) is not recorded and the fault goes on to the caller: the trace
// shows what reached the port, and the error report that follows shows why
// the rest did not.
class TracePort : public Port {
 public:
  TracePort(Port& inner, TraceWriter& writer) : inner_(inner), writer_(writer) {}

  std::int16_t InpB(std::uint16_t address) override;
  void OutB(std::uint16_t address, std::uint8_t value) override;
  // Passed on and not recorded: it is no register access.
  void BeginTransfer() override { inner_.BeginTransfer(); }

 private:
  Port& inner_;
  TraceWriter& writer_;
};

}  // namespace koriban::port
