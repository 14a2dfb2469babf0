#include "port/direct_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "core/fault.h"
#include "fake_direct_io.h"

namespace koriban::port {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::FakeDirectIo;

TEST(DirectPortTest, MapsTheTwoRegistersOntoBaseAndBasePlus2AndDropsThePermissionAtTheEnd) {
  auto io = std::make_shared<FakeDirectIo>();
  {
    DirectPort port(0xD100, io);
    port.OutB(kDataPort, 0x0C);
    port.OutB(kControlPort, 0xC5);
    io->registers[0xD100] = 0xFD;
    EXPECT_EQ(port.InpB(kDataPort), 0xFD);
    EXPECT_EQ(port.InpB(kControlPort), 0xC5);
  }
  EXPECT_EQ(io->registers[0xD102], 0xC5);
  EXPECT_EQ(io->registers.count(0xD101), 0u);  // the status register is never touched
  EXPECT_THAT(io->calls, ElementsAre("grant 53504 3", "drop 53504 3"));
}

struct Refusal {
  const char* name;
  int error;
  std::optional<std::string> lockdown;
  const char* says;
  const char* not_says;
};

class DirectRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(DirectRefusalTest, SaysWhyThePermissionWasRefusedAndMakesNoAccess) {
  const Refusal& c = GetParam();
  auto io = std::make_shared<FakeDirectIo>();
  io->perm_error = c.error;
  io->lockdown = c.lockdown;
  EXPECT_THAT([&] { DirectPort port(kDefaultBase, io); },
              ::testing::ThrowsMessage<core::Fault>(::testing::AllOf(HasSubstr(c.says), Not(HasSubstr(c.not_says)))));
  EXPECT_EQ(io->accesses, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectRefusalTest,
    ::testing::Values(
        Refusal{"NotRoot", EPERM, "[none] integrity confidentiality\n", "needs root or the capability CAP_SYS_RAWIO",
                "lockdown"},
        Refusal{"NoLockdownFile", EPERM, std::nullopt, "CAP_SYS_RAWIO", "lockdown"},
        Refusal{"LockdownIntegrity", EPERM, "none [integrity] confidentiality\n",
                "kernel is in lockdown (integrity)", "CAP_SYS_RAWIO"},
        Refusal{"LockdownConfidentiality", EPERM, "none integrity [confidentiality]\n",
                "kernel is in lockdown (confidentiality)", "CAP_SYS_RAWIO"},
        Refusal{"NotAnX86Machine", ENOSYS, std::nullopt, "x86 PCs only", "CAP_SYS_RAWIO"}),
    [](const auto& info) { return std::string(info.param.name); });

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
