/*
 * Finds, opens and talks to FTDI chips through libftdi, and turns its error codes into reasons the
 * operator can act on. List uses a context of its own and copies plain values out of the libusb
 * lists, so Open searches again and finds its device by product, bus and address. The opened
 * device lives in ftdi_ until Close, the next Open or the destructor frees it. The calls after
 * that pass straight to libftdi and return a negative code when there is no context.
 */
#include "port/ftdi_driver.h"

#include <ftdi.h>
#include <libusb.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/fault.h"

namespace koriban::port {

namespace {

// The search order is also the listing order: FT232Hs come before FT2232Hs, so a caller that takes
// the first match prefers an FT232H.
constexpr std::uint16_t kProducts[] = {kFt232hProduct, kFt2232hProduct};

// Three digits each, as the kernel names the nodes under /dev/bus/usb: bus 1, address 4 gives
// "001/004". Diagnose builds a path from it, so the padding matters.
std::string UsbNode(int bus, int address) {
  char node[32];
  std::snprintf(node, sizeof node, "%03d/%03d", bus, address);
  return node;
}

// A libftdi context of its own, freed however the scope is left.
struct Context {
  Context() : ftdi(ftdi_new()) {}
  ~Context() {
    if (ftdi != nullptr) ftdi_free(ftdi);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ftdi_context* ftdi;
};

// The libusb devices of one product, freed with the list.
struct DeviceList {
  DeviceList(ftdi_context* ftdi, std::uint16_t product) {
    count = ftdi_usb_find_all(ftdi, &head, kFtdiVendor, product);
  }
  ~DeviceList() { ftdi_list_free(&head); }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  ftdi_device_list* head = nullptr;
  int count = 0;
};

class LibftdiDriver : public FtdiDriver {
 public:
  ~LibftdiDriver() override { Close(); }

  std::vector<FtdiDevice> List() override {
    Context context;
    if (context.ftdi == nullptr) throw core::Fault("The USB could not be searched: libusb could not start.");
    std::vector<FtdiDevice> devices;
    for (const std::uint16_t product : kProducts) {
      // Declared after the context and so freed before it: the devices belong to that context's
      // libusb session.
      DeviceList list(context.ftdi, product);
      if (list.count < 0)
        throw core::Fault(std::string("The USB could not be searched: ") +
                          ftdi_get_error_string(context.ftdi) + ".");
      for (ftdi_device_list* item = list.head; item != nullptr; item = item->next) {
        FtdiDevice device;
        device.product = product;
        device.bus = libusb_get_bus_number(item->dev);
        device.address = libusb_get_device_address(item->dev);
        // Reading the serial number means opening the device, which needs
        // the same permission as using it.
        char serial[128] = "";
        // A device that cannot be opened does not end the listing: the buffer starts empty, so it
        // is listed with an empty serial and can still be chosen by bus and address.
        device.serial_readable =
            ftdi_usb_get_strings2(context.ftdi, item->dev, nullptr, 0, nullptr, 0, serial, sizeof serial) == 0;
        device.serial = serial;
        devices.push_back(device);
      }
    }
    return devices;
  }

  // Whatever was open is closed first. After a failed open ftdi_ is kept, so that ErrorText can
  // still give libftdi's reason; the next Open or Close frees it.
  FtdiOpenResult Open(const FtdiDevice& wanted) override {
    Close();
    ftdi_ = ftdi_new();
    if (ftdi_ == nullptr) return FtdiOpenResult::kOther;
    // Must come before the open, which claims the interface chosen here.
    ftdi_set_interface(ftdi_, INTERFACE_A);
    DeviceList list(ftdi_, wanted.product);
    for (ftdi_device_list* item = list.head; item != nullptr; item = item->next) {
      if (libusb_get_bus_number(item->dev) != wanted.bus ||
          libusb_get_device_address(item->dev) != wanted.address)
        continue;
      const int result = ftdi_usb_open_dev(ftdi_, item->dev);
      if (result == 0) return FtdiOpenResult::kOk;
      // Needs the list still alive, as item->dev is released with it.
      return Diagnose(result, item->dev, wanted);
    }
    return FtdiOpenResult::kGone;
  }

