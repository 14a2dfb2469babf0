#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>

#include "port/trace_writer.h"

namespace koriban::port {

// The trace as a Value Change Dump, for GTKWave and PulseView: one time step
// (1 us, about what an access takes on a real port) per register access, and
// one-bit wires only, as PulseView reads no vectors:
//   sdata, sclk, cs_n, reset_n  the four lines as the chip sees them, i.e.
//                               as the board's latch took them at the last
//                               rising strobe (floating high when the port's
//                               lines were inputs)
//   strobe, read_enable, data_dir  control bits 0, 3 and 5 as written
//                               (data_dir 1: the port's lines are inputs)
//   busy, chip_sdata            bits 1 and 0 of the last data read made with
//                               the lines in and read enable set
// Time 0 gives every wire, assuming the idle board of power-up: control 0,
// latch 0x0C (deselected, out of reset), chip_sdata idle high, not busy.
// Messages are not in the dump (sigrok's reader stops at a comment after the
// header); the text trace has them.
class VcdTraceWriter : public TraceWriter {
 public:
  explicit VcdTraceWriter(std::ostream& out);
  explicit VcdTraceWriter(std::unique_ptr<std::ostream> owned);
  ~VcdTraceWriter() override;
  VcdTraceWriter(const VcdTraceWriter&) = delete;
  VcdTraceWriter& operator=(const VcdTraceWriter&) = delete;

  void Access(bool write, std::uint16_t address, std::int16_t value) override;
  void Message(std::string_view title, std::string_view text) override;

  static constexpr std::size_t kWireCount = 9;

 private:
  void Header();
  std::array<bool, kWireCount> Wires() const;

  std::unique_ptr<std::ostream> owned_;
  std::ostream& out_;
  unsigned long long time_ = 0;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0;
  std::uint8_t lines_ = 0x0C;
  bool busy_ = false;
  bool chip_sdata_ = true;
  std::array<bool, kWireCount> shown_{};
};

}  // namespace koriban::port
