#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "port/ftdi_driver.h"
#include "port/port.h"

namespace koriban::testing {

// The MPSSE engine of an FT232H or FT2232H as FTDI's AN_108 describes it,
// with the board wired to its pins as the ftdi port's wiring table has it.
//
// The engine takes command bytes from the host and runs them in order:
// 0x80 / 0x82 VALUE DIRECTION set ADBUS / ACBUS (a direction bit 1 makes the
// pin an output driving its value bit); 0x81 / 0x83 answer one byte, the
// levels on the pins at that point; 0x87 sends what is waiting to the host
// at once. A code with bit 7 set that is no command is answered with 0xFA
// and the code. A command cut short by the end of a USB write waits for the
// rest of its bytes. Answers that no 0x87 pushes out wait for the latency
// timer: a read of the host that finds nothing else waits it out (counted in
// latency_waits) and then gets them. A read with nothing at all to give gets
// nothing (the chip's packet of status bytes only, which libftdi drops).
//
// Outside MPSSE mode (after power-up or a reset of the mode) the chip is a
// serial port: the bytes go out of its serial line, nothing is answered, and
// none of the pins is driven as a GPIO. Entering MPSSE mode leaves every pin
// an input. Pins that are inputs are pulled high inside the chip, unless the
// board drives them.
//
// The board sits behind a port's two registers (the simulated chip): the
// ADBUS levels are its data register, ACBUS0-3 its control bits 0 to 3
// through a PC port's inversions (bits 0, 1 and 3 inverted on their pins),
// and ADBUS as inputs is control bit 5, the lines turned. The board's data
// register is read only when a read command samples ADBUS inputs, so a busy
// poll counts exactly once per read, as on the PC port.
class FakeMpsse {
 public:
  static constexpr std::uint8_t kInvertedOnPins = 0x0B;

  explicit FakeMpsse(port::Port& board) : board_(board) { WireBoard(); }

  // Set up by the test: a chip without the engine (an FT232R, say) takes
  // the mode request and stays a serial port.
  bool has_mpsse = true;

  // What happened.
  bool mpsse() const { return mpsse_; }
  std::uint8_t latency = 16;  // the chip's default, in ms
  int latency_waits = 0;      // reads that had to wait out the latency timer
  int bad_commands = 0;
  std::uint8_t adbus_value = 0, adbus_direction = 0;
  std::uint8_t acbus_value = 0, acbus_direction = 0;

  // The levels on the pins as a meter would show them.
  std::uint8_t AdbusLevels() { return Levels(adbus_value, adbus_direction, BoardLines()); }
  std::uint8_t AcbusLevels() const { return Levels(acbus_value, acbus_direction, 0xFF); }

  void SetBitMode(std::uint8_t /*mask*/, std::uint8_t mode) {
    // The mask sets the pins only in the bit-bang modes; in MPSSE mode the
    // pins wait for the set-data-bits commands.
    const bool mpsse = mode == port::kBitModeMpsse && has_mpsse;
    if (mpsse == mpsse_) return;
    mpsse_ = mpsse;
    adbus_direction = acbus_direction = 0;
    partial_.clear();
    WireBoard();
  }

  void Purge() {
    partial_.clear();
    waiting_.clear();
    ready_.clear();
  }

  // From the host: one USB write.
  void Take(const std::uint8_t* bytes, int count) {
    if (!mpsse_) return;  // out of the serial line
    partial_.insert(partial_.end(), bytes, bytes + count);
    while (!partial_.empty()) {
      const std::uint8_t code = partial_.front();
      const std::size_t length = (code == 0x80 || code == 0x82) ? 3 : 1;
      if (partial_.size() < length) return;
      Run(code, length == 3 ? partial_[1] : 0, length == 3 ? partial_[2] : 0);
      partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(length));
    }
  }

  // To the host: one USB read, up to count bytes.
  int Give(std::uint8_t* bytes, int count) {
    if (ready_.empty() && !waiting_.empty()) {
      ++latency_waits;
      MoveWaitingToReady();
    }
    int n = 0;
    while (n < count && !ready_.empty()) {
      bytes[n++] = ready_.front();
      ready_.pop_front();
    }
    return n;
  }

 private:
  static std::uint8_t Levels(std::uint8_t value, std::uint8_t direction, std::uint8_t outside) {
    return static_cast<std::uint8_t>((value & direction) | (outside & ~direction));
  }

  void Answer(std::uint8_t byte) { waiting_.push_back(byte); }
  void MoveWaitingToReady() {
    ready_.insert(ready_.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
  }

  void Run(std::uint8_t code, std::uint8_t value, std::uint8_t direction) {
    switch (code) {
      case 0x80:
        adbus_value = value;
        adbus_direction = direction;
        WireBoard();
        return;
      case 0x82:
        acbus_value = value;
        acbus_direction = direction;
        WireBoard();
        return;
      case 0x81:
        Answer(AdbusLevels());
        return;
      case 0x83:
        Answer(AcbusLevels());
        return;
      case 0x87:
        MoveWaitingToReady();
        return;
    }
    if ((code & 0x80) == 0 || IsUnmodelledCommand(code)) {
      ADD_FAILURE() << "the fake MPSSE engine does not model command 0x" << std::hex << int{code};
      return;
    }
    ++bad_commands;
    Answer(0xFA);
    Answer(code);
  }

  // Real commands of the H chips that the ftdi port has no use for: clock
  // and loopback settings, waits on a pin, clocking without data.
  static bool IsUnmodelledCommand(std::uint8_t code) {
    return (code >= 0x84 && code <= 0x8F) || (code >= 0x90 && code <= 0x97) ||
           (code >= 0x9C && code <= 0x9E);
  }

  // What the board's lines show when ADBUS is read: the board's data
  // register, read only when some ADBUS pin is an input, as that read is
  // what the board answers (a busy poll on the simulated chip).
  std::uint8_t BoardLines() {
    if (adbus_direction == 0xFF) return 0xFF;
    return static_cast<std::uint8_t>(board_.InpB(port::kDataPort));
  }

  // The registers a PC port would need to show the board these levels.
  void WireBoard() {
    const std::uint8_t data = adbus_value;
    const std::uint8_t control = static_cast<std::uint8_t>(
        ((AcbusLevels() & 0x0F) ^ kInvertedOnPins) | (adbus_direction == 0x00 ? 0x20 : 0x00));
    if (!wired_ || data != board_data_) board_.OutB(port::kDataPort, data);
    if (!wired_ || control != board_control_) board_.OutB(port::kControlPort, control);
    board_data_ = data;
    board_control_ = control;
    wired_ = true;
  }

  port::Port& board_;
  bool mpsse_ = false;
  std::vector<std::uint8_t> partial_;
  std::deque<std::uint8_t> waiting_;
  std::deque<std::uint8_t> ready_;
  bool wired_ = false;
  std::uint8_t board_data_ = 0;
  std::uint8_t board_control_ = 0;
};

}  // namespace koriban::testing
