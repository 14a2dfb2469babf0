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

// A parallel port behind Linux's ppdev as the kernel presents it: register
// requests fail until the port is claimed; the control write takes bits 0 to
// 3 only, but a set bit 5 in it turns the lines to input (and a clear one
// never turns them back); the control read gives bits 0 to 3 of the driver's
// copy; the direction request does something only on a tristate port.
class FakeParport : public port::PpdevDriver {
 public:
  static constexpr int kFd = 3;

  // Set up by the test.
  int open_error = 0;   // errno of open
  int excl_error = 0;   // errno of PPEXCL
  int claim_error = 0;  // errno of PPCLAIM
  int register_error = 0;  // errno of every register request once claimed
  unsigned int modes = PARPORT_MODE_PCSPP | PARPORT_MODE_TRISTATE;
  std::uint8_t input_lines = 0xFF;  // what the data lines show as inputs

  // What happened.
  std::vector<std::string> calls;
  int open_fds = 0;
  bool claimed = false;
  std::uint8_t data = 0;
  std::uint8_t ctr = 0;  // the driver's copy of the control register

  bool LinesIn() const { return (ctr & 0x20) != 0 && (modes & PARPORT_MODE_TRISTATE) != 0; }

  int Open(const std::string& path) override {
    calls.push_back("open " + path);
    if (open_error != 0) return -open_error;
    ++open_fds;
    return kFd;
  }

  int Close(int fd) override {
    calls.push_back("close");
    if (fd != kFd || open_fds == 0) return -EBADF;
    --open_fds;
    return 0;
  }

  int Ioctl(int fd, unsigned long request, void* arg) override {
    if (fd != kFd || open_fds == 0) return Log("bad fd", -EBADF);
    switch (request) {
      case PPEXCL:
        return Log("PPEXCL", -excl_error);
      case PPCLAIM:
        if (claimed || claim_error != 0) return Log("PPCLAIM", claimed ? -EINVAL : -claim_error);
        claimed = true;
        return Log("PPCLAIM", 0);
      case PPRELEASE:
        if (!claimed) return Log("PPRELEASE", -EINVAL);
        claimed = false;
        return Log("PPRELEASE", 0);
      case PPGETMODES:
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
    if (register_error != 0) return Log(name, -register_error);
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
