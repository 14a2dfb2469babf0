#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
// BASE + 2: 888 is BASE, 890 is BASE + 2. No port access is made before the
// permission was granted, as that would kill the process.
//
// Control bit 5 turns the data lines to input only in the port's
// bidirectional (PS/2) mode, and nothing but the kernel's parport_pc sets that
// mode on a port with an extended control register (ECR): left in its ECP or
// SPP mode, the port reads back its own output and every answer is 0x00. So
// the constructor, on a legacy base (where the ECR sits at BASE + 0x402), puts
// an ECR it finds into PS/2 mode until the object goes, and on every base
// tests that the lines really turn; a port whose lines do not turn is refused.
// Either refusal raises core::Fault saying why and what to do.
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
  // Whether an ECR was found and set to PS/2 mode.
  bool ecr_set_to_ps2() const { return ecr_set_; }

 private:
  std::uint16_t Map(std::uint16_t address) const;
  void FindEcr();
  bool LinesTurn();
  void Close();
  [[noreturn]] void FailOpening(const std::string& description);

  std::uint16_t base_;
  std::shared_ptr<DirectIo> io_;
  bool granted_ = false;
  bool ecr_granted_ = false;
  bool ecr_set_ = false;
  std::uint8_t saved_ecr_ = 0;
};

}  // namespace koriban::port
