#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/operator.h"
#include "core/window_ops.h"
#include "port/port.h"

namespace koriban::link {

inline constexpr std::string_view kChipStayedBusy =
    "The chip stayed busy for more than one second; the transfer was abandoned.";
inline constexpr std::string_view kControlOutOfRange =
    "The control register read a value outside 0 to 255; the transfer was abandoned.";

// The byte-wide serial link to the chip, built bit by bit on the parallel
// port's data and control registers. Every register access is in a fixed
// order with no delay of its own; the speed of the lines is the speed of the
// port. Transfers report their own faults and always return.
class ChipLink {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ChipLink(port::Port& port, core::Operator& op, core::WindowOps& window);

  // Clocks one byte out to the chip, most significant bit first.
  void SendByte(std::uint8_t value);
  // Clocks one byte in and appends it to the received list as two hex digits.
  void ReceiveByte();
  // Pulses the chip's reset line; the chip stays deselected.
  void ResetChip();

  // How long the busy flag may stay set before a transfer gives up, and the
  // clock that measures it; tests shorten both.
  void SetBusyLimit(std::chrono::steady_clock::duration limit) { busy_limit_ = limit; }
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:

  port::Port& port_;
  core::Operator& op_;
  core::WindowOps& window_;
  std::chrono::steady_clock::duration busy_limit_ = std::chrono::seconds(1);
  Clock clock_ = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace koriban::link
