#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace koriban::port {

// What the direct backend needs from the system, so that tests can check its
// messages and its address mapping without touching real I/O ports.
class DirectIo {
 public:
  virtual ~DirectIo() = default;
  // ioperm(2): 0, or the errno of the failure.
  virtual int IoPerm(std::uint16_t from, unsigned count, bool on) = 0;
  // The text of /sys/kernel/security/lockdown; nothing when it cannot be read.
  virtual std::optional<std::string> Lockdown() = 0;
  // inb and outb. Only ever called after IoPerm granted the range.
  virtual std::uint8_t In(std::uint16_t address) = 0;
  virtual void Out(std::uint16_t address, std::uint8_t value) = 0;
};

// The real thing. Built for a machine without x86 port I/O, its IoPerm fails
// with ENOSYS, so the port is refused before any access.
std::shared_ptr<DirectIo> SystemDirectIo();

}  // namespace koriban::port
