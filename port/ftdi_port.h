#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "port/ftdi_driver.h"
#include "port/ftdi_selector.h"
#include "port/port.h"

namespace koriban::port {

// The parallel port's two registers on an FTDI FT232H or FT2232H (interface
// A) in MPSSE mode, wired to the board's 25-pin connector: data lines D0-D7
// on ADBUS0-7; nStrobe, nAutoFd, nInit and nSelectIn (control bits 0 to 3)
// on ACBUS0-3. The pins take exactly the levels a PC port gives them for the
// same register writes: control bits 0, 1 and 3 are inverted on their pins
// and bit 2 is not, and bit 5 turns ADBUS to input and back, at the write
// that changes it. A control read answers from the last value written.
//
// On USB every exchange with the chip costs at least a microframe, so writes
// are queued as MPSSE "set data bits" commands, and only a data read goes to
// the chip and back: the queue, then "read data bits" and "send immediate",
// and the one byte the chip answers. The queue is also sent when the board
// latches the chip deselected or in reset after it was not (the end of a
// send, a receive or either half of a reset pulse): the chip then has
// everything it was meant to get, though no read follows.
//
// The constructor finds and opens the device, resets and purges it, sets the
// latency timer low, enters MPSSE mode and checks that the chip answers a
// bad command as an MPSSE engine does; any failure raises core::Fault saying
// what to do. A failure on the way (the device unplugged) raises core::Fault
// and closes the device; the next access opens it again.
class FtdiPort : public Port {
 public:
  // The USB traffic so far, for the benchmark and the tests.
  struct Traffic {
    std::uint64_t round_trips = 0;  // commands sent and an answer read back
    std::uint64_t writes = 0;       // commands sent with no answer to read back
    std::uint64_t bytes_sent = 0;
  };

  explicit FtdiPort(FtdiSelector selector = {},
                    std::shared_ptr<FtdiDriver> driver = SystemFtdiDriver(),
                    std::chrono::milliseconds answer_limit = std::chrono::milliseconds(250));
  ~FtdiPort() override;
  FtdiPort(const FtdiPort&) = delete;
  FtdiPort& operator=(const FtdiPort&) = delete;

  std::int16_t InpB(std::uint16_t address) override;
  void OutB(std::uint16_t address, std::uint8_t value) override;

  const Traffic& traffic() const { return traffic_; }
  // The device in use, or last in use.
  const FtdiDevice& device() const { return device_; }

 private:
  void Open();
  void OpenIfClosed();
  void Close();
  void SetLow(std::uint8_t value, std::uint8_t direction);
  void SetHigh(std::uint8_t value);
  // Sends the queue; answer_follows: a read of the chip's answer comes next.
  void Flush(bool answer_follows);
  // False when the chip sent nothing within the answer limit.
  bool Receive(std::uint8_t* bytes, int count);
  void Check(int result, const char* doing);
  [[noreturn]] void FailOpening(const std::string& description);
  [[noreturn]] void Lost(const std::string& what);

  FtdiSelector selector_;
  std::shared_ptr<FtdiDriver> driver_;
  std::chrono::milliseconds answer_limit_;
  FtdiDevice device_;
  bool open_ = false;
  Traffic traffic_;

  std::vector<std::uint8_t> queue_;
  // The registers as last written; 0 until then.
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0;
  // What the pins were last set to; nothing until the first write after
  // opening, when the pins are still inputs.
  std::optional<std::uint8_t> low_value_;
  std::optional<std::uint8_t> low_direction_;
  std::optional<std::uint8_t> high_value_;
  // What the board's latch took at the last strobe.
  std::optional<std::uint8_t> latched_;
};

}  // namespace koriban::port
