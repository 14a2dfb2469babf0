/*
 * Turns the text of --port into a usable port and lists the ports a machine offers. The text is
 * parsed into a PortChoice, auto is settled by looking for the default device, and the outcome
 * becomes an opener handed to a LazyPort, so a backend's constructor runs only when that opener is
 * called. Bad text raises std::invalid_argument at once, while a failed USB search is returned as
 * text beside the ports that were found.
 */
#include "port/port_choice.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/fault.h"
#include "port/ftdi_port.h"
#include "port/ppdev_port.h"
#include "port/register_address.h"
#include "port/simulated_chip.h"

namespace koriban::port {

PortChoice ParsePortChoice(std::string_view text) {
  // Only the first colon splits, so "ftdi:s:ABC" gives the name "ftdi" and the argument "s:ABC".
  // Without a colon the name is the whole text.
  const auto colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const bool has_argument = colon != std::string_view::npos;
  const std::string_view argument = has_argument ? text.substr(colon + 1) : std::string_view();

  PortChoice choice;
  if (name == "ppdev") {
    choice.kind = PortChoice::Kind::kPpdev;
    if (has_argument) {
      // "ppdev:" is refused, while plain "ppdev" keeps the default device that PortChoice starts
      // with.
      if (argument.empty()) throw std::invalid_argument("--port ppdev: the device after ':' is missing");
      choice.device = std::string(argument);
    }
  } else if (name == "direct") {
    choice.kind = PortChoice::Kind::kDirect;
    if (has_argument) {
      const auto base = ParseBase(argument);
      if (!base)
        throw std::invalid_argument("--port direct: bad base address '" + std::string(argument) +
                                    "' (hex as 0x378 or decimal as 888, from 0x100 to 0xFFFD)");
      choice.base = *base;
    }
  } else if (name == "ftdi") {
    choice.kind = PortChoice::Kind::kFtdi;
    const auto selector = ParseFtdiSelector(argument);
    // Plain "ftdi" parses the empty argument too, so "ftdi:" needs a test of its own to be
    // refused.
    if (!selector || (has_argument && argument.empty()))
      throw std::invalid_argument("--port ftdi: bad device '" + std::string(argument) +
                                  "' (a serial number, s:SERIAL or d:BUS/DEV)");
    // Assigned even when the selector's text is empty, since device would otherwise still hold the
    // default parallel port path.
    choice.device = selector->Text();
  } else if (name == "sim" || name == "auto") {
    choice.kind = name == "sim" ? PortChoice::Kind::kSim : PortChoice::Kind::kAuto;
    if (has_argument) throw std::invalid_argument("--port " + std::string(name) + " takes no argument");
  } else {
    throw std::invalid_argument("--port: unknown port '" + std::string(text) +
                                "' (ppdev[:DEVICE], direct[:BASE], ftdi[:SELECTOR], sim or auto)");
  }
  return choice;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  // With the error_code overload a lookup that fails, as in a folder that may not be searched,
  // counts as false instead of throwing.
  return std::filesystem::exists(path, error);
}

PortChoice ResolvePortChoice(const PortChoice& choice, const DeviceExists& exists) {
  if (choice.kind != PortChoice::Kind::kAuto) return choice;
  PortChoice resolved;
  // The path tested here is also the one opened, as resolved keeps its default device.
  resolved.kind = exists(std::string(kDefaultDevice)) ? PortChoice::Kind::kPpdev : PortChoice::Kind::kSim;
  return resolved;
}

std::string DescribePort(const PortChoice& choice) {
  switch (choice.kind) {
    case PortChoice::Kind::kPpdev:
      return choice.device;
    case PortChoice::Kind::kDirect:
      return "direct I/O at " + Hex(choice.base, 3);
    case PortChoice::Kind::kSim:
      return "simulated chip";
    case PortChoice::Kind::kFtdi:
      if (choice.device.empty()) return "FTDI USB (FT232H or FT2232H)";
      return "FTDI USB " + choice.device;
    case PortChoice::Kind::kAuto:
      break;
  }
  return "auto";
}

std::unique_ptr<LazyPort> OpenPort(const PortChoice& choice, const DeviceExists& exists) {
  const PortChoice resolved = ResolvePortChoice(choice, exists);
  LazyPort::Opener opener;
  switch (resolved.kind) {
    case PortChoice::Kind::kPpdev:
      // Each opener captures a copy of what it needs, because it runs after resolved has gone out
      // of scope.
      opener = [device = resolved.device] { return std::make_unique<PpdevPort>(device); };
      break;
    case PortChoice::Kind::kDirect:
      opener = [base = resolved.base] { return std::make_unique<DirectPort>(base); };
      break;
    case PortChoice::Kind::kFtdi:
      // The dereference relies on device holding text that ParseFtdiSelector accepts, which is the
      // form ParsePortChoice stores.
      opener = [selector = *ParseFtdiSelector(resolved.device)] { return std::make_unique<FtdiPort>(selector); };
      break;
    case PortChoice::Kind::kSim:
    // Resolving has already replaced auto, so this label only completes the switch.
    case PortChoice::Kind::kAuto:
      opener = [] { return std::make_unique<SimulatedChip>(); };
      break;
  }
  return std::make_unique<LazyPort>(std::move(opener), DescribePort(resolved));
}

AvailablePorts ListAvailablePorts(FtdiDriver& usb, const std::string& dev_folder) {
  AvailablePorts available;
  std::vector<std::string> parports;
  std::error_code error;
  // A folder that is missing or unreadable yields no entries, and an error midway ends the loop
  // with the ports found so far.
  for (std::filesystem::directory_iterator it(dev_folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("parport", 0) == 0) parports.push_back(it->path().string());
  }
  // parport2 before parport10.
  std::sort(parports.begin(), parports.end(), [](const std::string& a, const std::string& b) {
    // The paths share the folder and the "parport" prefix, so a shorter one has fewer digits in
    // its number; equal lengths compare correctly as text.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  for (const auto& device : parports)
    available.ports.push_back({"ppdev:" + device, "parallel port " + device});

  try {
    for (const auto& device : usb.List()) {
      std::string description = DescribeDevice(device);
      if (!device.serial_readable) description += " (serial number unreadable: no permission)";
      available.ports.push_back({PortTextFor(device), description});
    }
  } catch (const core::Fault& fault) {
    // Devices are added one at a time, so a fault keeps those already listed, and the simulated
    // chip still follows.
    available.usb_error = fault.what();
  }
  available.ports.push_back({"sim", "simulated chip"});
  return available;
}

}  // namespace koriban::port
