#include "port/ppdev_port.h"

#include <linux/ioctl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <cstring>

#include "core/fault.h"
#include "port/register_address.h"

namespace koriban::port {

namespace {

constexpr std::uint8_t kDirectionBit = 0x20;
constexpr std::uint8_t kDriverControlBits = 0x0F;

std::string Reason(int error) { return std::strerror(error); }

std::string HeldByAnother(const std::string& device) {
  return "The parallel port " + device +
         " is held by another driver or program: most likely the printer driver lp, or "
         "another program using the port (a second koriban10, say). Unload lp "
         "(sudo modprobe -r lp) or end the other program, and try again.";
}

std::string OpenFailure(const std::string& device, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "No permission to open " + device +
             ". The user must be in the lp group (adduser USER lp, then log in again).";
    case ENOENT:
      return "There is no such device " + device +
             ". Load the kernel modules parport_pc and ppdev (modprobe parport_pc ppdev), "
             "or choose another port.";
    case ENXIO:
    case ENODEV:
      return "There is no parallel port behind " + device +
             ". Check that the modules parport_pc and ppdev are loaded and the port is "
             "enabled in the firmware setup.";
    default:
      return "Could not open " + device + ": " + Reason(error) + ".";
  }
}

}  // namespace

PpdevPort::PpdevPort(std::string device, std::shared_ptr<PpdevDriver> driver)
    : device_(std::move(device)), driver_(std::move(driver)) {
  const int fd = driver_->Open(device_);
  if (fd < 0) throw core::Fault(OpenFailure(device_, -fd));
  fd_ = fd;

  // PPEXCL only marks the descriptor; the kernel registers us on the port at
  // the claim, and refuses an exclusive registration there (ENXIO) while lp
  // or another program is registered on the port.
  int result = driver_->Ioctl(fd_, PPEXCL, nullptr);
  if (result == -ENOTTY)
    FailOpening(device_ + " is not a ppdev parallel-port device.");
  if (result < 0) FailOpening("Could not get exclusive use of " + device_ + ": " + Reason(-result) + ".");

  // The claim also sets the control register to 0x0C (0x1C with an interrupt
  // line), the data lines as outputs.
  result = driver_->Ioctl(fd_, PPCLAIM, nullptr);
  if (result == -ENXIO) FailOpening(HeldByAnother(device_));
  if (result < 0) FailOpening("Could not claim the parallel port " + device_ + ": " + Reason(-result) + ".");
  claimed_ = true;

  unsigned int modes = 0;
  result = driver_->Ioctl(fd_, PPGETMODES, &modes);
  if (result < 0) FailOpening("Could not ask " + device_ + " for its modes: " + Reason(-result) + ".");
  // Without the tristate mode the direction request is accepted and does
  // nothing: the data lines would stay outputs and the chip could never be
  // read. Better to refuse the port now than to read the port's own output.
  if ((modes & PARPORT_MODE_TRISTATE) == 0)
    FailOpening("The parallel port " + device_ +
                " cannot switch its data lines to input (it has no bidirectional mode), so "
                "the chip could never be read. Set the port to bidirectional (PS/2), EPP or "
                "ECP mode in the firmware setup.");
}

PpdevPort::~PpdevPort() {
  if (claimed_) driver_->Ioctl(fd_, PPRELEASE, nullptr);
  if (fd_ >= 0) driver_->Close(fd_);
}

// A removed port leaves the descriptor working, with reads of 0 and writes
// that go nowhere, so a transfer would run to its end and receive zeros. Only
// the mode request notices, as it looks the port up anew.
void PpdevPort::BeginTransfer() {
  unsigned int modes = 0;
  const int result = driver_->Ioctl(fd_, PPGETMODES, &modes);
  if (result == -ENODEV)
    throw core::Fault("The port is gone: " + device_ +
                      " has no parallel port behind it any more (was its card or dock removed, "
                      "or parport_pc unloaded?). Put it back or load the module; the next "
                      "transfer opens the port anew.");
  if (result < 0)
    throw core::Fault("Could not ask " + device_ + " whether its port is still there: " +
                      Reason(-result) + ".");
}

void PpdevPort::FailOpening(const std::string& description) {
  if (claimed_) driver_->Ioctl(fd_, PPRELEASE, nullptr);
  claimed_ = false;
  driver_->Close(fd_);
  fd_ = -1;
  throw core::Fault(description);
}

void PpdevPort::Request(unsigned long request, void* arg, const char* what) {
  const int result = driver_->Ioctl(fd_, request, arg);
  if (result < 0)
    throw core::Fault(std::string(what) + " of the parallel port " + device_ + " failed: " +
                      Reason(-result) + ".");
}

void PpdevPort::SetDirection(bool input) {
  int mode = input ? 1 : 0;
  Request(PPDATADIR, &mode, "Setting the data direction");
  direction_sent_ = true;
}

std::int16_t PpdevPort::InpB(std::uint16_t address) {
  unsigned char value = 0;
  if (RegisterAt(address) == Register::kData) {
    Request(PPRDATA, &value, "Reading the data register");
    return value;
  }
  Request(PPRCONTROL, &value, "Reading the control register");
  return static_cast<std::int16_t>((value & kDriverControlBits) | (control_ & ~kDriverControlBits & 0xFF));
}

void PpdevPort::OutB(std::uint16_t address, std::uint8_t value) {
  unsigned char byte = value;
  if (RegisterAt(address) == Register::kData) {
    Request(PPWDATA, &byte, "Writing the data register");
    return;
  }
  // Bit 5 stays out of the control write: the kernel would turn the lines to
  // input behind PPDATADIR's back, and log a complaint each time. When one
  // value changes the direction and bits 0 to 3 together, the two requests go
  // in the order that never has the port drive the lines while the board's
  // read enable may still be on: to input, the direction first; to output,
  // the control write first.
  const bool turn = !direction_sent_ || ((value ^ control_) & kDirectionBit) != 0;
  const bool to_input = (value & kDirectionBit) != 0;
  byte = value & kDriverControlBits;
  if (turn && to_input) SetDirection(true);
  Request(PPWCONTROL, &byte, "Writing the control register");
  if (turn && !to_input) SetDirection(false);
  control_ = value;
}

}  // namespace koriban::port
