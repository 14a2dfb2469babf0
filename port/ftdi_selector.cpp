/*
 * Parses the text that picks an FTDI device, tests listed devices against the choice and writes it
 * back as text. The kind decides which of the other fields count. Text writes the prefixed forms
 * that ParseFtdiSelector reads, so what PortTextFor returns after "ftdi:" can be parsed again.
 */
#include "port/ftdi_selector.h"

#include <charconv>
#include <cstdio>

namespace koriban::port {

namespace {

// The whole text must be a decimal from 0 to 255: "004" gives 4, while "4x", "-1" and "256" give
// nothing.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value > 255) return std::nullopt;
  return value;
}

std::string BusDevice(int bus, int address) {
  char text[32];
  std::snprintf(text, sizeof text, "%03d/%03d", bus, address);
  return text;
}

}  // namespace

bool FtdiSelector::Matches(const FtdiDevice& device) const {
  switch (kind) {
    case Kind::kFirst:
      return true;
    case Kind::kSerial:
      // A serial that could not be read is empty, and ParseFtdiSelector never asks for an empty
      // one.
      return device.serial == serial;
    case Kind::kBusDevice:
      return device.bus == bus && device.address == address;
  }
  return false;
}

std::string FtdiSelector::Text() const {
  switch (kind) {
    case Kind::kFirst:
      return "";
    case Kind::kSerial:
      return "s:" + serial;
    case Kind::kBusDevice:
      return "d:" + BusDevice(bus, address);
  }
  return "";
}

std::string FtdiSelector::Describe() const {
  switch (kind) {
    case Kind::kFirst:
      return "an FTDI device";
    case Kind::kSerial:
      return "the FTDI device with the serial number " + serial;
    case Kind::kBusDevice:
      return "the FTDI device on USB " + BusDevice(bus, address);
  }
  return "";
}

std::optional<FtdiSelector> ParseFtdiSelector(std::string_view text) {
  FtdiSelector selector;
  if (text.empty()) return selector;
  if (text.rfind("d:", 0) == 0) {
    const std::string_view node = text.substr(2);
    const auto slash = node.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto bus = ParseNumber(node.substr(0, slash));
    const auto address = ParseNumber(node.substr(slash + 1));
    if (!bus || !address) return std::nullopt;
    selector.kind = FtdiSelector::Kind::kBusDevice;
    selector.bus = *bus;
    selector.address = *address;
    return selector;
  }
  // Just one prefix is dropped, so a serial that itself begins with "d:" can be given as
  // "s:d:...". A bare "s:" leaves nothing and is rejected below.
  if (text.rfind("s:", 0) == 0) text.remove_prefix(2);
  if (text.empty()) return std::nullopt;
  selector.kind = FtdiSelector::Kind::kSerial;
  selector.serial = std::string(text);
  return selector;
}

// The serial is preferred because it stays with the device, while the USB address can change at a
// replug.
std::string PortTextFor(const FtdiDevice& device) {
  FtdiSelector selector;
  if (!device.serial.empty()) {
    selector.kind = FtdiSelector::Kind::kSerial;
    selector.serial = device.serial;
  } else {
    selector.kind = FtdiSelector::Kind::kBusDevice;
    selector.bus = device.bus;
    selector.address = device.address;
  }
  return "ftdi:" + selector.Text();
}

}  // namespace koriban::port
