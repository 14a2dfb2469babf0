#include "link/chip_link.h"

#include <string>

#include "core/error_report.h"
#include "core/fault.h"
#include "link/hex_text.h"

namespace koriban::link {

namespace {

// Data register values: bit 0 serial data, bit 1 clock, bit 2 select (active
// low), bit 3 reset (active low).
constexpr std::uint8_t kIdle = 12;           // deselected, clock low
constexpr std::uint8_t kSelectedLow = 8;     // selected, clock low
constexpr std::uint8_t kSelectedHigh = 10;   // selected, clock high
constexpr std::uint8_t kResetActive = 4;     // deselected, reset active

// Changes to the control copy.
constexpr std::uint8_t kStrobeClear = 0xDE;  // AND: strobe and direction off
constexpr std::uint8_t kStrobeSet = 0x01;    // OR
constexpr std::uint8_t kInput = 0x20;        // OR: data lines become inputs
constexpr std::uint8_t kReadEnableOn = 0x08; // OR
constexpr std::uint8_t kReadEnableOff = 0xF7;  // AND
constexpr std::uint8_t kOutput = 0xDF;       // AND

constexpr std::uint8_t kBusyFlag = 0x02;
constexpr std::uint8_t kDataBit = 0x01;

// The clock is read once every so many polls, so that the polls stay back to
// back and a fast chip never pays for it.
constexpr unsigned kPollsPerClockCheck = 64;

}  // namespace

ChipLink::ChipLink(port::Port& port, core::Operator& op, core::WindowOps& window)
    : port_(port), op_(op), window_(window) {}

void ChipLink::WriteControl(std::uint8_t copy) { port_.OutB(port::kControlPort, copy); }

void ChipLink::StrobePulse(std::uint8_t& copy) {
  copy &= kStrobeClear;
  WriteControl(copy);
  copy |= kStrobeSet;
  WriteControl(copy);
}

// Every data write is followed by a strobe: the board latches the data lines
// on the strobe's rising edge.
void ChipLink::WriteData(std::uint8_t value, std::uint8_t& copy) {
  port_.OutB(port::kDataPort, value);
  StrobePulse(copy);
}

void ChipLink::BusyWait(std::uint8_t& copy) {
  copy = 0;
  bool busy = true;
  unsigned polls = 0;
  std::chrono::steady_clock::time_point deadline{};
  while (busy) {
    copy |= kInput;
    WriteControl(copy);
    copy |= kReadEnableOn;
    WriteControl(copy);
    busy = (port_.InpB(port::kDataPort) & kBusyFlag) != 0;
    copy &= kReadEnableOff;
    WriteControl(copy);
    copy &= kOutput;
    WriteControl(copy);
    if (!busy) break;
    if (polls == 0) deadline = clock_() + busy_limit_;
    if (++polls % kPollsPerClockCheck == 0 && clock_() > deadline) {
      throw core::Fault(std::string(kChipStayedBusy));
    }
  }
}

void ChipLink::Select(std::uint8_t& copy) {
  port_.OutB(port::kDataPort, kIdle);
  const std::int16_t control = port_.InpB(port::kControlPort);
  if (control < 0 || control > 255) throw core::Fault(std::string(kControlOutOfRange));
  copy = static_cast<std::uint8_t>(control) & kStrobeClear;
  WriteControl(copy);
  copy |= kStrobeSet;
  WriteControl(copy);
  WriteData(kSelectedLow, copy);
}

void ChipLink::SendByte(std::uint8_t value) {
  try {
    std::uint8_t copy = 0;
    BusyWait(copy);
    Select(copy);
    for (int bit = 7; bit >= 0; --bit) {
      const auto d = static_cast<std::uint8_t>((value >> bit) & 1);
      WriteData(kSelectedLow + d, copy);
      WriteData(kSelectedHigh + d, copy);
    }
    WriteData(kSelectedLow, copy);
    WriteData(kIdle, copy);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  }
}

void ChipLink::ReceiveByte() {
  std::uint8_t accumulator = 0;
  try {
    std::uint8_t copy = 0;
    BusyWait(copy);
    Select(copy);
    for (int bit = 7; bit >= 0; --bit) {
      WriteData(kSelectedHigh, copy);
      copy |= kInput;
      WriteControl(copy);
      copy |= kReadEnableOn;
      WriteControl(copy);
      if (port_.InpB(port::kDataPort) & kDataBit) accumulator |= static_cast<std::uint8_t>(1u << bit);
      copy &= kReadEnableOff;
      WriteControl(copy);
      copy &= kOutput;
      WriteControl(copy);
      WriteData(kSelectedLow, copy);
    }
    WriteData(kIdle, copy);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
    return;
  }
  window_.AppendOutput(ByteToHex2(accumulator));
}

void ChipLink::ResetChip() {
  try {
    port_.OutB(port::kDataPort, kResetActive);
    // No control copy here: the register is read afresh before each pulse,
    // and only its low eight bits survive the mask.
    auto m = static_cast<std::uint8_t>(port_.InpB(port::kControlPort) & kStrobeClear);
    WriteControl(m);
    WriteControl(m | kStrobeSet);
    port_.OutB(port::kDataPort, kIdle);
    m = static_cast<std::uint8_t>(port_.InpB(port::kControlPort) & kStrobeClear);
    WriteControl(m);
    WriteControl(m | kStrobeSet);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  }
}

}  // namespace koriban::link
