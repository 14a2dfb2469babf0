#pragma once

#include "port/port.h"

namespace koriban::bench {

// A port that does nothing: the chip is always ready and reads 0. Its
// functions live in their own file, so that no benchmark loop can inline
// them where the link's calls cannot be.
class NullPort : public port::Port {
 public:
  std::int16_t InpB(std::uint16_t address) override;
  void OutB(std::uint16_t address, std::uint8_t value) override;
};

}  // namespace koriban::bench
