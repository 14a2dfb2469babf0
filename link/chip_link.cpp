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

// One transfer's view of the port: the port and the control copy, kept in
// registers for the whole transfer so that the link adds next to nothing to
// the cost of the accesses themselves.
class Wire {
 public:
  explicit Wire(port::Port& port) : port_(port) {}

  std::uint8_t copy = 0;

  void WriteControl() { port_.OutB(port::kControlPort, copy); }
  std::int16_t ReadData() { return port_.InpB(port::kDataPort); }

  void StrobePulse() {
    copy &= kStrobeClear;
    WriteControl();
    copy |= kStrobeSet;
    WriteControl();
  }

  // Every data write is followed by a strobe: the board latches the data
  // lines on the strobe's rising edge.
  void WriteData(std::uint8_t value) {
    port_.OutB(port::kDataPort, value);
    StrobePulse();
  }

  // The port switched to input, the read enable set around one data read.
  std::int16_t Sample() {
    copy |= kInput;
    WriteControl();
    copy |= kReadEnableOn;
    WriteControl();
    const std::int16_t value = ReadData();
    copy &= kReadEnableOff;
    WriteControl();
    copy &= kOutput;
    WriteControl();
    return value;
  }

  void Select() {
    port_.OutB(port::kDataPort, kIdle);
    const std::int16_t control = port_.InpB(port::kControlPort);
    if (control < 0 || control > 255) throw core::Fault(std::string(kControlOutOfRange));
    copy = static_cast<std::uint8_t>(control) & kStrobeClear;
    WriteControl();
    copy |= kStrobeSet;
    WriteControl();
    WriteData(kSelectedLow);
  }

  // Polls until the busy flag reads 0, at least once, back to back. The
  // clock is only asked when the chip is busy, and then only now and then.
  void BusyWait(const ChipLink::Clock& clock, std::chrono::steady_clock::duration limit) {
    // The copy starts at 0, so every poll writes 0x20, 0x28, 0x20, 0x00
    // whatever the register held.
    copy = 0;
    if ((Sample() & kBusyFlag) == 0) return;
    const auto deadline = clock() + limit;
    for (unsigned polls = 1;; ++polls) {
      if ((Sample() & kBusyFlag) == 0) return;
      if (polls % kPollsPerClockCheck == 0 && clock() > deadline) {
        throw core::Fault(std::string(kChipStayedBusy));
      }
    }
  }

 private:
  port::Port& port_;
};

}  // namespace

ChipLink::ChipLink(port::Port& port, core::Operator& op, core::WindowOps& window)
    : port_(port), op_(op), window_(window) {}

void ChipLink::SendByte(std::uint8_t value) {
  try {
    port_.BeginTransfer();
    Wire wire(port_);
    wire.BusyWait(clock_, busy_limit_);
    wire.Select();
    for (int bit = 7; bit >= 0; --bit) {
      const auto d = static_cast<std::uint8_t>((value >> bit) & 1);
      wire.WriteData(kSelectedLow + d);
      wire.WriteData(kSelectedHigh + d);
    }
    wire.WriteData(kSelectedLow);
    wire.WriteData(kIdle);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  }
}

void ChipLink::ReceiveByte() {
  std::uint8_t accumulator = 0;
  try {
    port_.BeginTransfer();
    Wire wire(port_);
    wire.BusyWait(clock_, busy_limit_);
    wire.Select();
    for (int bit = 7; bit >= 0; --bit) {
      wire.WriteData(kSelectedHigh);
      if (wire.Sample() & kDataBit) accumulator |= static_cast<std::uint8_t>(1u << bit);
      wire.WriteData(kSelectedLow);
    }
    wire.WriteData(kIdle);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
    return;
  }
  window_.AppendOutput(ByteToHex2(accumulator));
}

void ChipLink::ResetChip() {
  try {
    port_.BeginTransfer();
    port_.OutB(port::kDataPort, kResetActive);
    // No control copy here: the register is read afresh before each pulse,
    // and only what survives the mask is written back.
    auto m = static_cast<std::uint8_t>(port_.InpB(port::kControlPort) & kStrobeClear);
    port_.OutB(port::kControlPort, m);
    port_.OutB(port::kControlPort, m | kStrobeSet);
    port_.OutB(port::kDataPort, kIdle);
    m = static_cast<std::uint8_t>(port_.InpB(port::kControlPort) & kStrobeClear);
    port_.OutB(port::kControlPort, m);
    port_.OutB(port::kControlPort, m | kStrobeSet);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  }
}

}  // namespace koriban::link
