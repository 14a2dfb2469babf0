// The fake MPSSE engine against what AN_108 says of the chip, so that the
// ftdi port's tests rest on a model of the device and not of the port.
#include "fake_mpsse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "port/simulated_chip.h"

namespace koriban::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FakeMpsseTest : public ::testing::Test {
 protected:
  void Send(std::vector<std::uint8_t> bytes) { engine_.Take(bytes.data(), static_cast<int>(bytes.size())); }
  std::vector<std::uint8_t> Answers() {
    std::vector<std::uint8_t> out(16);
    out.resize(static_cast<std::size_t>(engine_.Give(out.data(), static_cast<int>(out.size()))));
    return out;
  }
  port::SimulatedChip board_;
  FakeMpsse engine_{board_};
};

TEST_F(FakeMpsseTest, OutsideMpsseModeNothingIsAnsweredAndNoPinIsDriven) {
  Send({0xAA, 0x81, 0x87});
  EXPECT_THAT(Answers(), IsEmpty());
  engine_.SetBitMode(0, port::kBitModeMpsse);
  Send({0xAA, 0x87});
  EXPECT_THAT(Answers(), ElementsAre(0xFA, 0xAA));
  engine_.SetBitMode(0, port::kBitModeReset);
  EXPECT_EQ(engine_.adbus_direction, 0x00);
  EXPECT_EQ(engine_.acbus_direction, 0x00);
}

TEST_F(FakeMpsseTest, PinsReadTheirLevelsAndInputsArePulledHigh) {
  engine_.SetBitMode(0, port::kBitModeMpsse);
  // ACBUS0-3 outputs at 0101, ACBUS4-7 inputs; ADBUS outputs at 0x5A.
  Send({0x82, 0x05, 0x0F, 0x80, 0x5A, 0xFF, 0x83, 0x81, 0x87});
  EXPECT_THAT(Answers(), ElementsAre(0xF5, 0x5A));
  // The board's latch took no strobe: nothing reached the chip.
  EXPECT_EQ(board_.lines(), 0x0C);
}

TEST_F(FakeMpsseTest, ACommandCutByTheEndOfAWriteWaitsForTheRest) {
  engine_.SetBitMode(0, port::kBitModeMpsse);
  Send({0x80, 0x3C});
  EXPECT_EQ(engine_.adbus_direction, 0x00);
  Send({0xFF, 0x81});
  EXPECT_EQ(engine_.adbus_direction, 0xFF);
  // No send immediate: the answer waits for the latency timer.
  EXPECT_THAT(Answers(), ElementsAre(0x3C));
  EXPECT_EQ(engine_.latency_waits, 1);
}

}  // namespace
}  // namespace koriban::testing
