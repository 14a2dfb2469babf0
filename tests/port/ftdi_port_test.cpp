/*
 * Checks the FTDI port by driving it through register accesses and whole link transfers, then
 * comparing pins, USB requests and chip state with what a PC parallel port would give. In the
 * fixture a register write is queued in the port, goes through the fake driver to the fake engine,
 * and from the engine's pins into the simulated chip's registers; a data read comes back the same
 * way. Because writes are queued, a test reads the data register or finishes a link transfer
 * before it looks at the pins. The last tests need no fixture: they cover port names, the list of
 * ports and the system driver.
 */
#include "port/ftdi_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "fake_mpsse_driver.h"
#include "link/chip_link.h"
#include "port/port_choice.h"
#include "port/simulated_chip.h"
#include "support/temp_folder.h"

namespace koriban::port {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::FakeMpsseDriver;

constexpr auto kShortWait = std::chrono::milliseconds(20);

// The ftdi port over the fake engine, with the simulated chip on its pins.
class FtdiPortTest : public ::testing::Test {
 protected:
  std::unique_ptr<FtdiPort> Open(FtdiSelector selector = {}) {
    return std::make_unique<FtdiPort>(selector, usb_, kShortWait);
  }
  // Gives the text of the Fault that opening threw. When nothing was thrown it returns "opened",
  // so a HasSubstr check on it fails with a readable value; an exception of another type passes
  // through and fails the test.
  std::string OpenFailure(FtdiSelector selector = {}) {
    try {
      Open(selector);
    } catch (const core::Fault& fault) {
      return fault.what();
    }
    return "opened";
  }

