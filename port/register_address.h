#pragma once

#include <cstdint>
#include <string>

namespace koriban::port {

enum class Register { kData, kControl };

// The register that one of the link's two addresses names. Any other address
// raises core::Fault: the backends reach only these two registers, and a
// stray address must not turn into an access somewhere else.
Register RegisterAt(std::uint16_t address);

// "0x378" for 888: how addresses and values appear in messages and traces.
std::string Hex(unsigned value, int digits);

}  // namespace koriban::port
