#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "port/direct_io.h"
#include "port/port.h"

namespace koriban::port {

inline constexpr std::uint16_t kDefaultBase = 0x378;
// Bases below 0x100 are the mainboard's own devices; BASE + 2 must still be
// an I/O address.
inline constexpr std::uint16_t kLowestBase = 0x100;
inline constexpr std::uint16_t kHighestBase = 0xFFFD;

// A base address as C-style hex ("0x378", "0XD100") or decimal ("888"),
// within kLowestBase..kHighestBase; nothing for anything else (including a
// decimal with a leading zero, which could be meant as octal or hex).
std::optional<std::uint16_t> ParseBase(std::string_view text);

// The port through x86 port I/O with the kernel's I/O permission for BASE to
// BASE + 2: 888 is BASE, 890 is BASE + 2. The constructor asks for the
// permission and raises core::Fault, saying why, when it is refused; no port
// access is made before it was granted, as that would kill the process.
class DirectPort : public Port {
 public:
  explicit DirectPort(std::uint16_t base = kDefaultBase,
                      std::shared_ptr<DirectIo> io = SystemDirectIo());
  ~DirectPort() override;
  DirectPort(const DirectPort&) = delete;
  DirectPort& operator=(const DirectPort&) = delete;

  std::int16_t InpB(std::uint16_t address) override;
  void OutB(std::uint16_t address, std::uint8_t value) override;

  std::uint16_t base() const { return base_; }

 private:
  std::uint16_t Map(std::uint16_t address) const;

  std::uint16_t base_;
  std::shared_ptr<DirectIo> io_;
};

}  // namespace koriban::port
