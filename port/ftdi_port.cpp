#include "port/ftdi_port.h"

#include <algorithm>

#include "core/fault.h"
#include "port/register_address.h"

namespace koriban::port {

namespace {

// MPSSE commands (FTDI's AN_108).
constexpr std::uint8_t kSetLow = 0x80;     // value, direction: ADBUS
constexpr std::uint8_t kReadLow = 0x81;    // answers the ADBUS pin levels
constexpr std::uint8_t kSetHigh = 0x82;    // value, direction: ACBUS
constexpr std::uint8_t kSendImmediate = 0x87;
// No command has this code: the engine answers it with kBadCommand and the
// code, which tells an MPSSE engine from a chip in another mode.
constexpr std::uint8_t kNoSuchCommand = 0xAA;
constexpr std::uint8_t kBadCommand = 0xFA;

constexpr std::uint8_t kAllOut = 0xFF;
constexpr std::uint8_t kAllIn = 0x00;
// ACBUS0-3 carry control bits 0 to 3; ACBUS4-7 stay inputs.
constexpr std::uint8_t kControlPins = 0x0F;
// A PC port inverts nStrobe, nAutoFd and nSelectIn on their pins, not nInit.
constexpr std::uint8_t kInvertedOnPins = 0x0B;

constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kLinesIn = 0x20;
// As the board's latch holds them: chip select (active low), chip reset
// (active low).
constexpr std::uint8_t kSelectN = 0x04;
constexpr std::uint8_t kResetN = 0x08;

// A bound on the queue for a long run of writes with neither a read nor the
// chip's deselect (the link makes none), so that it cannot grow without end.
constexpr std::size_t kMostQueued = 768;
// As low as the chip allows: answers that no send immediate pushes out wait
// this long in the chip.
constexpr std::uint8_t kLatencyMilliseconds = 1;

std::string IdsLookedFor() {
  return "an FT232H (0403:6014) or an FT2232H (0403:6010, interface A)";
}

std::string NoDeviceFound(const FtdiSelector& selector, const std::vector<FtdiDevice>& devices) {
  if (devices.empty())
    return "No FTDI USB device found: looked for " + IdsLookedFor() +
           ". Plug it in; `koriban10 ports` lists what is there.";
  std::string found;
  for (const auto& device : devices) {
    if (!found.empty()) found += "; ";
    found += DescribeDevice(device);
    if (!device.serial_readable) found += " (serial number unreadable: no permission)";
  }
  return "No FTDI USB device found for ftdi:" + selector.Text() + ": looked for " + selector.Describe() +
         ", " + IdsLookedFor() + ". Found: " + found + ".";
}

}  // namespace

FtdiPort::FtdiPort(FtdiSelector selector, std::shared_ptr<FtdiDriver> driver,
                   std::chrono::milliseconds answer_limit)
    : selector_(std::move(selector)), driver_(std::move(driver)), answer_limit_(answer_limit) {
  Open();
}

FtdiPort::~FtdiPort() {
  if (!open_) return;
  // Leave the board as a chip without power would: every pin an input, and
  // the chip back in its reset (serial) mode for whoever comes next.
  try {
    Flush(false);
    const std::uint8_t release[] = {kSetLow, 0x00, kAllIn, kSetHigh, 0x00, kAllIn};
    driver_->Write(release, sizeof release);
    driver_->SetBitMode(0, kBitModeReset);
  } catch (const core::Fault&) {
    // The device went; there is nothing left to put back.
  }
  driver_->Close();
}

void FtdiPort::Open() {
  const std::vector<FtdiDevice> devices = driver_->List();
  const auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const FtdiDevice& d) { return selector_.Matches(d); });
  if (found == devices.end()) throw core::Fault(NoDeviceFound(selector_, devices));
  device_ = *found;
  const std::string name = DescribeDevice(device_);

  switch (driver_->Open(device_)) {
    case FtdiOpenResult::kOk:
      break;
    case FtdiOpenResult::kNoPermission:
      throw core::Fault("No permission to open the USB device " + name +
                        ". Install koriban10's package, whose udev rule gives the device to the user "
                        "at the desk and the plugdev group (adduser USER plugdev, then log in again), "
                        "and plug the device in again.");
    case FtdiOpenResult::kInUse:
      throw core::Fault("The USB device " + name +
                        " is in use by another program. Close that program and try again.");
    case FtdiOpenResult::kSerialDriverStayed:
      throw core::Fault("The kernel's serial driver ftdi_sio holds the USB device " + name +
                        " and could not be detached from it. Unload it (modprobe -r ftdi_sio) "
                        "and try again.");
    case FtdiOpenResult::kGone:
      throw core::Fault("The USB device " + name + " went away while it was being opened. "
                        "Plug it in again.");
    case FtdiOpenResult::kOther:
      throw core::Fault("Could not open the USB device " + name + ": " + driver_->ErrorText() + ".");
  }
  open_ = true;

  try {
    Check(driver_->Reset(), "Resetting");
    Check(driver_->Purge(), "Emptying the buffers of");
    Check(driver_->SetLatencyTimer(kLatencyMilliseconds), "Setting the latency timer of");
    Check(driver_->SetBitMode(0, kBitModeReset), "Resetting the mode of");
    Check(driver_->SetBitMode(0, kBitModeMpsse), "Entering MPSSE mode on");
  } catch (const core::Fault& fault) {
    FailOpening(fault.what());
  }
  queue_ = {kNoSuchCommand, kSendImmediate};
  Flush(true);
  std::uint8_t answer[2] = {};
  if (!Receive(answer, 2) || answer[0] != kBadCommand || answer[1] != kNoSuchCommand)
    FailOpening("The USB device " + name +
                " does not answer as an MPSSE engine, so it cannot drive the board's lines one by "
                "one. Is it an FT232H or FT2232H? Plug it in again and retry.");
}

