#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "port/direct_port.h"
#include "port/ftdi_driver.h"
#include "port/lazy_port.h"

namespace koriban::port {

inline constexpr std::string_view kDefaultDevice = "/dev/parport0";

// The value of --port: ppdev[:DEVICE], direct[:BASE], ftdi[:SELECTOR], sim or
// auto. A USB port is never chosen by auto: it is always asked for by name.
struct PortChoice {
  enum class Kind { kAuto, kPpdev, kDirect, kSim, kFtdi };
  Kind kind = Kind::kAuto;
  // For kPpdev the device; for kFtdi the selector after "ftdi:", in the
  // form FtdiSelector::Text gives ("" for the first device found).
  std::string device = std::string(kDefaultDevice);
  std::uint16_t base = kDefaultBase;                 // for kDirect
  bool operator==(const PortChoice&) const = default;
};

// Raises std::invalid_argument, with a message for the usage error, for an
// unknown backend, an empty device or a bad base address.
PortChoice ParsePortChoice(std::string_view text);

using DeviceExists = std::function<bool(const std::string& path)>;
// Whether a file exists at path (never raises).
bool FileExists(const std::string& path);

// auto becomes ppdev on /dev/parport0 when that device exists, sim otherwise;
// every other choice is returned as it is.
PortChoice ResolvePortChoice(const PortChoice& choice, const DeviceExists& exists = FileExists);

// The short text naming the port: "simulated chip", "/dev/parport0",
// "direct I/O at 0x378", "FTDI USB (FT232H or FT2232H)"; "auto" for an
// unresolved auto.
std::string DescribePort(const PortChoice& choice);

// The port for choice (auto resolved now), opened at its first access.
std::unique_ptr<LazyPort> OpenPort(const PortChoice& choice, const DeviceExists& exists = FileExists);

// A port that can be used on this machine: the --port text that selects it
// and what it is.
struct AvailablePort {
  std::string port_text;
  std::string description;
  bool operator==(const AvailablePort&) const = default;
};

struct AvailablePorts {
  std::vector<AvailablePort> ports;
  // Why the USB could not be searched; empty when it could.
  std::string usb_error;
};

// The parallel ports under dev_folder (parport0, parport1, ...), the FTDI
// devices usb finds, and the simulated chip, in that order.
AvailablePorts ListAvailablePorts(FtdiDriver& usb, const std::string& dev_folder = "/dev");

}  // namespace koriban::port
