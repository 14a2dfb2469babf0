#include "port/ppdev_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "core/fault.h"
#include "fake_parport.h"
#include "support/temp_folder.h"

namespace koriban::port {
namespace {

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

// The busy wait's poll and the strobe pulse as the link writes them: the
// direction goes through PPDATADIR at the first write and whenever bit 5
// changes, and the control write carries bits 0 to 3 only.
TEST_F(PpdevPortTest, DirectionGoesThroughTheDirectionRequestWhenBit5Changes) {
  PpdevPort port("/dev/parport0", kernel_);
  for (const std::uint8_t v : {0x20, 0x28, 0x20, 0x00, 0xC4, 0xC5, 0x25, 0x04})
    port.OutB(kControlPort, v);
  EXPECT_THAT(kernel_->CallsStartingWith("PP"),
              ElementsAre("PPEXCL", "PPCLAIM", "PPGETMODES",                 //
                          "PPDATADIR 1", "PPWCONTROL 0x00",                  // 0x20
                          "PPWCONTROL 0x08", "PPWCONTROL 0x00",              // 0x28, 0x20
                          "PPDATADIR 0", "PPWCONTROL 0x00",                  // 0x00
                          "PPWCONTROL 0x04", "PPWCONTROL 0x05",              // 0xC4, 0xC5
                          "PPDATADIR 1", "PPWCONTROL 0x05",                  // 0x25
                          "PPDATADIR 0", "PPWCONTROL 0x04"));                // 0x04
  EXPECT_FALSE(kernel_->LinesIn());
}

TEST_F(PpdevPortTest, FirstControlWriteSetsTheDirectionEvenWithBit5Clear) {
  kernel_->ctr = 0x20;  // left as input by whoever had the port before
  PpdevPort port("/dev/parport0", kernel_);
  port.OutB(kControlPort, 0x00);
  EXPECT_THAT(kernel_->CallsStartingWith("PPDATADIR"), ElementsAre("PPDATADIR 0"));
  EXPECT_FALSE(kernel_->LinesIn());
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
  int excl_error;
  int claim_error;
  unsigned int modes;
  std::vector<const char*> says;
};

class PpdevOpenFailureTest : public PpdevPortTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(PpdevOpenFailureTest, RefusesWithAMessageThatSaysWhatToDoAndLeavesNothingOpen) {
  const OpenFailure& c = GetParam();
  kernel_->open_error = c.open_error;
  kernel_->excl_error = c.excl_error;
  kernel_->claim_error = c.claim_error;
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
        OpenFailure{"NoPermission", EACCES, 0, 0, kPs2, {"/dev/parport0", "lp group"}},
        OpenFailure{"NoDevice", ENOENT, 0, 0, kPs2, {"no such device /dev/parport0", "parport_pc", "ppdev"}},
        OpenFailure{"LpHoldsThePortAtTheExclusiveRequest", 0, EBUSY, 0, kPs2, {"lp", "modprobe -r lp"}},
        // Mainline kernels take the exclusive request and refuse at the claim.
        OpenFailure{"LpHoldsThePortAtTheClaim", 0, 0, ENXIO, kPs2, {"lp", "modprobe -r lp"}},
        OpenFailure{"NoTristateMode", 0, 0, 0, kSpp, {"/dev/parport0", "bidirectional", "could never be read"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PpdevPortTest, ARegisterRequestThatFailsIsAFaultNamingTheDeviceAndTheReason) {
  PpdevPort port("/dev/parport0", kernel_);
  kernel_->register_error = EIO;
  try {
    port.InpB(kDataPort);
    FAIL() << "the read succeeded";
  } catch (const core::Fault& fault) {
    EXPECT_THAT(fault.what(), HasSubstr("/dev/parport0"));
    EXPECT_THAT(fault.what(), HasSubstr(std::strerror(EIO)));
  }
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