  // Clearing the pointer makes a second call do nothing, so the destructor can follow an explicit
  // Close.
  void Close() override {
    if (ftdi_ == nullptr) return;
    ftdi_usb_close(ftdi_);
    ftdi_free(ftdi_);
    ftdi_ = nullptr;
  }

  int Reset() override { return ftdi_ ? ftdi_usb_reset(ftdi_) : kUnavailable; }
  int Purge() override { return ftdi_ ? ftdi_tcioflush(ftdi_) : kUnavailable; }
  int SetLatencyTimer(std::uint8_t milliseconds) override {
    return ftdi_ ? ftdi_set_latency_timer(ftdi_, milliseconds) : kUnavailable;
  }
  int SetBitMode(std::uint8_t mask, std::uint8_t mode) override {
    return ftdi_ ? ftdi_set_bitmode(ftdi_, mask, mode) : kUnavailable;
  }
  int Write(const std::uint8_t* data, int size) override {
    return ftdi_ ? ftdi_write_data(ftdi_, data, size) : kUnavailable;
  }
  int Read(std::uint8_t* data, int size) override {
    return ftdi_ ? ftdi_read_data(ftdi_, data, size) : kUnavailable;
  }
  std::string ErrorText() override {
    if (ftdi_ == nullptr) return "the device is not open";
    const char* text = ftdi_get_error_string(ftdi_);
    return text != nullptr ? text : "";
  }

 private:
  static constexpr int kUnavailable = -666;  // libftdi's own code for a closed device

  // libftdi gives one code for several causes; the device node and the
  // kernel driver tell them apart.
  static FtdiOpenResult Diagnose(int result, libusb_device* dev, const FtdiDevice& wanted) {
    switch (result) {
      case -4: {  // libusb_open failed
        const std::string node = "/dev/bus/usb/" + UsbNode(wanted.bus, wanted.address);
        if (access(node.c_str(), R_OK | W_OK) == 0) return FtdiOpenResult::kOther;
        // A missing node means the device has left; any other errno from access counts as a
        // refusal.
        return errno == ENOENT ? FtdiOpenResult::kGone : FtdiOpenResult::kNoPermission;
      }
      case -8:  // the detach was refused for want of permission, and the claim failed
        return FtdiOpenResult::kNoPermission;
      case -3:   // the configuration could not be set: a driver holds the device
      case -11:  // the kernel driver could not be detached
        return FtdiOpenResult::kSerialDriverStayed;
      case -5: {  // the interface could not be claimed
        libusb_device_handle* handle = nullptr;
        // libftdi's own attempt has failed, so the device is opened again just to ask about
        // interface 0, which is interface A. An error from that query counts as no kernel driver.
        if (libusb_open(dev, &handle) != 0) return FtdiOpenResult::kInUse;
        const bool kernel = libusb_kernel_driver_active(handle, 0) == 1;
        libusb_close(handle);
        return kernel ? FtdiOpenResult::kSerialDriverStayed : FtdiOpenResult::kInUse;
      }
      default:
        return FtdiOpenResult::kOther;
    }
  }

  ftdi_context* ftdi_ = nullptr;
};

}  // namespace

std::string ChipName(std::uint16_t product) { return product == kFt2232hProduct ? "FT2232H" : "FT232H"; }

std::string DescribeDevice(const FtdiDevice& device) {
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04x:%04x", kFtdiVendor, device.product);
  std::string text = ChipName(device.product) + " " + ids + " on USB " + UsbNode(device.bus, device.address);
  if (!device.serial.empty()) text += ", serial " + device.serial;
  return text;
}

std::shared_ptr<FtdiDriver> SystemFtdiDriver() { return std::make_shared<LibftdiDriver>(); }

}  // namespace koriban::port
