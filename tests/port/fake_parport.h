#pragma once

#include <linux/ioctl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "port/ppdev_driver.h"

namespace koriban::testing {

// A parallel port behind Linux's ppdev and parport_pc as the kernel presents
// it, request by request:
// - PPEXCL only marks the descriptor; the port is registered at the first
//   PPCLAIM, and an exclusive registration fails with ENXIO when another
//   driver (lp) or program has registered on the port, or the port is gone.
// - PPCLAIM restores the claimant's initial state: the control register
//   becomes 0x0C (0x1C when the port has an interrupt line), lines as outputs.
// - Register requests fail with EINVAL until the port is claimed.
// - The control write takes bits 0 to 3; a set bit 5 in it turns the lines
//   to input (and a clear one never turns them back). The control read gives
//   bits 0 to 3 of the driver's copy. The direction request changes the lines
//   only on a port with the tristate mode.
// - A removed port (card or dock pulled) keeps the descriptor working: every
//   register request succeeds, reads give 0 and writes go nowhere; only
//   PPGETMODES tells, with ENODEV.
class FakeParport : public port::PpdevDriver {
 public:
  static constexpr int kFd = 3;

  // Set up by the test.
  int open_error = 0;         // errno of open
  bool other_holder = false;  // lp or another program has registered on the port
  bool has_irq = false;
  unsigned int modes = PARPORT_MODE_PCSPP | PARPORT_MODE_TRISTATE;
  std::uint8_t input_lines = 0xFF;  // what the data lines show as inputs

  // What happened.
  std::vector<std::string> calls;
  int open_fds = 0;
  bool exclusive = false;
  bool registered = false;
  bool claimed = false;
  bool removed = false;
  std::uint8_t data = 0;
  std::uint8_t ctr = 0;  // the driver's copy of the control register

  // The card goes, with the descriptor still open; its device node goes too.
  void Remove() {
    removed = true;
    open_error = ENOENT;
  }
  // A port comes back (under the same name) for the next open.
  void PutBack() {
    removed = false;
    open_error = 0;
  }

  bool LinesIn() const { return (ctr & 0x20) != 0 && (modes & PARPORT_MODE_TRISTATE) != 0; }

  int Open(const std::string& path) override {
    calls.push_back("open " + path);
    if (open_error != 0) return -open_error;
    ++open_fds;
    return kFd;
  }

  // Closing releases a claim and unregisters, as the kernel does.
  int Close(int fd) override {
    calls.push_back("close");
    if (fd != kFd || open_fds == 0) return -EBADF;
    --open_fds;
    claimed = registered = exclusive = false;
    return 0;
  }

  int Ioctl(int fd, unsigned long request, void* arg) override {
    if (fd != kFd || open_fds == 0) return Log("bad fd", -EBADF);
    switch (request) {
      case PPEXCL:
        if (registered) return Log("PPEXCL", exclusive ? 0 : -EINVAL);
        exclusive = true;
        return Log("PPEXCL", 0);
      case PPCLAIM:
        if (claimed) return Log("PPCLAIM", -EINVAL);
        if (!registered) {
          if (removed || (other_holder && exclusive)) return Log("PPCLAIM", -ENXIO);
          registered = true;
        }
        claimed = true;
        ctr = has_irq ? 0x1C : 0x0C;
        return Log("PPCLAIM", 0);
      case PPRELEASE:
        if (!claimed) return Log("PPRELEASE", -EINVAL);
        claimed = false;
        return Log("PPRELEASE", 0);
      case PPGETMODES:
        if (removed) return Log("PPGETMODES", -ENODEV);
        *static_cast<unsigned int*>(arg) = modes;
        return Log("PPGETMODES", 0);
    }
    auto& byte = *static_cast<unsigned char*>(arg);
    std::string name;
    switch (request) {
      case PPWDATA: name = "PPWDATA " + Hex(byte); break;
      case PPRDATA: name = "PPRDATA"; break;
      case PPWCONTROL: name = "PPWCONTROL " + Hex(byte); break;
      case PPRCONTROL: name = "PPRCONTROL"; break;
      case PPDATADIR: name = "PPDATADIR " + std::to_string(*static_cast<int*>(arg)); break;
      default: return Log("unknown request", -ENOTTY);
    }
    // The kernel: "claim the port first".
    if (!claimed) return Log(name, -EINVAL);
    if (removed) {
      if (request == PPRDATA || request == PPRCONTROL) byte = 0;
      return Log(name, 0);
    }
    switch (request) {
      case PPWDATA: data = byte; break;
      case PPRDATA: byte = LinesIn() ? input_lines : data; break;
      case PPWCONTROL:
        if (byte & 0x20) ctr |= 0x20;
        ctr = static_cast<std::uint8_t>((ctr & 0xF0) | (byte & 0x0F));
        break;
      case PPRCONTROL: byte = ctr & 0x0F; break;
      case PPDATADIR:
        ctr = *static_cast<int*>(arg) != 0 ? (ctr | 0x20) : (ctr & ~0x20);
        break;
    }
    return Log(name, 0);
  }

  // The calls of one kind, e.g. every "PPDATADIR ..." in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

 private:
  int Log(const std::string& call, int result) {
    calls.push_back(result == 0 ? call : call + " -> " + std::to_string(-result));
    return result;
  }
  static std::string Hex(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v);
    return text;
  }
};

}  // namespace koriban::testing
