#pragma once

#include <string>
#include <vector>

#include "core/fault.h"
#include "fake_mpsse.h"
#include "port/ftdi_driver.h"

namespace koriban::testing {

// libftdi over a USB with FTDI devices on it, each of them the one fake
// MPSSE engine: opening fails as the test says, and an unplugged device
// fails every request as libusb does once the device is gone.
class FakeMpsseDriver : public port::FtdiDriver {
 public:
  static port::FtdiDevice Ft232h(std::string serial = "FT1ABC", int bus = 1, int address = 4) {
    return {port::kFt232hProduct, bus, address, std::move(serial), true};
  }

  explicit FakeMpsseDriver(port::Port& board) : engine(board) {}

  // Set up by the test.
  std::vector<port::FtdiDevice> devices = {Ft232h()};
  port::FtdiOpenResult open_result = port::FtdiOpenResult::kOk;
  bool unplugged = false;
  std::string list_error;  // the USB cannot be searched

  // What happened.
  FakeMpsse engine;
  std::vector<std::string> calls;  // the requests other than reads and writes
  std::vector<port::FtdiDevice> opened;
  bool is_open = false;
  int writes = 0;  // USB writes
  int reads = 0;   // USB reads
  std::vector<std::uint8_t> sent;

  std::vector<port::FtdiDevice> List() override {
    calls.push_back("list");
    if (!list_error.empty()) throw core::Fault(list_error);
    if (unplugged) return {};
    return devices;
  }

  port::FtdiOpenResult Open(const port::FtdiDevice& device) override {
    calls.push_back("open " + port::DescribeDevice(device));
    if (unplugged) return port::FtdiOpenResult::kGone;
    if (open_result != port::FtdiOpenResult::kOk) return open_result;
    opened.push_back(device);
    is_open = true;
    return port::FtdiOpenResult::kOk;
  }

  void Close() override {
    if (is_open) calls.push_back("close");
    is_open = false;
  }

  int Reset() override { return Request("reset", [] {}); }
  int Purge() override { return Request("purge", [this] { engine.Purge(); }); }
  int SetLatencyTimer(std::uint8_t milliseconds) override {
    if (milliseconds < 1) return -1;  // libftdi: out of range
    return Request("latency " + std::to_string(milliseconds), [&] { engine.latency = milliseconds; });
  }
  int SetBitMode(std::uint8_t mask, std::uint8_t mode) override {
    return Request("bitmode " + std::to_string(mode), [&] { engine.SetBitMode(mask, mode); });
  }

  int Write(const std::uint8_t* data, int size) override {
    if (!is_open) return -666;
    if (unplugged) return Fail("usb bulk write failed", -1);
    ++writes;
    sent.insert(sent.end(), data, data + size);
    engine.Take(data, size);
    return size;
  }

  int Read(std::uint8_t* data, int size) override {
    if (!is_open) return -666;
    if (unplugged) return Fail("usb bulk read failed", -4);  // LIBUSB_ERROR_NO_DEVICE
    ++reads;
    return engine.Give(data, size);
  }

  std::string ErrorText() override { return error_; }

 private:
  template <typename Action>
  int Request(const std::string& name, Action action) {
    if (!is_open) return -666;
    calls.push_back(name);
    if (unplugged) return Fail("USB request failed", -1);
    action();
    return 0;
  }
  int Fail(const std::string& text, int code) {
    error_ = text;
    return code;
  }
  std::string error_;
};

}  // namespace koriban::testing
