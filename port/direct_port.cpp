#include "port/direct_port.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "core/fault.h"
#include "port/register_address.h"

namespace koriban::port {

namespace {

constexpr unsigned kRegisterCount = 3;  // data, status, control
constexpr std::uint16_t kEcrOffset = 0x402;

// Control bits this backend touches while opening.
constexpr std::uint8_t kAutoFeed = 0x02;
constexpr std::uint8_t kDirection = 0x20;

// ECR: bits 7 to 5 the mode, bits 1 and 0 the FIFO's full and empty flags
// (read only).
constexpr std::uint8_t kEcrModeBits = 0xE0;
constexpr std::uint8_t kEcrPs2Mode = 0x20;  // 001: bidirectional
constexpr std::uint8_t kEcrFifoBits = 0x03;
constexpr std::uint8_t kEcrFifoEmpty = 0x01;

// The mainboard's own parallel ports, whose ECR sits 0x400 above the
// ECP-style register block; add-in cards put it in a separate range.
bool IsLegacyBase(std::uint16_t base) { return base == 0x378 || base == 0x278 || base == 0x3BC; }

// The lockdown file lists the modes with the one in force in brackets:
// "none [integrity] confidentiality".
bool InLockdown(const std::optional<std::string>& lockdown, std::string* mode) {
  if (!lockdown) return false;
  for (const char* m : {"integrity", "confidentiality"}) {
    if (lockdown->find(std::string("[") + m + "]") != std::string::npos) {
      *mode = m;
      return true;
    }
  }
  return false;
}

std::string Refusal(std::uint16_t base, int error, const std::optional<std::string>& lockdown, bool x86) {
  const std::string where = "Direct port I/O at " + Hex(base, 3);
  std::string mode;
  switch (error) {
    case EPERM:
      if (InLockdown(lockdown, &mode))
        return where + " is refused: the kernel is in lockdown (" + mode +
               "), which forbids port I/O even to root. Use the ppdev port instead "
               "(--port ppdev).";
      return where + " needs root or the capability CAP_SYS_RAWIO. Run as root, or use the "
             "ppdev port (--port ppdev), which needs only the lp group.";
    case ENOSYS:
      if (x86)
        return where + " is not possible: this kernel was built without I/O permission support "
               "(CONFIG_X86_IOPL_IOPERM), so no program can reach I/O ports directly. Use the "
               "ppdev port (--port ppdev), or a kernel built with that option.";
      return "Direct port I/O exists on x86 PCs only. Use the ppdev port (--port ppdev).";
    default:
      return where + " is not possible: " + std::strerror(error) + ".";
  }
}

}  // namespace

std::optional<std::uint16_t> ParseBase(std::string_view text) {
  int radix = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    return std::nullopt;
  }
  if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
  unsigned long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kLowestBase || value > kHighestBase) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

DirectPort::DirectPort(std::uint16_t base, std::shared_ptr<DirectIo> io)
    : base_(base), io_(std::move(io)) {
  if (base_ < kLowestBase || base_ > kHighestBase)
    throw core::Fault("The base address " + Hex(base_, 3) + " is not a parallel port's.");
  int error = io_->IoPerm(base_, kRegisterCount, true);
  if (error != 0) throw core::Fault(Refusal(base_, error, io_->Lockdown(), io_->HasPortInstructions()));
  granted_ = true;

  if (IsLegacyBase(base_)) {
    const auto ecr = static_cast<std::uint16_t>(base_ + kEcrOffset);
    error = io_->IoPerm(ecr, 1, true);
    if (error != 0) FailOpening(Refusal(ecr, error, io_->Lockdown(), io_->HasPortInstructions()));
    ecr_granted_ = true;
    FindEcr();
  }
  if (!LinesTurn())
    FailOpening("The parallel port at " + Hex(base_, 3) +
                " cannot switch its data lines to input, so the chip could never be read. Set the "
                "port to bidirectional (PS/2), EPP or ECP mode in the firmware setup, or use it "
                "through ppdev (--port ppdev).");
}

