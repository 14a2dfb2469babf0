/*
 * Runs DirectPort against a FakeDirectIo that stands for the registers, the permission calls and
 * the kernel's answers, so no hardware is touched. The tests follow a port from the permission
 * request through the check that its data lines turn round to the restoring of its registers on
 * close. The fake is held by shared_ptr, which lets a test look at it after the port is gone or
 * its constructor has thrown. Refusals are told apart by the text of the core::Fault.
 */
#include "port/direct_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>

#include "core/fault.h"
#include "fake_direct_io.h"

namespace koriban::port {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::FakeDirectIo;

TEST(DirectPortTest, MapsTheTwoRegistersOntoBaseAndBasePlus2AndDropsThePermissionAtTheEnd) {
  auto io = std::make_shared<FakeDirectIo>(0xD100);
  {
    // The inner scope ends the port's life before the checks on touched and calls, so the drop is
    // already recorded there.
    DirectPort port(0xD100, io);
    port.OutB(kDataPort, 0x0C);
    port.OutB(kControlPort, 0xC5);
    EXPECT_EQ(io->data, 0x0C);
    EXPECT_EQ(io->control, 0xC5);
    EXPECT_EQ(port.InpB(kDataPort), 0x0C);
    EXPECT_EQ(port.InpB(kControlPort), 0xC5);
    port.OutB(kControlPort, 0x28);
    // The 0x28 just written turns the data lines to input, so the next read must give these lines
    // and not the 0x0C still held in the data latch.
    io->input_lines = 0xFD;
    EXPECT_EQ(port.InpB(kDataPort), 0xFD);
  }
  EXPECT_EQ(io->touched, (std::set<std::uint16_t>{0xD100, 0xD102}));  // never the status register
  EXPECT_THAT(io->calls, ElementsAre("grant 0xD100 3", "drop 0xD100 3"));
}

struct OpenCase {
  const char* name;
  std::uint16_t base;
  bool bidirectional;
  FakeDirectIo::Ecr ecr;
  std::uint8_t ecr_written;  // as the firmware left it
  bool accepted;
  // Empty means the ECR must not be written at all. For a refused port it is the value written for
  // the trial and then undone.
  std::optional<std::uint8_t> ecr_while_open;  // what the ECR reads while the port is open
};

class DirectOpenTest : public ::testing::TestWithParam<OpenCase> {};

// Opening changes no bit the board reacts to: the strobe never rises and the
// read enable stays as it was; what it changes it puts back.
TEST_P(DirectOpenTest, TalksToAPortWhoseLinesTurnAndRefusesAnyOther) {
  const OpenCase& c = GetParam();
  auto io = std::make_shared<FakeDirectIo>(c.base);
  io->bidirectional = c.bidirectional;
  io->ecr = c.ecr;
  io->ecr_written = c.ecr_written;
  io->control = 0x0D;  // strobe high, read enable on
  io->data = 0x0C;
  // Read from the fake before the port exists, as the value to be found again at the end. This
  // read does not count in touched, which must stay without the ECR for a card's base.
  const std::uint8_t ecr_before = io->EcrRead();
  const std::string ecr = FakeDirectIo::Hex(io->EcrAddress());
  const bool legacy = c.base < 0x400;

  // Stays null when the constructor throws, which the closing checks below rely on.
  std::unique_ptr<DirectPort> port;
  try {
    port = std::make_unique<DirectPort>(c.base, io);
    EXPECT_TRUE(c.accepted) << "the port opened";
  } catch (const core::Fault& fault) {
    EXPECT_FALSE(c.accepted) << fault.what();
    EXPECT_THAT(fault.what(), HasSubstr("bidirectional (PS/2), EPP or ECP mode"));
    EXPECT_THAT(fault.what(), HasSubstr("--port ppdev"));
  }
  // 0x09 is bit 0, the strobe, and bit 3, the read enable. Both are set in the starting 0x0D, so
  // every write made while opening has to carry them.
  for (const std::uint8_t w : io->control_writes) EXPECT_EQ(w & 0x09, 0x09) << "control written " << int(w);
  EXPECT_EQ(io->control, 0x0D);
  EXPECT_EQ(io->data, 0x0C);
  EXPECT_EQ(io->touched.count(io->EcrAddress()), legacy ? 1u : 0u);
  if (c.ecr_while_open) {
    if (c.accepted)
      EXPECT_EQ(io->EcrRead(), *c.ecr_while_open);
    else
      EXPECT_THAT(io->ecr_writes, ElementsAre(*c.ecr_while_open, ecr_before));
    // The old value is registered for restoring at a signal, for a port refused later as well.
    EXPECT_THAT(io->calls, ::testing::Contains("restore at signal " + ecr + " " + FakeDirectIo::Hex(ecr_before)));
  } else {
    EXPECT_THAT(io->ecr_writes, ::testing::IsEmpty());
  }
  if (port) {
    EXPECT_EQ(port->ecr_set_to_ps2(), c.ecr_while_open.has_value());
    // Leaves only the calls made by closing for the exact list below.
    io->calls.clear();
    port.reset();
  }
  // Put back, and only then the permission dropped, the ECR's last.
  EXPECT_EQ(io->EcrRead(), ecr_before);
  // Holds for a refused port too: a constructor that throws gets no destructor call, so it must
  // give back its permissions itself.
  EXPECT_THAT(io->granted, ::testing::IsEmpty());
  const std::string base = FakeDirectIo::Hex(c.base);
  if (c.ecr_while_open && c.accepted) {
    EXPECT_THAT(io->calls, ElementsAre("cancel restore at signal", "drop " + ecr + " 1", "drop " + base + " 3"));
  }
}

using Ecr = FakeDirectIo::Ecr;

// When the ECR is changed, its top three bits become 001 and bits 4 to 1 stay: 0x6C (011 01100)
// turns into 0x2D (001 01101). The mirrored ECR is touched but not written, so reads alone must
// tell it from a real one. Base 0xD100 lies above 0x400, so its ECR is not even read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectOpenTest,
    ::testing::Values(
        OpenCase{"SppPortReadsItsOwnOutput", 0x378, false, Ecr::kNone, 0, false, {}},
        OpenCase{"Ps2Port", 0x378, true, Ecr::kNone, 0, true, {}},
        OpenCase{"EcrInSppModeIsSetToPs2", 0x378, true, Ecr::kPresent, 0x14, true, 0x35},
        OpenCase{"EcrInEcpModeKeepsItsOtherBits", 0x278, true, Ecr::kPresent, 0x6C, true, 0x2D},
        OpenCase{"EcrMirroredOntoTheControlRegisterIsLeftAlone", 0x378, true, Ecr::kMirror, 0, true, {}},
        OpenCase{"EcrSetButTheLinesStillDoNotTurn", 0x3BC, false, Ecr::kPresent, 0x14, false, 0x35},
        // An add-in card's ECR is elsewhere: only the lines are tested.
        OpenCase{"CardInPs2Mode", 0xD100, true, Ecr::kPresent, 0x34, true, {}},
        OpenCase{"CardInSppMode", 0xD100, false, Ecr::kNone, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text in says must appear in the fault and not_says must be absent, so that a refusal does
// not also offer the advice meant for another cause.
struct Refusal {
  const char* name;
  int error;
  bool x86;
  std::optional<std::string> lockdown;
  const char* says;
  const char* not_says;
};

class DirectRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(DirectRefusalTest, SaysWhyThePermissionWasRefusedAndMakesNoAccess) {
  const Refusal& c = GetParam();
  auto io = std::make_shared<FakeDirectIo>();
  io->perm_error = c.error;
  io->port_instructions = c.x86;
  io->lockdown = c.lockdown;
  EXPECT_THAT([&] { DirectPort port(kDefaultBase, io); },
              ::testing::ThrowsMessage<core::Fault>(::testing::AllOf(HasSubstr(c.says), Not(HasSubstr(c.not_says)))));
  EXPECT_EQ(io->accesses, 0);
}

// The bracketed word is the lockdown mode in force, so "[none]" must give the same advice as a
// missing file. ENOSYS splits on x86: a kernel built without the call, or a machine without port
// instructions.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectRefusalTest,
    ::testing::Values(
        Refusal{"NotRoot", EPERM, true, "[none] integrity confidentiality\n",
                "needs root or the capability CAP_SYS_RAWIO", "lockdown"},
        Refusal{"NoLockdownFile", EPERM, true, std::nullopt, "CAP_SYS_RAWIO", "lockdown"},
        Refusal{"LockdownIntegrity", EPERM, true, "none [integrity] confidentiality\n",
                "kernel is in lockdown (integrity)", "CAP_SYS_RAWIO"},
        Refusal{"LockdownConfidentiality", EPERM, true, "none integrity [confidentiality]\n",
                "kernel is in lockdown (confidentiality)", "CAP_SYS_RAWIO"},
        Refusal{"KernelWithoutIoperm", ENOSYS, true, std::nullopt, "CONFIG_X86_IOPL_IOPERM", "x86 PCs only"},
        Refusal{"NotAnX86Machine", ENOSYS, false, std::nullopt, "x86 PCs only", "CONFIG_X86_IOPL_IOPERM"}),
    [](const auto& info) { return std::string(info.param.name); });

// The upper limit leaves room for the control register at base + 2: 0xFFFD + 2 = 0xFFFF still fits
// in 16 bits, 0xFFFE + 2 does not. The lower limit is 0x100. The whole text must be a number,
// without blanks, sign or suffix, and "0378" is refused rather than read as octal or decimal.
TEST(ParseBaseTest, TakesCStyleHexOrDecimalWithinThePortRange) {
  struct Case {
    const char* text;
    std::optional<std::uint16_t> base;
  };
  const Case cases[] = {
      {"0x378", 0x378},  {"0X378", 0x378}, {"0xd100", 0xD100}, {"888", 888},   {"0x100", 0x100},
      {"0xFFFD", 0xFFFD}, {"0xFFFE", {}},  {"0xFF", {}},       {"255", {}},    {"65534", {}},
      {"0x10000", {}},   {"", {}},         {"0x", {}},         {"378h", {}},   {"0x378 ", {}},
      {" 888", {}},      {"-888", {}},     {"+888", {}},       {"0378", {}},   {"zz", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBase(c.text), c.base) << '"' << c.text << '"';
}

}  // namespace
}  // namespace koriban::port
