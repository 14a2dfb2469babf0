#include "port/ppdev_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "fake_parport.h"
#include "link/chip_link.h"
#include "support/temp_folder.h"

namespace koriban::port {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::FakeParport;

class PpdevPortTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeParport> kernel_ = std::make_shared<FakeParport>();
};

TEST_F(PpdevPortTest, ClaimsExclusivelyBeforeAnyRegisterAccessAndReleasesAtTheEnd) {
  {
    PpdevPort port("/dev/parport1", kernel_);
    EXPECT_THAT(kernel_->calls, ElementsAre("open /dev/parport1", "PPEXCL", "PPCLAIM", "PPGETMODES"));
    port.OutB(kDataPort, 0x0C);
    EXPECT_EQ(port.InpB(kDataPort), 0x0C);
    EXPECT_TRUE(kernel_->claimed);
  }
  EXPECT_THAT(kernel_->calls, ElementsAre("open /dev/parport1", "PPEXCL", "PPCLAIM", "PPGETMODES",
                                          "PPWDATA 0x0C", "PPRDATA", "PPRELEASE", "close"));
  EXPECT_FALSE(kernel_->claimed);
  EXPECT_EQ(kernel_->open_fds, 0);
}

// The busy wait's poll, a turn of the direction together with the read
// enable, and the strobe pulse: the direction goes through PPDATADIR at the
// first write and whenever bit 5 changes, before the control write when the
// lines turn to input and after it when they turn to output, so that the port
// never drives the lines while the read enable is still on.
TEST_F(PpdevPortTest, DirectionGoesThroughTheDirectionRequestInASafeOrder) {
  PpdevPort port("/dev/parport0", kernel_);
  for (const std::uint8_t v : {0x20, 0x28, 0x20, 0x00, 0x28, 0x00, 0xC4, 0xC5, 0x25, 0x04})
    port.OutB(kControlPort, v);
  EXPECT_THAT(kernel_->CallsStartingWith("PP"),
              ElementsAre("PPEXCL", "PPCLAIM", "PPGETMODES",     //
                          "PPDATADIR 1", "PPWCONTROL 0x00",      // 0x20
                          "PPWCONTROL 0x08", "PPWCONTROL 0x00",  // 0x28, 0x20
                          "PPWCONTROL 0x00", "PPDATADIR 0",      // 0x00
                          "PPDATADIR 1", "PPWCONTROL 0x08",      // 0x28: in, then read enable
                          "PPWCONTROL 0x00", "PPDATADIR 0",      // 0x00: read enable off, then out
                          "PPWCONTROL 0x04", "PPWCONTROL 0x05",  // 0xC4, 0xC5
                          "PPDATADIR 1", "PPWCONTROL 0x05",      // 0x25
                          "PPWCONTROL 0x04", "PPDATADIR 0"));    // 0x04
  EXPECT_FALSE(kernel_->LinesIn());
}

// The claim leaves the control register at 0x0C (0x1C with an interrupt
// line): strobe clear, read enable set, lines out. A reset as the first
// access reads that and carries the read enable into every write.
TEST_F(PpdevPortTest, TheClaimSetsControlTo0x0CAndAFirstResetCarriesItsReadEnable) {
  for (const bool irq : {false, true}) {
    SCOPED_TRACE(irq ? "with an interrupt line" : "without");
    kernel_ = std::make_shared<FakeParport>();
    kernel_->has_irq = irq;
    PpdevPort port("/dev/parport0", kernel_);
    EXPECT_EQ(kernel_->ctr, irq ? 0x1C : 0x0C);
    EXPECT_FALSE(kernel_->LinesIn());
    kernel_->calls.clear();

    core::RecordingOperator op;
    core::MemoryWindow window;
    link::ChipLink(port, op, window).ResetChip();
    EXPECT_TRUE(op.messages.empty());
    EXPECT_THAT(kernel_->calls,
                ElementsAre("PPGETMODES", "PPWDATA 0x04", "PPRCONTROL", "PPWCONTROL 0x0C", "PPDATADIR 0",
                            "PPWCONTROL 0x0D", "PPWDATA 0x0C", "PPRCONTROL", "PPWCONTROL 0x0C",
                            "PPWCONTROL 0x0D"));
    EXPECT_EQ(kernel_->ctr, irq ? 0x1D : 0x0D);  // the interrupt enable stays as the claim set it
  }
}

