/*
 * Checks the way from a port argument to a working backend: the text is parsed, `auto` is
 * resolved, and the result is wrapped in a LazyPort that opens at its first register access. The
 * check for a device's existence is passed in as a function, so the `auto` tests give the same
 * result on any machine. A fault thrown while opening leaves the port unopened, so the next access
 * tries again, and under a ChipLink it ends as an operator message.
 */
#include "port/lazy_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "port/port_choice.h"
#include "port/simulated_chip.h"
#include "support/temp_folder.h"

namespace koriban::port {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = PortChoice::Kind;

TEST(ParsePortChoiceTest, KnowsTheFourBackendsAndTheirArguments) {
  struct Case {
    const char* text;
    PortChoice choice;
  };
  // The whole PortChoice is compared, so a row also pins the fields its kind does not use: they
  // keep their defaults. A base may be hex or decimal: 632 is 0x278.
  const Case cases[] = {
      {"auto", {Kind::kAuto, "/dev/parport0", 0x378}},
      {"sim", {Kind::kSim, "/dev/parport0", 0x378}},
      {"ppdev", {Kind::kPpdev, "/dev/parport0", 0x378}},
      {"ppdev:/dev/parport1", {Kind::kPpdev, "/dev/parport1", 0x378}},
      {"direct", {Kind::kDirect, "/dev/parport0", 0x378}},
      {"direct:0xD100", {Kind::kDirect, "/dev/parport0", 0xD100}},
      {"direct:632", {Kind::kDirect, "/dev/parport0", 0x278}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePortChoice(c.text), c.choice) << c.text;
}

TEST(ParsePortChoiceTest, RefusesWhatItDoesNotKnowWithAMessageForTheUsage) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Case matters, so "Sim" is unknown, and a colon promises an argument: "ppdev" alone is accepted
  // but "ppdev:" is not. 0x50 is a valid number, yet below the lowest base, 0x100.
  const Case cases[] = {
      {"", "unknown port"},          {"serial", "unknown port 'serial'"}, {"Sim", "unknown port"},
      {"ppdev:", "device"},          {"direct:", "bad base address"},      {"direct:0x50", "bad base address '0x50'"},
      {"direct:lpt1", "0x100 to 0xFFFD"}, {"sim:1", "takes no argument"},  {"auto:x", "takes no argument"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { ParsePortChoice(c.text); }, ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr(c.says)))
        << '"' << c.text << '"';
  }
}

TEST(ResolvePortChoiceTest, AutoIsPpdevOnParport0WhenItExistsAndTheSimulatedChipOtherwise) {
  std::vector<std::string> asked;
  // The comma expression notes the path and then answers true, so `asked` ends up with one entry
  // per lookup; `absent` notes nothing.
  const auto there = [&](const std::string& path) { return asked.push_back(path), true; };
  const auto absent = [](const std::string&) { return false; };
  EXPECT_EQ(ResolvePortChoice(PortChoice{}, there).kind, Kind::kPpdev);
  EXPECT_EQ(ResolvePortChoice(PortChoice{}, there).device, "/dev/parport0");
  EXPECT_EQ(ResolvePortChoice(PortChoice{}, absent).kind, Kind::kSim);
  EXPECT_EQ(ResolvePortChoice(ParsePortChoice("ppdev:/dev/parport3"), absent).kind, Kind::kPpdev);
  EXPECT_THAT(asked, ElementsAre("/dev/parport0", "/dev/parport0"));
}

TEST(OpenPortTest, SaysWhichPortIsInUseWithoutOpeningIt) {
  const auto absent = [](const std::string&) { return false; };
  const auto there = [](const std::string&) { return true; };
  EXPECT_EQ(OpenPort(ParsePortChoice("auto"), absent)->Description(), "simulated chip");
  EXPECT_EQ(OpenPort(ParsePortChoice("auto"), there)->Description(), "/dev/parport0");
  EXPECT_EQ(OpenPort(ParsePortChoice("ppdev:/dev/parport2"))->Description(), "/dev/parport2");
  // Never opened here: on this machine it would be granted and reach real ports.
  const auto direct = OpenPort(ParsePortChoice("direct:0xd100"));
  // The address is formatted from the parsed number, so the argument's 0xd100 comes back in upper
  // case.
  EXPECT_EQ(direct->Description(), "direct I/O at 0xD100");
  EXPECT_FALSE(direct->opened());
  EXPECT_EQ(OpenPort(ParsePortChoice("direct"))->Description(), "direct I/O at 0x378");
}

TEST(LazyPortTest, OpensAtTheFirstAccessAndTriesAgainAfterAFailure) {
  int attempts = 0;
  LazyPort port(
      [&]() -> std::unique_ptr<Port> {
        // Only the first call throws, so the second OutB succeeds only if the failure was not
        // remembered.
        if (++attempts == 1) throw core::Fault("not there yet");
        return std::make_unique<SimulatedChip>();
      },
      "simulated chip");
  EXPECT_EQ(attempts, 0);
  EXPECT_THAT([&] { port.OutB(kControlPort, 0x05); }, ::testing::ThrowsMessage<core::Fault>("not there yet"));
  EXPECT_FALSE(port.opened());
  port.OutB(kControlPort, 0x05);
  EXPECT_EQ(port.InpB(kControlPort), 0x05);
  // One failed and one successful opening: InpB used the chip that the second OutB had opened, or
  // it could not have read 0x05 back.
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(port.opened());
}

// A device that is not there, through the real driver: each transfer shows
// one error report with the reason and returns.
TEST(LazyPortTest, APortThatCannotBeOpenedGivesOneReportPerTransfer) {
  testing::TempFolder dir;
  // A path in a fresh folder is missing even on a machine with a real parallel port. OpenPort
  // still succeeds, since nothing is opened before the first transfer.
  const auto port = OpenPort(ParsePortChoice("ppdev:" + dir.Path("parport0")));
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(*port, op, window);
  link.SendByte(0x40);
  link.ReceiveByte();
  link.ResetChip();
  ASSERT_EQ(op.messages.size(), 3u);
  for (const auto& m : op.messages) {
    EXPECT_EQ(m.title, "NG");
    EXPECT_THAT(m.text, HasSubstr("no such device"));
    EXPECT_THAT(m.text, HasSubstr("ppdev"));
  }
  // The failed receive must not add a byte to the received list.
  EXPECT_THAT(window.output(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace koriban::port
