// The simulated chip driven by any register accesses decoded from the input:
// any address, any value, mixed with whole link transfers. Only core::Fault
// may come out of it (for an address with no register), every read gives a
// register value, and its state keeps to what its commands can make.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "fuzz_check.h"
#include "link/chip_link.h"
#include "port/port.h"
#include "port/simulated_chip.h"

namespace {

using namespace koriban;
using port::SimulatedChip;

// Reads the input one byte at a time; 0 once it runs out.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void CheckState(const SimulatedChip& chip) {
  const port::ChipState& s = chip.state();
  // No command leaves the chip paused without playing, or playing while
  // powered down.
  KORIBAN10_FUZZ_CHECK(!s.paused || s.playing);
  KORIBAN10_FUZZ_CHECK(!(s.playing && s.powered_down));
  KORIBAN10_FUZZ_CHECK((chip.StatusByte() & 0x80) == 0);
  KORIBAN10_FUZZ_CHECK(chip.busy_reads() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  SimulatedChip chip;
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(chip, op, window);

  // What the registers should read back, kept here from the writes.
  std::uint8_t data_register = 0;
  std::uint8_t control_register = 0;
  std::size_t transfers = 0;
  int busy_reads = 0;

  while (!in.empty()) {
    const std::uint8_t op_byte = in.Next();
    const bool write = (op_byte & 1) != 0;
    std::uint16_t address = 0;
    switch ((op_byte >> 1) & 7) {
      case 0:
      case 1:
        address = port::kDataPort;
        break;
      case 2:
      case 3:
        address = port::kControlPort;
        break;
      case 4: {
        // Any address at all.
        const std::uint8_t high = in.Next();
        address = static_cast<std::uint16_t>(high << 8 | in.Next());
        break;
      }
      case 5: {
        // A whole send, which the chip must take as one byte.
        const std::uint8_t value = in.Next();
        const std::uint64_t before = chip.bytes_taken_count();
        link.SendByte(value);
        ++transfers;
        KORIBAN10_FUZZ_CHECK(op.messages.empty());
        KORIBAN10_FUZZ_CHECK(chip.bytes_taken_count() == before + 1);
        KORIBAN10_FUZZ_CHECK(chip.bytes_taken().back() == value);
        KORIBAN10_FUZZ_CHECK((chip.lines() & 0x0F) == 0x0C);
        data_register = 12;
        control_register = chip.InpB(port::kControlPort) & 0xFF;
        continue;
      }
      case 6: {
        // A whole receive: one item, and the chip took the 0x00 it clocked.
        const std::uint64_t before = chip.bytes_taken_count();
        const int items = window.OutputCount();
        link.ReceiveByte();
        ++transfers;
        KORIBAN10_FUZZ_CHECK(op.messages.empty());
        KORIBAN10_FUZZ_CHECK(window.OutputCount() == items + 1);
        KORIBAN10_FUZZ_CHECK(window.output().back().size() == 2);
        KORIBAN10_FUZZ_CHECK(chip.bytes_taken_count() == before + 1);
        KORIBAN10_FUZZ_CHECK(chip.bytes_taken().back() == 0x00);
        KORIBAN10_FUZZ_CHECK((chip.lines() & 0x0F) == 0x0C);
        data_register = 12;
        control_register = chip.InpB(port::kControlPort) & 0xFF;
        continue;
      }
      default:
        link.ResetChip();
        KORIBAN10_FUZZ_CHECK(op.messages.empty());
        KORIBAN10_FUZZ_CHECK(chip.state() == port::ChipState{});
        data_register = 12;
        control_register = chip.InpB(port::kControlPort) & 0xFF;
        continue;
    }

    const bool known = address == port::kDataPort || address == port::kControlPort;
    bool fault = false;
    try {
      if (write) {
        const std::uint8_t value = in.Next();
        const std::uint64_t taken = chip.bytes_taken_count();
        const bool rising = address == port::kControlPort && (control_register & 1) == 0 && (value & 1) != 0;
        chip.OutB(address, value);
        if (address == port::kDataPort) data_register = value;
        if (address == port::kControlPort) control_register = value;
        // A byte needs eight clock edges, each latched by its own strobe.
        if (chip.bytes_taken_count() != taken) {
          KORIBAN10_FUZZ_CHECK(rising);
          KORIBAN10_FUZZ_CHECK(chip.bytes_taken_count() == taken + 1);
        }
      } else {
        const std::int16_t value = chip.InpB(address);
        KORIBAN10_FUZZ_CHECK(value >= 0 && value <= 255);
        if (address == port::kControlPort) {
          KORIBAN10_FUZZ_CHECK(value == control_register);
        } else if ((control_register & 0x20) == 0) {
          KORIBAN10_FUZZ_CHECK(value == data_register);
        } else if ((control_register & 0x08) == 0) {
          KORIBAN10_FUZZ_CHECK(value == 0xFF);
        } else {
          KORIBAN10_FUZZ_CHECK((value & 0xFC) == 0xFC);
          if (value & 0x02) ++busy_reads;
        }
      }
    } catch (const core::Fault&) {
      fault = true;
    }
    KORIBAN10_FUZZ_CHECK(fault == !known);
    CheckState(chip);
  }
  KORIBAN10_FUZZ_CHECK(op.messages.empty());
  KORIBAN10_FUZZ_CHECK(window.OutputCount() <= static_cast<int>(transfers));
  KORIBAN10_FUZZ_CHECK(chip.busy_reads() >= busy_reads);
  CheckState(chip);
  return 0;
}