DirectPort::~DirectPort() { Close(); }

void DirectPort::Close() {
  const auto ecr = static_cast<std::uint16_t>(base_ + kEcrOffset);
  if (ecr_set_) {
    io_->Out(ecr, saved_ecr_);
    // Only now: the handler's write needs the permission that goes next.
    io_->CancelRestoreAtFatalSignal();
    ecr_set_ = false;
  }
  if (ecr_granted_) io_->IoPerm(ecr, 1, false);
  if (granted_) io_->IoPerm(base_, kRegisterCount, false);
  ecr_granted_ = granted_ = false;
}

void DirectPort::FailOpening(const std::string& description) {
  Close();
  throw core::Fault(description);
}

// As parport_pc finds the ECR, with one difference: the control register's
// strobe and read enable are never changed (the board latches the data lines
// at the strobe's rising edge and drives them while read enable is set), only
// its auto-feed bit, which the board does not use. Some old cards decode
// BASE + 0x402 as the control register itself; writing an ECR value there
// would move the strobe, so a register that follows the control register's
// auto-feed bit both ways is taken for such a mirror and left alone.
void DirectPort::FindEcr() {
  const auto control = static_cast<std::uint16_t>(base_ + 2);
  const auto ecr = static_cast<std::uint16_t>(base_ + kEcrOffset);
  const std::uint8_t before = io_->In(control);
  bool mirrors = true;
  for (const std::uint8_t feed : {std::uint8_t{0}, kAutoFeed}) {
    io_->Out(control, static_cast<std::uint8_t>((before & ~kAutoFeed) | feed));
    if ((io_->In(ecr) & kAutoFeed) != (io_->In(control) & kAutoFeed)) mirrors = false;
  }
  io_->Out(control, before);
  if (mirrors) return;

  // An ECR outside its FIFO modes shows an empty FIFO; an address with
  // nothing behind it reads 0xFF.
  const std::uint8_t saved = io_->In(ecr);
  if ((saved & kEcrFifoBits) != kEcrFifoEmpty) return;
  const auto ps2 = static_cast<std::uint8_t>((saved & ~kEcrModeBits) | kEcrPs2Mode);
  // Armed before the write, so that no moment has the mode changed and
  // nothing set to put it back.
  io_->RestoreAtFatalSignal(ecr, saved);
  io_->Out(ecr, ps2);
  if ((io_->In(ecr) & (kEcrModeBits | kEcrFifoBits)) != (kEcrPs2Mode | kEcrFifoEmpty)) {
    io_->Out(ecr, saved);
    io_->CancelRestoreAtFatalSignal();
    return;
  }
  saved_ecr_ = saved;
  ecr_set_ = true;
}

// As parport_PS2_supported: with the direction bit set, 0x55 and 0xAA written
// and read back; both unchanged means the port read its own output. Only bit
// 5 of the control register changes, so the strobe does not rise and the
// board's latch keeps what it holds while the data register takes the test
// values.
bool DirectPort::LinesTurn() {
  const auto control = static_cast<std::uint16_t>(base_ + 2);
  const std::uint8_t before = io_->In(control);
  const std::uint8_t data = io_->In(base_);
  io_->Out(control, before | kDirection);
  io_->Out(base_, 0x55);
  const bool first = io_->In(base_) != 0x55;
  io_->Out(base_, 0xAA);
  const bool second = io_->In(base_) != 0xAA;
  io_->Out(control, before);
  io_->Out(base_, data);
  return first || second;
}

std::uint16_t DirectPort::Map(std::uint16_t address) const {
  return RegisterAt(address) == Register::kData ? base_ : static_cast<std::uint16_t>(base_ + 2);
}

std::int16_t DirectPort::InpB(std::uint16_t address) { return io_->In(Map(address)); }

void DirectPort::OutB(std::uint16_t address, std::uint8_t value) { io_->Out(Map(address), value); }

}  // namespace koriban::port
