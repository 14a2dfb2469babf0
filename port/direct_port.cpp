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

std::string Refusal(std::uint16_t base, int error, const std::optional<std::string>& lockdown) {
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
  const int error = io_->IoPerm(base_, kRegisterCount, true);
  if (error != 0) throw core::Fault(Refusal(base_, error, io_->Lockdown()));
}

DirectPort::~DirectPort() { io_->IoPerm(base_, kRegisterCount, false); }

std::uint16_t DirectPort::Map(std::uint16_t address) const {
  return RegisterAt(address) == Register::kData ? base_ : static_cast<std::uint16_t>(base_ + 2);
}

std::int16_t DirectPort::InpB(std::uint16_t address) { return io_->In(Map(address)); }

void DirectPort::OutB(std::uint16_t address, std::uint8_t value) { io_->Out(Map(address), value); }

}  // namespace koriban::port
