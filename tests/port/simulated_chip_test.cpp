#include "port/simulated_chip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "fake_mpsse_driver.h"
#include "link/chip_link.h"
#include "port/ftdi_port.h"

namespace koriban::port {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The chip on the port's registers, as the program drives it.
struct OnTheRegisters {
  SimulatedChip chip;
  Port& port() { return chip; }
};

// The same chip on an FTDI chip's pins, reached through USB commands: a
// wrong bit, a wrong inversion or a write sent after the read it should come
// before shows up here as a wrong byte.
struct ThroughFtdi {
  SimulatedChip chip;
  std::shared_ptr<testing::FakeMpsseDriver> usb = std::make_shared<testing::FakeMpsseDriver>(chip);
  FtdiPort ftdi{{}, usb};
  Port& port() { return ftdi; }
};

template <typename Wiring>
class ChipRoundTrip : public ::testing::Test {
 protected:
  void Send(std::initializer_list<std::uint8_t> bytes) {
    for (const auto b : bytes) link_.SendByte(b);
  }
  Wiring wiring_;
  SimulatedChip& chip_ = wiring_.chip;
  core::RecordingOperator op_;
  core::MemoryWindow window_;
  link::ChipLink link_{wiring_.port(), op_, window_};
};

struct WiringName {
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, ThroughFtdi> ? "ThroughFtdi" : "OnTheRegisters";
  }
};

using Wirings = ::testing::Types<OnTheRegisters, ThroughFtdi>;
TYPED_TEST_SUITE(ChipRoundTrip, Wirings, WiringName);

TYPED_TEST(ChipRoundTrip, SentBytesArriveWholeAndEveryTransferWaitsOutTheBusyPolls) {
  const std::vector<std::uint8_t> sent = {0xA5, 0x5A, 0x00, 0x81, 0x7E, 0x01, 0x80};
  for (const auto b : sent) this->link_.SendByte(b);
  EXPECT_EQ(this->chip_.bytes_taken(), sent);
  // The first send finds the chip idle; each later one polls past its busy.
  EXPECT_EQ(this->chip_.busy_reads(), SimulatedChip::kBusyPolls * static_cast<int>(sent.size() - 1));
  EXPECT_THAT(this->op_.messages, IsEmpty());
}

TYPED_TEST(ChipRoundTrip, KeepsABoundedRecordOfTheBytesItTook) {
  // A window left running on the simulated chip must not grow without end.
  const std::size_t sent = 2 * SimulatedChip::kBytesKept + 1;
  for (std::size_t i = 0; i < sent; ++i) this->link_.SendByte(static_cast<std::uint8_t>(i));
  EXPECT_EQ(this->chip_.bytes_taken_count(), sent);
  ASSERT_LE(this->chip_.bytes_taken().size(), 2 * SimulatedChip::kBytesKept);
  ASSERT_GE(this->chip_.bytes_taken().size(), SimulatedChip::kBytesKept);
  EXPECT_EQ(this->chip_.bytes_taken().back(), static_cast<std::uint8_t>(sent - 1));
  EXPECT_EQ(this->chip_.bytes_taken().front(),
            static_cast<std::uint8_t>(sent - this->chip_.bytes_taken().size()));
}

TYPED_TEST(ChipRoundTrip, CommandsChangeTheState) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ChipState state;
  };
  const Case cases[] = {
      {"replay", {0x24, 0x0A}, {.playing = true, .phrase = 0x0A}},
      {"stop", {0x24, 0x03, 0x40}, {.phrase = 0x03}},
      {"pause", {0x24, 0x03, 0x41}, {.playing = true, .paused = true, .phrase = 0x03}},
      {"pause again resumes", {0x24, 0x03, 0x41, 0x41}, {.playing = true, .phrase = 0x03}},
      {"pause while stopped", {0x41}, {}},
      {"self power down", {0x24, 0x01, 0x80}, {.powered_down = true, .phrase = 0x01}},
      {"non-self power down", {0x88}, {.powered_down = true}},
      {"replay wakes", {0x88, 0x24, 0x12}, {.playing = true, .phrase = 0x12}},
      {"volume", {0x28, 0x07}, {.volume = 7}},
      {"rewind", {0x23, 0x3D}, {.speed = 0x3D}},
      {"unknown byte ignored", {0x99, 0x28, 0x02}, {.volume = 2}},
  };
  for (const auto& c : cases) {
    TypeParam wiring;
    core::RecordingOperator op;
    core::MemoryWindow window;
    link::ChipLink link(wiring.port(), op, window);
    for (const auto b : c.bytes) link.SendByte(b);
    EXPECT_EQ(wiring.chip.state(), c.state) << c.name;
  }
}

