#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace koriban::port {

// The two FTDI chips with an MPSSE engine that the ftdi port drives, by
// their USB vendor and product IDs. Of the FT2232H only interface A is used.
inline constexpr std::uint16_t kFtdiVendor = 0x0403;
inline constexpr std::uint16_t kFt232hProduct = 0x6014;
inline constexpr std::uint16_t kFt2232hProduct = 0x6010;

// The chip's bit modes (its SET_BITMODE request, as libftdi passes it on).
inline constexpr std::uint8_t kBitModeReset = 0x00;
inline constexpr std::uint8_t kBitModeMpsse = 0x02;

// One FT232H or FT2232H on the USB, as a listing finds it.
struct FtdiDevice {
  std::uint16_t product = kFt232hProduct;
  int bus = 0;
  int address = 0;
  std::string serial;            // empty when it has none or it could not be read
  bool serial_readable = true;   // false when the device could not be opened to ask
  bool operator==(const FtdiDevice&) const = default;
};

// "FT232H" or "FT2232H".
std::string ChipName(std::uint16_t product);
// "FT232H 0403:6014 on USB 001/004, serial FT1ABC".
std::string DescribeDevice(const FtdiDevice& device);

// Why opening a device failed, told apart so that the operator is told what
// to do about it.
enum class FtdiOpenResult { kOk, kNoPermission, kInUse, kSerialDriverStayed, kGone, kOther };

// The libftdi calls the ftdi port makes, on one device at a time, so that
// tests can put a model of the chip behind it. Except List and Open, each
// returns what libftdi returns: 0 or a byte count on success, a negative
// code on failure, with ErrorText saying more.
class FtdiDriver {
 public:
  virtual ~FtdiDriver() = default;
  // Every FT232H and FT2232H on the USB. Raises core::Fault only when the USB
  // cannot be searched at all.
  virtual std::vector<FtdiDevice> List() = 0;
  // Opens interface A of device (libftdi detaches the kernel's serial driver
  // from it first).
  virtual FtdiOpenResult Open(const FtdiDevice& device) = 0;
  virtual void Close() = 0;
  virtual int Reset() = 0;
  // Empties the chip's buffers both ways.
  virtual int Purge() = 0;
  virtual int SetLatencyTimer(std::uint8_t milliseconds) = 0;
  virtual int SetBitMode(std::uint8_t mask, std::uint8_t mode) = 0;
  virtual int Write(const std::uint8_t* data, int size) = 0;
  // What the chip has sent, up to size bytes; 0 when nothing has come yet.
  virtual int Read(std::uint8_t* data, int size) = 0;
  virtual std::string ErrorText() = 0;
};

// The real thing: libftdi over libusb.
std::shared_ptr<FtdiDriver> SystemFtdiDriver();

}  // namespace koriban::port