void FtdiPort::OpenIfClosed() {
  if (!open_) Open();
}

void FtdiPort::Close() {
  driver_->Close();
  open_ = false;
  queue_.clear();
  low_value_.reset();
  low_direction_.reset();
  high_value_.reset();
  latched_.reset();
}

void FtdiPort::FailOpening(const std::string& description) {
  Close();
  throw core::Fault(description);
}

void FtdiPort::Lost(const std::string& what) {
  const std::string name = DescribeDevice(device_);
  const std::string error = driver_->ErrorText();
  Close();
  throw core::Fault("The USB device " + name + " stopped answering (" + what +
                    (error.empty() ? "" : ": " + error) +
                    "); was it unplugged? Plug it in again: the next transfer opens it afresh.");
}

void FtdiPort::Check(int result, const char* doing) {
  if (result < 0)
    throw core::Fault(std::string(doing) + " the USB device " + DescribeDevice(device_) +
                      " failed: " + driver_->ErrorText() + ". Plug it in again and retry.");
}

void FtdiPort::SetLow(std::uint8_t value, std::uint8_t direction) {
  if (low_value_ == value && low_direction_ == direction) return;
  queue_.insert(queue_.end(), {kSetLow, value, direction});
  low_value_ = value;
  low_direction_ = direction;
}

void FtdiPort::SetHigh(std::uint8_t value) {
  if (high_value_ == value) return;
  queue_.insert(queue_.end(), {kSetHigh, value, kControlPins});
  high_value_ = value;
}

void FtdiPort::Flush(bool answer_follows) {
  if (queue_.empty()) return;
  if (!answer_follows) ++traffic_.writes;
  const int size = static_cast<int>(queue_.size());
  const int written = driver_->Write(queue_.data(), size);
  if (written != size) Lost("sending commands failed");
  traffic_.bytes_sent += queue_.size();
  queue_.clear();
}

bool FtdiPort::Receive(std::uint8_t* bytes, int count) {
  const auto deadline = std::chrono::steady_clock::now() + answer_limit_;
  int got = 0;
  while (got < count) {
    const int n = driver_->Read(bytes + got, count - got);
    if (n < 0) Lost("reading its answer failed");
    got += n;
    if (n == 0 && std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

std::int16_t FtdiPort::InpB(std::uint16_t address) {
  const Register reg = RegisterAt(address);
  OpenIfClosed();
  if (reg == Register::kControl) return control_;
  queue_.insert(queue_.end(), {kReadLow, kSendImmediate});
  Flush(true);
  std::uint8_t pins = 0;
  if (!Receive(&pins, 1)) Lost("no answer came");
  ++traffic_.round_trips;
  return pins;
}

void FtdiPort::OutB(std::uint16_t address, std::uint8_t value) {
  const Register reg = RegisterAt(address);
  OpenIfClosed();
  const bool lines_in = (control_ & kLinesIn) != 0;
  if (reg == Register::kData) {
    data_ = value;
    SetLow(data_, lines_in ? kAllIn : kAllOut);
    return;
  }
  const bool rising = (control_ & kStrobe) == 0 && (value & kStrobe) != 0;
  control_ = value;
  // The lines turn first: at a strobe in the same write the board already
  // sees them as a PC port would show them.
  SetLow(data_, (value & kLinesIn) != 0 ? kAllIn : kAllOut);
  SetHigh((value ^ kInvertedOnPins) & kControlPins);
  if (rising) {
    // Lines turned to input float high at the board.
    const std::uint8_t latch = (value & kLinesIn) != 0 ? 0xFF : data_;
    const bool at_rest = (latch & kSelectN) != 0 || (latch & kResetN) == 0;
    if (at_rest && latched_ != latch) Flush(false);
    latched_ = latch;
  }
  if (queue_.size() >= kMostQueued) Flush(false);
}

}  // namespace koriban::port
