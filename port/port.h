#pragma once

#include <cstdint>
#include <string>

namespace koriban::port {

// The two registers of the first parallel port that the link uses, by their
// legacy ISA addresses. Backends map them onto wherever the port really is.
inline constexpr std::uint16_t kDataPort = 888;     // 0x378
inline constexpr std::uint16_t kControlPort = 890;  // 0x37A

// Register access to the parallel port: the two operations of the port I/O
// library. A backend that cannot reach the port raises core::Fault with a
// description the operator can act on.
class Port {
 public:
  virtual ~Port() = default;
  // The register's value, normally 0 to 255; held in 16 bits, as the link
  // checks what it reads.
  virtual std::int16_t InpB(std::uint16_t address) = 0;
  virtual void OutB(std::uint16_t address, std::uint8_t value) = 0;
  // Called as each transfer begins, before its first access, so that a
  // backend whose port can vanish (a card pulled out) checks once per
  // transfer that it is still there, and raises core::Fault when it is not.
  // Not a register access. Most backends have nothing to check.
  virtual void BeginTransfer() {}
};

}  // namespace koriban::port
