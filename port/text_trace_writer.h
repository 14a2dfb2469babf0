#pragma once

#include <memory>
#include <ostream>

#include "port/trace_writer.h"

namespace koriban::port {

// The plain trace, one line a record:
//   out 0x378 0x0C
//   in 0x37A 0x00
//   message NG: TEXT
// Addresses as 0x and (at least) three upper-case hex digits, values as 0x
// and two; each line break in a message (CR LF, LF or CR) is written as the
// two characters \n, and any other control character as its escape (\t,
// \x1B), so that a record is always one line.
class TextTraceWriter : public TraceWriter {
 public:
  explicit TextTraceWriter(std::ostream& out) : out_(out) {}
  explicit TextTraceWriter(std::unique_ptr<std::ostream> owned) : owned_(std::move(owned)), out_(*owned_) {}

  void Access(bool write, std::uint16_t address, std::int16_t value) override;
  void Message(std::string_view title, std::string_view text) override;

 private:
  std::unique_ptr<std::ostream> owned_;
  std::ostream& out_;
};

}  // namespace koriban::port
