// One contract for every backend of the port interface, so that they cannot
// drift apart: what the link relies on (a register holds what was written,
// writes in call order) and that a stray address is a fault, not an access.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>

#include "core/fault.h"
#include "fake_direct_io.h"
#include "fake_mpsse_driver.h"
#include "fake_parport.h"
#include "port/direct_port.h"
#include "port/ftdi_port.h"
#include "port/lazy_port.h"
#include "port/ppdev_port.h"
#include "port/simulated_chip.h"
#include "port/text_trace_writer.h"
#include "port/trace_port.h"
#include "support/recording_port.h"

namespace koriban::port {
namespace {

// A recording port that also holds what was written, reads back like two
// registers and knows no other address.
class RegisterRecordingPort : public testing::RecordingPort {
 public:
  RegisterRecordingPort() {
    reader = [this](std::uint16_t address, int) { return registers_[Index(address)]; };
  }
  std::int16_t InpB(std::uint16_t address) override {
    Index(address);
    return RecordingPort::InpB(address);
  }
  void OutB(std::uint16_t address, std::uint8_t value) override {
    const int i = Index(address);
    RecordingPort::OutB(address, value);
    registers_[i] = value;
  }

 private:
  static int Index(std::uint16_t address) {
    if (address != kDataPort && address != kControlPort) throw core::Fault("no such register");
    return address == kDataPort ? 0 : 1;
  }
  std::array<std::int16_t, 2> registers_{};
};

struct Sim {
  SimulatedChip chip;
  Port& port() { return chip; }
};

struct TraceOverRecording {
  RegisterRecordingPort inner;
  std::ostringstream text;
  TextTraceWriter writer{text};
  TracePort trace{inner, writer};
  Port& port() { return trace; }
};

struct PpdevOverFakeKernel {
  std::shared_ptr<testing::FakeParport> kernel = std::make_shared<testing::FakeParport>();
  PpdevPort ppdev{"/dev/parport0", kernel};
  Port& port() { return ppdev; }
};

struct DirectOverFakeIo {
  std::shared_ptr<testing::FakeDirectIo> io = std::make_shared<testing::FakeDirectIo>(0xD100);
  DirectPort direct{0xD100, io};
  Port& port() { return direct; }
};

struct FtdiOverFakeEngine {
  SimulatedChip board;
  std::shared_ptr<testing::FakeMpsseDriver> usb = std::make_shared<testing::FakeMpsseDriver>(board);
  FtdiPort ftdi{{}, usb};
  Port& port() { return ftdi; }
};

struct LazyOverSim {
  LazyPort lazy{[] { return std::make_unique<SimulatedChip>(); }, "simulated chip"};
  Port& port() { return lazy; }
};

template <typename Backend>
class PortContract : public ::testing::Test {
 protected:
  Port& port() { return backend_.port(); }
  Backend backend_;
};

struct BackendName {
  template <typename T>
  static std::string GetName(int) {
    if (std::is_same_v<T, Sim>) return "SimulatedChip";
    if (std::is_same_v<T, TraceOverRecording>) return "TracePort";
    if (std::is_same_v<T, PpdevOverFakeKernel>) return "PpdevPort";
    if (std::is_same_v<T, DirectOverFakeIo>) return "DirectPort";
    if (std::is_same_v<T, FtdiOverFakeEngine>) return "FtdiPort";
    return "LazyPort";
  }
};

using Backends = ::testing::Types<Sim, TraceOverRecording, PpdevOverFakeKernel, DirectOverFakeIo,
                                  FtdiOverFakeEngine, LazyOverSim>;
TYPED_TEST_SUITE(PortContract, Backends, BackendName);

TYPED_TEST(PortContract, ControlRegisterReadsBackEveryValueWritten) {
  for (int v = 0; v < 256; ++v) {
    this->port().OutB(kControlPort, static_cast<std::uint8_t>(v));
    ASSERT_EQ(this->port().InpB(kControlPort), v);
  }
}

// The lines go to input and back first: a backend that cannot turn them back
// to outputs reads something else than it wrote.
TYPED_TEST(PortContract, DataRegisterReadsBackWhileTheLinesAreOutputs) {
  this->port().OutB(kControlPort, 0x20);
  this->port().OutB(kControlPort, 0x28);
  this->port().OutB(kControlPort, 0x20);
  this->port().OutB(kControlPort, 0x00);
  for (int v = 0; v < 256; ++v) {
    this->port().OutB(kDataPort, static_cast<std::uint8_t>(v));
    ASSERT_EQ(this->port().InpB(kDataPort), v);
  }
}

TYPED_TEST(PortContract, AnyOtherAddressIsAFaultAndTheRegistersStayAsTheyWere) {
  this->port().OutB(kDataPort, 0x0C);
  this->port().OutB(kControlPort, 0x05);
  for (const std::uint16_t address : {0, 887, 889, 891, 0x278, 0xFFFF}) {
    EXPECT_THROW(this->port().InpB(address), core::Fault) << address;
    EXPECT_THROW(this->port().OutB(address, 0xFF), core::Fault) << address;
  }
  EXPECT_EQ(this->port().InpB(kDataPort), 0x0C);
  EXPECT_EQ(this->port().InpB(kControlPort), 0x05);
}

}  // namespace
}  // namespace koriban::port
