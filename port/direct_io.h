#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace koriban::port {

// What the direct backend needs from the system, so that tests can check its
// messages, its address mapping and its handling of the port's modes without
// touching real I/O ports.
class DirectIo {
 public:
  virtual ~DirectIo() = default;
  // Whether this program was built for a processor with I/O port
  // instructions (x86). Tells a kernel without ioperm from a machine without
  // port I/O, as both fail with ENOSYS.
  virtual bool HasPortInstructions() const = 0;
  // ioperm(2): 0, or the errno of the failure.
  virtual int IoPerm(std::uint16_t from, unsigned count, bool on) = 0;
  // The text of /sys/kernel/security/lockdown; nothing when it cannot be read.
  virtual std::optional<std::string> Lockdown() = 0;
  // inb and outb. Only ever called after IoPerm granted the address.
  virtual std::uint8_t In(std::uint16_t address) = 0;
  virtual void Out(std::uint16_t address, std::uint8_t value) = 0;
  // Until the next cancel, a signal that would end the program writes value
  // to address first (one outb, nothing else), so that a register the
  // program changed is put back even then. Only for signals whose action is
  // still the default one; the address stays granted until the cancel.
  virtual void RestoreAtFatalSignal(std::uint16_t address, std::uint8_t value) = 0;
  virtual void CancelRestoreAtFatalSignal() = 0;
};

// The real thing. Built for a machine without x86 port I/O, its IoPerm fails
// with ENOSYS, so the port is refused before any access.
std::shared_ptr<DirectIo> SystemDirectIo();

}  // namespace koriban::port
