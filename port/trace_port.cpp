/*
 * Forwards each access to the inner port before recording it; a read returns the same value it
 * traced.
 */
#include "port/trace_port.h"

namespace koriban::port {

std::int16_t TracePort::InpB(std::uint16_t address) {
  const std::int16_t value = inner_.InpB(address);
  writer_.Access(false, address, value);
  return value;
}

void TracePort::OutB(std::uint16_t address, std::uint8_t value) {
  inner_.OutB(address, value);
  writer_.Access(true, address, value);
}

}  // namespace koriban::port
