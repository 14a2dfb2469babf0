#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "port/port.h"
#include "port/ppdev_driver.h"

namespace koriban::port {

// The port through Linux's user-space parallel-port driver (/dev/parportN).
// The constructor opens the device, asks for exclusive use and claims the
// port, and the claim is kept until the object goes; any failure raises
// core::Fault with a description that says what to do about it.
//
// Two things of the kernel driver shape the mapping. Its control write passes
// only bits 0 to 3 to the hardware, and setting bit 5 through it turns the
// data lines to input while clearing it never turns them back, so the data
// direction goes through PPDATADIR instead, whenever bit 5 of the value
// written changes. Its control read gives bits 0 to 3 of its own copy only, so
// a control read answers those four bits from the driver and bits 4 to 7 from
// the last value written here.
class PpdevPort : public Port {
 public:
  explicit PpdevPort(std::string device,
                     std::shared_ptr<PpdevDriver> driver = SystemPpdevDriver());
  ~PpdevPort() override;
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  std::int16_t InpB(std::uint16_t address) override;
  void OutB(std::uint16_t address, std::uint8_t value) override;
  // One PPGETMODES: a port that was removed reads 0 at every register and
  // fails only there.
  void BeginTransfer() override;

  const std::string& device() const { return device_; }

 private:
  void Request(unsigned long request, void* arg, const char* what);
  void SetDirection(bool input);
  [[noreturn]] void FailOpening(const std::string& description);

  std::string device_;
  std::shared_ptr<PpdevDriver> driver_;
  int fd_ = -1;
  bool claimed_ = false;
  // The last control value written; 0 until the first write.
  std::uint8_t control_ = 0;
  bool direction_sent_ = false;
};

}  // namespace koriban::port