TEST_F(PpdevPortTest, ControlReadTakesBits0To3FromTheDriverAndTheRestFromTheLastWrite) {
  PpdevPort port("/dev/parport0", kernel_);
  port.OutB(kControlPort, 0xE9);
  kernel_->ctr = (kernel_->ctr & 0xF0) | 0x06;  // the driver's copy says otherwise
  EXPECT_EQ(port.InpB(kControlPort), 0xE6);
  EXPECT_THAT(kernel_->CallsStartingWith("PPRCONTROL"), ElementsAre("PPRCONTROL"));
}

TEST_F(PpdevPortTest, ReadsTheChipWhileTheLinesAreInputs) {
  kernel_->input_lines = 0xFD;
  PpdevPort port("/dev/parport0", kernel_);
  port.OutB(kDataPort, 0x0C);
  port.OutB(kControlPort, 0x20);
  port.OutB(kControlPort, 0x28);
  EXPECT_EQ(port.InpB(kDataPort), 0xFD);
}

struct OpenFailure {
  const char* name;
  int open_error;
  bool other_holder;
  unsigned int modes;
  std::vector<const char*> says;
};

class PpdevOpenFailureTest : public PpdevPortTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(PpdevOpenFailureTest, RefusesWithAMessageThatSaysWhatToDoAndLeavesNothingOpen) {
  const OpenFailure& c = GetParam();
  kernel_->open_error = c.open_error;
  kernel_->other_holder = c.other_holder;
  kernel_->modes = c.modes;
  try {
    PpdevPort port("/dev/parport0", kernel_);
    FAIL() << "the port opened";
  } catch (const core::Fault& fault) {
    for (const char* text : c.says) EXPECT_THAT(fault.what(), HasSubstr(text));
  }
  EXPECT_EQ(kernel_->open_fds, 0);
  EXPECT_FALSE(kernel_->claimed);
}

constexpr unsigned int kSpp = PARPORT_MODE_PCSPP;
constexpr unsigned int kPs2 = PARPORT_MODE_PCSPP | PARPORT_MODE_TRISTATE;

INSTANTIATE_TEST_SUITE_P(
    Cases, PpdevOpenFailureTest,
    ::testing::Values(
        OpenFailure{"NoPermission", EACCES, false, kPs2, {"/dev/parport0", "lp group"}},
        OpenFailure{"NoDevice", ENOENT, false, kPs2, {"no such device /dev/parport0", "parport_pc", "ppdev"}},
        // The exclusive request is taken; the claim refuses with ENXIO.
        OpenFailure{"AnotherHoldsThePort", 0, true, kPs2, {"lp", "modprobe -r lp", "a second koriban10"}},
        OpenFailure{"NoTristateMode", 0, false, kSpp, {"/dev/parport0", "bidirectional", "could never be read"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A removed port keeps every register request working with reads of 0; the
// check at the start of a transfer is what tells.
TEST_F(PpdevPortTest, ARemovedPortReadsZeroesAndTheTransferCheckSaysItIsGone) {
  PpdevPort port("/dev/parport0", kernel_);
  port.BeginTransfer();
  kernel_->Remove();
  port.OutB(kControlPort, 0x20);
  port.OutB(kControlPort, 0x28);
  EXPECT_EQ(port.InpB(kDataPort), 0);
  EXPECT_THAT([&] { port.BeginTransfer(); },
              ::testing::ThrowsMessage<core::Fault>(AllOf(HasSubstr("The port is gone"), HasSubstr("/dev/parport0"))));
  EXPECT_THAT(kernel_->CallsStartingWith("PPGETMODES"), ElementsAre("PPGETMODES", "PPGETMODES", "PPGETMODES -> 19"));
}

// The real driver on files that are no parallel port: a missing one, and a
// regular file, which refuses the ioctls.
TEST(PpdevSystemTest, TheRealDriverReportsAMissingDeviceAndAFileThatIsNoPort) {
  testing::TempFolder dir;
  const std::string missing = dir.Path("parport9");
  const std::string plain = dir.Path("plain");
  std::ofstream(plain) << "not a port";

  EXPECT_THAT([&] { PpdevPort port(missing); }, ::testing::ThrowsMessage<core::Fault>(HasSubstr("parport_pc")));
  EXPECT_THAT([&] { PpdevPort port(plain); },
              ::testing::ThrowsMessage<core::Fault>(HasSubstr("is not a ppdev parallel-port device")));
}

}  // namespace
}  // namespace koriban::port
