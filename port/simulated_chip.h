#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "port/port.h"

namespace koriban::port {

// What the simulated chip keeps, changed by the commands it takes.
struct ChipState {
  bool playing = false;
  bool paused = false;
  bool powered_down = false;
  std::uint8_t volume = 0;     // the argument of the last volume command
  std::uint8_t speed = 0x30;   // the argument of the last cue or rewind command
  std::uint8_t phrase = 0;     // the argument of the last replay command
  bool operator==(const ChipState&) const = default;
};

// A model of the board and the chip behind the port, so that scripts can be
// tried without hardware and a link that drives the lines wrongly shows up
// wrong here. It is a simulation of what the link relies on, not of the real
// chip's data sheet.
//
// The board: the data register reaches the chip only through a latch that
// takes it at each rising edge of the strobe (control bit 0); the lines it
// holds are bit 0 serial data to the chip, bit 1 serial clock, bit 2 chip
// select (active low), bit 3 chip reset (active low). The latch holds 0x0C
// (deselected, reset inactive) at start.
//
// Reading the data register:
// - with control bit 5 (lines in) and bit 3 (read enable) set: the chip
//   drives bit 0 (its serial data) and bit 1 (busy); the other lines float
//   high, so it reads 0xFC | busy << 1 | data;
// - with bit 5 set and bit 3 clear: nothing drives the lines: 0xFF;
// - with bit 5 clear: the port reads back its own output, the data register.
// The control register reads what was last written (0 at start).
//
// The chip: while selected and out of reset, it takes a bit at each rising
// edge of the serial clock, most significant bit first, eight bits a byte,
// whatever it sends meanwhile. A status command queues an answer; the next
// byte clocked then shows the answer on the chip's data line, the next bit
// from each rising edge on, so the reads that follow clock it out most
// significant bit first. With no answer to show, the data line reads 1, so a
// read the chip has no answer for gives 0xFF. As the link holds the serial
// data low while it reads, every read also hands the chip a 0x00, which it
// takes as a byte: an unknown command it ignores, or the argument of a
// two-byte command that waits for one. Deselecting ends a byte: the bits of
// a partial byte are dropped, and an answer cut short is lost. Reset active
// clears the chip's state, any partial byte, queued answer and waiting
// command. After each byte it takes it reports busy for kBusyPolls data
// reads, and takes no clock edges meanwhile.
class SimulatedChip : public Port {
 public:
  static constexpr int kBusyPolls = 3;
  static constexpr std::uint8_t kNoAnswer = 0xFF;

  // Commands; the last three take the next byte as their argument.
  static constexpr std::uint8_t kStop = 0x40;
  static constexpr std::uint8_t kPause = 0x41;
  static constexpr std::uint8_t kSelfPowerDown = 0x80;
  static constexpr std::uint8_t kNonSelfPowerDown = 0x88;
  static constexpr std::uint8_t kStatus = 0xFF;
  static constexpr std::uint8_t kVolume = 0x28;
  static constexpr std::uint8_t kCueRewind = 0x23;
  static constexpr std::uint8_t kReplayPhrase = 0x24;

  // Status byte bits.
  static constexpr std::uint8_t kStatusPlaying = 0x01;
  static constexpr std::uint8_t kStatusPaused = 0x02;
  static constexpr std::uint8_t kStatusPoweredDown = 0x04;
  static constexpr std::uint8_t kStatusRewind = 0x08;  // bit 3 of the speed
  static constexpr int kStatusVolumeShift = 4;         // bits 4-6: volume & 7; bit 7 is 0

  std::int16_t InpB(std::uint16_t address) override;
  void OutB(std::uint16_t address, std::uint8_t value) override;

  const ChipState& state() const { return state_; }
  // The answer to a status command for the present state.
  std::uint8_t StatusByte() const;
  // The lines as the chip sees them through the latch.
  std::uint8_t lines() const { return lines_; }
  // The bytes the chip took, in order, commands and arguments alike; kept
  // across resets, as a record for whoever looks on. Only the latest
  // kBytesKept to 2 * kBytesKept are kept, so that a window left running
  // on the simulated chip does not grow without end.
  static constexpr std::size_t kBytesKept = 4096;
  const std::vector<std::uint8_t>& bytes_taken() const { return bytes_taken_; }
  // Every byte taken since the chip was made.
  std::uint64_t bytes_taken_count() const { return bytes_taken_count_; }
  // How many data reads have shown busy so far.
  int busy_reads() const { return busy_reads_; }

 private:
  void Latch(std::uint8_t lines);
  void Reset();
  void EndByte();
  void RisingClock();
  void TakeByte(std::uint8_t byte);
  bool DataLine() const;

  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0;
  std::uint8_t lines_ = 0x0C;

  ChipState state_;
  unsigned shift_ = 0;
  int bits_ = 0;  // of the byte under way; stays 8 after a byte until the next edge
  std::optional<std::uint8_t> answer_;  // queued for the next byte
  std::optional<std::uint8_t> shown_;   // being clocked out with this byte
  std::uint8_t pending_ = 0;  // a command waiting for its argument; 0 for none
  int busy_ = 0;

  std::vector<std::uint8_t> bytes_taken_;
  std::uint64_t bytes_taken_count_ = 0;
  int busy_reads_ = 0;
};

}  // namespace koriban::port