  // Must be declared before usb_: the fake engine keeps a reference to the chip and already writes
  // both of its registers in its constructor.
  SimulatedChip chip_;
  std::shared_ptr<FakeMpsseDriver> usb_ = std::make_shared<FakeMpsseDriver>(chip_);
  // The same object the port shares. The fixture keeps it alive, so a test can still look at the
  // calls and pins after the port is gone.
  FakeMpsseDriver& fake_ = *usb_;
  core::RecordingOperator op_;
  core::MemoryWindow window_;
};

TEST_F(FtdiPortTest, OpeningResetsPurgesSetsTheLatencyLowAndChecksTheEngineAnswers) {
  auto port = Open();
  EXPECT_THAT(fake_.calls, ElementsAre("list", "open FT232H 0403:6014 on USB 001/004, serial FT1ABC", "reset",
                                       "purge", "latency 1", "bitmode 0", "bitmode 2"));
  EXPECT_TRUE(fake_.engine.mpsse());
  // The check at open sends one code that is no command. The engine counts it and answers 0xFA and
  // the code, which a plain serial chip would not do.
  EXPECT_EQ(fake_.engine.bad_commands, 1);
  // Zero means that the answer to the check was pushed out with 0x87 before the port read it.
  EXPECT_EQ(fake_.engine.latency_waits, 0);
  // Nothing is driven before the first register write.
  EXPECT_EQ(fake_.engine.adbus_direction, 0x00);
  EXPECT_EQ(fake_.engine.acbus_direction, 0x00);
}

TEST_F(FtdiPortTest, AChipThatIsNotAnMpsseEngineIsFoundAtOpenAndLeftClosed) {
  // The mode request still succeeds on such a chip; it just drops the bytes and gives nothing
  // back. So the missing answer is the only sign the port can go by.
  fake_.engine.has_mpsse = false;
  EXPECT_THAT(OpenFailure(), HasSubstr("does not answer as an MPSSE engine"));
  // The failed open hands no port to the test, so the device has to be closed on the way out of
  // the failure itself.
  EXPECT_FALSE(fake_.is_open);
}

TEST_F(FtdiPortTest, NoDeviceSaysWhichIdsItLookedFor) {
  fake_.devices.clear();
  const std::string text = OpenFailure();
  EXPECT_THAT(text, HasSubstr("No FTDI USB device found"));
  EXPECT_THAT(text, HasSubstr("0403:6014"));
  EXPECT_THAT(text, HasSubstr("0403:6010"));
  // A selector that matches nothing names what was asked for and what is there.
  fake_.devices = {FakeMpsseDriver::Ft232h("FT9XYZ")};
  // With its serial number unreadable, the device cannot match a selector that asks for one, and
  // the message has to say why the number is not shown.
  fake_.devices[0].serial.clear();
  fake_.devices[0].serial_readable = false;
  const std::string other = OpenFailure(*ParseFtdiSelector("FT1ABC"));
  EXPECT_THAT(other, HasSubstr("serial number FT1ABC"));
  EXPECT_THAT(other, HasSubstr("Found: FT232H 0403:6014 on USB 001/004 (serial number unreadable: no permission)"));
  EXPECT_FALSE(fake_.is_open);
}

TEST_F(FtdiPortTest, TheSelectorPicksTheDevice) {
  const FtdiDevice a = FakeMpsseDriver::Ft232h("FTAAAA", 1, 4);
  FtdiDevice b = FakeMpsseDriver::Ft232h("FTBBBB", 3, 9);
  b.product = kFt2232hProduct;
  fake_.devices = {a, b};
  struct Case {
    const char* selector;
    // An empty selector takes the first device listed, here a, although two are present. Bus and
    // address match as numbers, so 1/4 finds the device shown as 001/004.
    FtdiDevice device;
  } cases[] = {{"", a}, {"FTBBBB", b}, {"s:FTAAAA", a}, {"d:003/009", b}, {"d:1/4", a}};
  for (const auto& c : cases) {
    fake_.opened.clear();
    // The returned port is a temporary, destroyed at the end of this statement, so the device is
    // closed again before the next case opens one.
    Open(*ParseFtdiSelector(c.selector));
    EXPECT_THAT(fake_.opened, ElementsAre(c.device)) << c.selector;
  }
}

TEST_F(FtdiPortTest, OpenFailuresSayWhatToDo) {
  struct Case {
    FtdiOpenResult result;
    std::vector<const char*> says;
  } cases[] = {
      {FtdiOpenResult::kNoPermission, {"No permission", "001/004", "udev rule", "plugdev"}},
      {FtdiOpenResult::kInUse, {"in use by another program"}},
      {FtdiOpenResult::kSerialDriverStayed, {"ftdi_sio", "could not be detached", "modprobe -r ftdi_sio"}},
  };
  for (const auto& c : cases) {
    fake_.open_result = c.result;
    const std::string text = OpenFailure();
    for (const char* part : c.says) EXPECT_THAT(text, HasSubstr(part));
  }
}

// A PC port's pins for the same register writes: control bits 0, 1 and 3
// inverted, bit 2 not; bit 5 turns ADBUS to input and back.
TEST_F(FtdiPortTest, PinsTakeThePcPortsLevels) {
  auto port = Open();
  // The expected ACBUS value is the low four control bits XOR 0x0B. For 0x29 that is 0x09 ^ 0x0B =
  // 0x02, and bit 5 makes ADBUS an input (direction 0x00). For 0xC4 it is 0x04 ^ 0x0B = 0x0F: bits
  // 6 and 7 reach no pin, but still read back.
  struct Case {
    std::uint8_t control;
    std::uint8_t acbus;
    std::uint8_t adbus_direction;
  } cases[] = {{0x00, 0x0B, 0xFF}, {0x01, 0x0A, 0xFF}, {0x02, 0x09, 0xFF}, {0x04, 0x0F, 0xFF},
               {0x08, 0x03, 0xFF}, {0x0F, 0x04, 0xFF}, {0x20, 0x0B, 0x00}, {0x29, 0x02, 0x00},
               {0xC4, 0x0F, 0xFF}, {0x00, 0x0B, 0xFF}};
  port->OutB(kDataPort, 0xA5);
  for (const auto& c : cases) {
    port->OutB(kControlPort, c.control);
    port->InpB(kDataPort);  // sends what is queued
    EXPECT_EQ(fake_.engine.AcbusLevels() & 0x0F, c.acbus) << int{c.control};
    EXPECT_EQ(fake_.engine.acbus_direction, 0x0F) << int{c.control};
    EXPECT_EQ(fake_.engine.adbus_direction, c.adbus_direction) << int{c.control};
    // Turning the lines to input must leave the output value alone, so that turning them back
    // drives the same byte without a new data write.
    EXPECT_EQ(fake_.engine.adbus_value, 0xA5) << int{c.control};
    EXPECT_EQ(port->InpB(kControlPort), c.control);
  }
}

// One write that turns the lines and raises the strobe: the board latches
// what the lines show after the write, as with a PC port.
TEST_F(FtdiPortTest, TheLinesTurnBeforeAStrobeInTheSameWrite) {
  auto port = Open();
  port->OutB(kDataPort, 0x08);
  port->OutB(kControlPort, 0x20);
  // ADBUS has to become an output before ACBUS raises the strobe. The other way round, the latch
  // would take the floating lines, 0xFF, instead of 0x08.
  port->OutB(kControlPort, 0x01);  // lines out, strobe up
  port->InpB(kDataPort);
  EXPECT_EQ(chip_.lines(), 0x08);
  // Drops the strobe first, so that the next write is a new rising edge for the latch.
  port->OutB(kControlPort, 0x20);
  port->OutB(kControlPort, 0x21);  // lines still in: they float high
  port->InpB(kDataPort);
  EXPECT_EQ(chip_.lines(), 0xFF);
}

// Any order of register accesses, not only the link's: every read answers
// and the chip ends as on the registers themselves.
TEST_F(FtdiPortTest, RandomAccessesGiveWhatTheRegistersGive) {
  auto port = Open();
  SimulatedChip direct;
  // The fixed seed gives the same sequence on every run, so the step number printed by a failure
  // leads back to the same access.
  std::mt19937 random(15);
  // Mostly selected and out of reset, the lines mostly outputs, so that
  // bytes get through; now and then anything at all.
  auto pick = [&](std::uint8_t keep_set, std::uint8_t keep_clear) {
    // The masks force some bits. With keep_set 0x08 and keep_clear 0x20, 0x61 becomes 0x69 and
    // then 0x49. About one value in 64 skips the masks.
    const auto value = static_cast<std::uint8_t>(random());
    if (random() % 64 == 0) return value;
    return static_cast<std::uint8_t>((value | keep_set) & ~keep_clear);
  };
  for (int i = 0; i < 20000; ++i) {
    switch (random() % 4) {
      case 0: {
        const std::uint8_t value = pick(0x08, 0x04);
        port->OutB(kDataPort, value);
        direct.OutB(kDataPort, value);
        break;
      }
      // Control writes get two of the four cases, so they make up about half of the steps.
      case 1:
      case 2: {
        const std::uint8_t value = pick(0x08, 0x20);
        port->OutB(kControlPort, value);
        direct.OutB(kControlPort, value);
        break;
      }
      case 3:
        if (random() % 2 == 0) {  // as a poll reads
          port->OutB(kControlPort, 0x28);
          direct.OutB(kControlPort, 0x28);
        }
        // Both sides must be read equally often, as a data read counts as a busy poll on the chip.
        // It also sends the queued writes, so the latches can be compared only after it.
        ASSERT_EQ(port->InpB(kDataPort), direct.InpB(kDataPort)) << i;
        ASSERT_EQ(chip_.lines(), direct.lines()) << i;
        break;
    }
  }
  EXPECT_EQ(port->InpB(kDataPort), direct.InpB(kDataPort));  // sends what is queued
  // Keeps the comparison below from passing on two empty or nearly empty lists.
  EXPECT_GT(direct.bytes_taken().size(), 10u);
  EXPECT_EQ(chip_.bytes_taken(), direct.bytes_taken());
  EXPECT_EQ(chip_.state(), direct.state());
}

TEST_F(FtdiPortTest, OnlyADataReadGoesToTheChipAndBack) {
  auto port = Open();
  // Opening has already made USB writes of its own for the engine check, so the test counts from
  // here.
  const int writes = fake_.writes;
  port->OutB(kDataPort, 0x08);
  port->OutB(kControlPort, 0x00);
  EXPECT_EQ(port->InpB(kControlPort), 0x00);
  EXPECT_EQ(fake_.writes, writes);  // still queued
  EXPECT_EQ(port->InpB(kDataPort), 0x08);
  // Both register writes and the read command travel in a single USB write.
  EXPECT_EQ(fake_.writes, writes + 1);
  // The exchange made while opening is not part of this count.
  EXPECT_EQ(port->traffic().round_trips, 1u);
  EXPECT_EQ(fake_.engine.latency_waits, 0);  // sent back at once
}

TEST_F(FtdiPortTest, TransfersCostOneRoundTripPerDataReadAndOneWriteAtTheEnd) {
  auto port = Open();
  link::ChipLink link(*port, op_, window_);
  link.SendByte(0x40);  // the chip is idle: one poll
  // The counts run on from one transfer to the next, hence the sums below. A round trip's own USB
  // write is not included in writes, which counts only sends that wait for no answer.
  EXPECT_EQ(port->traffic().round_trips, 1u);
  EXPECT_EQ(port->traffic().writes, 2u);  // the select's first latch, then the end
  link.SendByte(0x41);  // busy for three polls after the last byte
  // Three polls find the chip busy and the fourth finds it ready: 1 + 4 = 5.
  EXPECT_EQ(port->traffic().round_trips, 1u + 4u);
  EXPECT_EQ(port->traffic().writes, 3u);
  link.ReceiveByte();
  EXPECT_EQ(port->traffic().round_trips, 5u + 4u + 8u);
  EXPECT_EQ(port->traffic().writes, 4u);
  link.ResetChip();
  EXPECT_EQ(port->traffic().writes, 6u);  // either half of the pulse reaches the chip at once
  EXPECT_EQ(fake_.engine.latency_waits, 0);
  EXPECT_THAT(op_.messages, IsEmpty());
}

TEST_F(FtdiPortTest, ASendReachesTheChipThoughNoReadFollows) {
  auto port = Open();
  link::ChipLink link(*port, op_, window_);
  link.SendByte(0x24);
  link.SendByte(0x07);
  // Looks at the chip with no port read in between, so the bytes can only be there if the link had
  // the queue sent at the end of each transfer.
  EXPECT_THAT(chip_.bytes_taken(), ElementsAre(0x24, 0x07));
  EXPECT_EQ(chip_.lines(), 0x0C);
  link.ResetChip();
  EXPECT_EQ(chip_.state(), ChipState{});
}

TEST_F(FtdiPortTest, AnUnpluggedDeviceGivesOneReportPerTransferAndIsOpenedAgainWhenBack) {
  auto port = Open();
  link::ChipLink link(*port, op_, window_);
  link.SendByte(0x28);
  // Only the USB requests fail from here on. The simulated chip keeps its state, so it still waits
  // for the argument of 0x28.
  fake_.unplugged = true;
  link.SendByte(0x03);
  link.ReceiveByte();
  link.SendByte(0x05);
  // The first transfer finds the open device dead; the two after it each try to open again and
  // find none listed. That makes one message per transfer.
  ASSERT_EQ(op_.messages.size(), 3u);
  EXPECT_THAT(op_.messages[0].text, HasSubstr("stopped answering"));
  EXPECT_THAT(op_.messages[0].text, HasSubstr("unplugged"));
  EXPECT_THAT(op_.messages[1].text, HasSubstr("No FTDI USB device found"));
  EXPECT_TRUE(window_.output().empty());
  fake_.unplugged = false;
  link.SendByte(0x06);
  EXPECT_EQ(op_.messages.size(), 3u);
  // The first open and the one made within the last SendByte. The failed attempts found no device
  // in the list and so never got as far as opening one.
  EXPECT_EQ(fake_.opened.size(), 2u);
  // The chip got the command and, after the partial byte was dropped, its argument.
  EXPECT_EQ(chip_.bytes_taken().back(), 0x06);
  EXPECT_EQ(chip_.state().volume, 0x06);
}

TEST_F(FtdiPortTest, AtExitThePinsAreInputsAndTheChipIsBackInResetMode) {
  {
    auto port = Open();
    link::ChipLink link(*port, op_, window_);
    link.SendByte(0x40);
    // Shows that the pins were driven while the port was open, so the zero directions below come
    // from closing it.
    EXPECT_EQ(fake_.engine.adbus_direction, 0xFF);
  }
  EXPECT_EQ(fake_.engine.adbus_direction, 0x00);
  EXPECT_EQ(fake_.engine.acbus_direction, 0x00);
  EXPECT_FALSE(fake_.engine.mpsse());
  EXPECT_FALSE(fake_.is_open);
  EXPECT_EQ(fake_.calls.back(), "close");
}

TEST(FtdiPortChoiceTest, FtdiIsChosenByNameWithAnOptionalSelector) {
  using Kind = PortChoice::Kind;
  EXPECT_EQ(ParsePortChoice("ftdi").kind, Kind::kFtdi);
  EXPECT_EQ(ParsePortChoice("ftdi").device, "");
  // A bare serial number gets the s: prefix, and bus and address are padded to three digits, so
  // each device has one spelling however it was typed.
  EXPECT_EQ(ParsePortChoice("ftdi:FT1ABC").device, "s:FT1ABC");
  EXPECT_EQ(ParsePortChoice("ftdi:s:FT1ABC").device, "s:FT1ABC");
  EXPECT_EQ(ParsePortChoice("ftdi:d:2/17").device, "d:002/017");
  // The padded form parses back to the same numbers: 017 is decimal 17, not octal.
  EXPECT_EQ(ParseFtdiSelector("d:002/017"), (FtdiSelector{FtdiSelector::Kind::kBusDevice, "", 2, 17}));
  // A colon promises a selector, so "ftdi:" is refused although plain "ftdi" is accepted.
  for (const char* bad : {"ftdi:", "ftdi:s:", "ftdi:d:2", "ftdi:d:x/1", "ftdi:d:1/"}) {
    EXPECT_THAT([&] { ParsePortChoice(bad); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("--port ftdi"))) << bad;
  }
  EXPECT_EQ(DescribePort(ParsePortChoice("ftdi")), "FTDI USB (FT232H or FT2232H)");
  EXPECT_EQ(DescribePort(ParsePortChoice("ftdi:d:2/17")), "FTDI USB d:002/017");
  // auto never picks a USB port.
  EXPECT_EQ(ResolvePortChoice(PortChoice{}, [](const std::string&) { return false; }).kind, Kind::kSim);
}

TEST(AvailablePortsTest, ListsTheParallelPortsTheFtdiDevicesAndTheSimulatedChip) {
  testing::TempFolder dev;
  // Ports are listed by number, not as text, where parport10 would come before parport2. ttyS0
  // must be left out.
  for (const char* name : {"parport10", "parport0", "parport2", "ttyS0"}) dev.Write(name, "");
  SimulatedChip board;
  testing::FakeMpsseDriver usb(board);
  FtdiDevice hidden = FakeMpsseDriver::Ft232h("", 2, 7);
  hidden.product = kFt2232hProduct;
  // Without a readable serial number the entry has to select the device by bus and address, as
  // ftdi:d:002/007.
  hidden.serial_readable = false;
  usb.devices = {FakeMpsseDriver::Ft232h("FT1ABC", 1, 4), hidden};
  const AvailablePorts found = ListAvailablePorts(usb, dev.path().string());
  const std::string parport = dev.Path("parport");
  EXPECT_THAT(found.ports,
              ElementsAre(AvailablePort{"ppdev:" + parport + "0", "parallel port " + parport + "0"},
                          AvailablePort{"ppdev:" + parport + "2", "parallel port " + parport + "2"},
                          AvailablePort{"ppdev:" + parport + "10", "parallel port " + parport + "10"},
                          AvailablePort{"ftdi:s:FT1ABC", "FT232H 0403:6014 on USB 001/004, serial FT1ABC"},
                          AvailablePort{"ftdi:d:002/007",
                                        "FT2232H 0403:6010 on USB 002/007 (serial number unreadable: no permission)"},
                          AvailablePort{"sim", "simulated chip"}));
  EXPECT_EQ(found.usb_error, "");
  // Every text it gives selects that port.
  for (const auto& p : found.ports) EXPECT_NO_THROW(ParsePortChoice(p.port_text)) << p.port_text;

  // Makes the fake's List throw. The listing must catch that and hand the text over in usb_error,
  // still offering the simulated chip; a missing device folder just adds no ports.
  usb.list_error = "The USB could not be searched: libusb could not start.";
  const AvailablePorts without_usb = ListAvailablePorts(usb, dev.Path("nothing-here"));
  EXPECT_THAT(without_usb.ports, ElementsAre(AvailablePort{"sim", "simulated chip"}));
  EXPECT_EQ(without_usb.usb_error, usb.list_error);
}

// libftdi and libusb themselves, on a machine without an FTDI device (there
// is none here, nor on the CI machine).
TEST(SystemFtdiDriverTest, WithNoDeviceTheListIsEmptyAndOpeningSaysNoneWasFound) {
  const auto usb = SystemFtdiDriver();
  std::vector<FtdiDevice> devices;
  ASSERT_NO_THROW(devices = usb->List());
  // With a real device attached the checks below would open and drive it, so the test stops here.
  if (!devices.empty()) GTEST_SKIP() << "an FTDI device is plugged in: " << DescribeDevice(devices[0]);
  try {
    FtdiPort port;
    FAIL() << "opened";
  } catch (const core::Fault& fault) {
    EXPECT_THAT(fault.what(), HasSubstr("No FTDI USB device found"));
    EXPECT_THAT(fault.what(), HasSubstr("0403:6014"));
  }
  EXPECT_EQ(usb->Open(FakeMpsseDriver::Ft232h()), FtdiOpenResult::kGone);
  // No device is open on this driver, so the write must report an error as a negative number.
  EXPECT_LT(usb->Write(reinterpret_cast<const std::uint8_t*>("\x87"), 1), 0);
}

}  // namespace
}  // namespace koriban::port
