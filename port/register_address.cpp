/*
 * Maps the link's two port addresses to registers, refusing others with a fault, and formats
 * numbers as hex for messages.
 */
#include "port/register_address.h"

#include <cstdio>

#include "core/fault.h"
#include "port/port.h"

namespace koriban::port {

Register RegisterAt(std::uint16_t address) {
  if (address == kDataPort) return Register::kData;
  if (address == kControlPort) return Register::kControl;
  throw core::Fault("There is no register at port address " + Hex(address, 3) +
                    "; only the data register 0x378 and the control register 0x37A are reached.");
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  // digits is a minimum width: 888 with 3 gives "0x378", 5 with 2 gives "0x05".
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

}  // namespace koriban::port
