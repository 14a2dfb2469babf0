#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "port/ftdi_driver.h"

namespace koriban::port {

// Which FTDI device --port ftdi[:SELECTOR] means: the first FT232H or
// FT2232H found, one by serial number (SERIAL or s:SERIAL), or one by its
// USB bus and device number (d:BUS/DEV, as libftdi writes it: d:001/004).
struct FtdiSelector {
  enum class Kind { kFirst, kSerial, kBusDevice };
  Kind kind = Kind::kFirst;
  std::string serial;
  int bus = 0;
  int address = 0;
  bool operator==(const FtdiSelector&) const = default;

  bool Matches(const FtdiDevice& device) const;
  // "" for the first; "s:FT1ABC" or "d:001/004" otherwise: what follows
  // "ftdi:" in the --port text that selects it.
  std::string Text() const;
  // "the FTDI device with the serial number FT1ABC", for messages.
  std::string Describe() const;
};

// Nothing for a text that names no device (an empty serial, a bad d:BUS/DEV).
std::optional<FtdiSelector> ParseFtdiSelector(std::string_view text);

// The --port text that selects device: by serial number when it has one
// that could be read, else by bus and device.
std::string PortTextFor(const FtdiDevice& device);

}  // namespace koriban::port