TYPED_TEST(ChipRoundTrip, StatusAnswerArrivesInTheReceivedList) {
  this->Send({0x24, 0x05, 0x28, 0x03, 0x23, 0x3A});
  this->link_.SendByte(0xFF);
  this->link_.ReceiveByte();
  // playing, rewind, volume 3
  EXPECT_THAT(this->window_.output(), ElementsAre("39"));
  this->Send({0x41, 0x80, 0xFF});
  this->link_.ReceiveByte();
  // powered down (which stops), rewind, volume 3
  EXPECT_THAT(this->window_.output(), ElementsAre("39", "3C"));
  EXPECT_THAT(this->op_.messages, IsEmpty());
}

TYPED_TEST(ChipRoundTrip, AReadWithNoAnswerGivesFFAndHandsTheChipAZero) {
  this->link_.ReceiveByte();
  this->Send({0x28});
  this->link_.ReceiveByte();  // the zero becomes the volume command's argument
  EXPECT_THAT(this->window_.output(), ElementsAre("FF", "FF"));
  EXPECT_THAT(this->chip_.bytes_taken(), ElementsAre(0x00, 0x28, 0x00));
  EXPECT_EQ(this->chip_.state().volume, 0);
}

TYPED_TEST(ChipRoundTrip, ResetClearsTheStateAndAQueuedAnswer) {
  this->Send({0x24, 0x05, 0x28, 0x04, 0xFF});
  this->link_.ResetChip();
  EXPECT_EQ(this->chip_.state(), ChipState{});
  this->link_.ReceiveByte();
  EXPECT_THAT(this->window_.output(), ElementsAre("FF"));
}

// The board's latch and read-back on the registers themselves.
class SimulatedChipTest : public ::testing::Test {
 protected:
  SimulatedChip chip_;
  core::RecordingOperator op_;
  core::MemoryWindow window_;
  link::ChipLink link_{chip_, op_, window_};
};

// Raw register writes, as a faulty link would make them.
TEST_F(SimulatedChipTest, DataWritesWithoutAStrobeChangeNothingTheChipSees) {
  auto write_data = [&](std::uint8_t v) { chip_.OutB(kDataPort, v); };
  auto strobe = [&] {
    chip_.OutB(kControlPort, 0x00);
    chip_.OutB(kControlPort, 0x01);
  };
  write_data(0x08);
  strobe();
  ASSERT_EQ(chip_.lines(), 0x08);
  for (int bit = 0; bit < 8; ++bit) {
    write_data(0x09);
    write_data(0x0B);  // clock high, never latched
  }
  EXPECT_EQ(chip_.lines(), 0x08);
  EXPECT_THAT(chip_.bytes_taken(), IsEmpty());
  // A strobe while the lines are inputs latches them floating high: deselected.
  chip_.OutB(kControlPort, 0x20);
  chip_.OutB(kControlPort, 0x21);
  EXPECT_EQ(chip_.lines(), 0xFF);
}

TEST_F(SimulatedChipTest, DataReadsShowTheChipOnlyWithTheLinesInAndReadEnableSet) {
  link_.SendByte(0x40);  // now busy
  chip_.OutB(kDataPort, 0x0C);
  chip_.OutB(kControlPort, 0x00);
  EXPECT_EQ(chip_.InpB(kDataPort), 0x0C);  // the port's own output
  chip_.OutB(kControlPort, 0x20);
  EXPECT_EQ(chip_.InpB(kDataPort), 0xFF);  // nothing drives the lines
  chip_.OutB(kControlPort, 0x28);
  EXPECT_EQ(chip_.InpB(kDataPort), 0xFF);  // busy, data line idle high
  EXPECT_EQ(chip_.busy_reads(), 1);        // only that read counted as a poll
}

}  // namespace
}  // namespace koriban::port
