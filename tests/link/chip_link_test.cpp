#include "link/chip_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "support/recording_port.h"

namespace koriban::link {
namespace {

using port::kControlPort;
using port::kDataPort;
using testing::RecordingPort;
using Access = RecordingPort::Access;

Access Out(std::uint16_t address, int value) { return {true, address, static_cast<std::int16_t>(value)}; }
Access In(std::uint16_t address, int value) { return {false, address, static_cast<std::int16_t>(value)}; }

class ChipLinkTest : public ::testing::Test {
 protected:
  // Data register reads: the busy polls read `busy_polls` times 0x02, then
  // the samples of a receive read `samples` one after the other.
  void Answer(int busy_polls, std::vector<int> samples = {}, int control = 0) {
    port.reader = [=](std::uint16_t address, int nth) -> std::int16_t {
      if (address == kControlPort) return static_cast<std::int16_t>(control);
      if (nth < busy_polls) return 0x02;
      if (nth == busy_polls) return 0x00;
      const auto i = static_cast<std::size_t>(nth - busy_polls - 1);
      return static_cast<std::int16_t>(i < samples.size() ? samples[i] : 0);
    };
  }

  RecordingPort port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  ChipLink link{port, op, window};
};

// The control writes of one busy poll, whatever the register held.
void ExpectPoll(const std::vector<Access>& a, std::size_t at) {
  const std::vector<Access> poll = {Out(kControlPort, 0x20), Out(kControlPort, 0x28), In(kDataPort, 0),
                                    Out(kControlPort, 0x20), Out(kControlPort, 0x00)};
  ASSERT_GE(a.size(), at + poll.size());
  for (std::size_t i = 0; i < poll.size(); ++i) {
    EXPECT_EQ(a[at + i].write, poll[i].write) << at + i;
    EXPECT_EQ(a[at + i].address, poll[i].address) << at + i;
    if (poll[i].write) {
      EXPECT_EQ(a[at + i].value, poll[i].value) << at + i;
    }
  }
}

TEST_F(ChipLinkTest, SendByteWritesEveryValueWithAStrobe) {
  Answer(0, {}, 0xC4);
  link.SendByte(0xA5);
  const auto& a = port.accesses;
  ASSERT_EQ(a.size(), 66u);
  ExpectPoll(a, 0);
  // Select: the one control read, its value with bits 0 and 5 cleared.
  EXPECT_EQ(a[5], Out(kDataPort, 12));
  EXPECT_EQ(a[6], In(kControlPort, 0xC4));
  EXPECT_EQ(a[7], Out(kControlPort, 0xC4));
  EXPECT_EQ(a[8], Out(kControlPort, 0xC5));
  const std::vector<std::int16_t> data = {12, 8, 9, 11, 8, 10, 9, 11, 8, 10, 8, 10, 9, 11, 8, 10, 9, 11, 8, 12};
  EXPECT_EQ(port.Writes(kDataPort), data);
  // After select, every data write is followed by exactly 0xC4 then 0xC5.
  for (std::size_t i = 9; i < a.size(); i += 3) {
    EXPECT_TRUE(a[i].write && a[i].address == kDataPort) << i;
    EXPECT_EQ(a[i + 1], Out(kControlPort, 0xC4)) << i;
    EXPECT_EQ(a[i + 2], Out(kControlPort, 0xC5)) << i;
  }
  EXPECT_EQ(port.Count(true, kDataPort), 20);
  EXPECT_EQ(port.Count(true, kControlPort), 44);
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(port.SentBytes(), std::vector<std::uint8_t>{0xA5});
}

TEST_F(ChipLinkTest, ReceiveByteSamplesEightBitsMostSignificantFirst) {
  struct Case {
    std::vector<int> samples;
    const char* listed;
  } cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 1}, "81"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "00"},
      {{0, 0, 0, 0, 0, 0, 0, 1}, "01"},
      {{1, 1, 1, 1, 1, 1, 1, 1}, "FF"},
      {{0xFE, 0xFF, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}, "40"},  // only bit 0 counts
  };
  for (const auto& c : cases) {
    port.Clear();
    window.ClearOutput();
    Answer(0, c.samples);
    link.ReceiveByte();
    EXPECT_EQ(window.output(), std::vector<std::string>{c.listed});
    EXPECT_EQ(port.accesses.size(), 103u);
    EXPECT_EQ(port.Count(true, kDataPort), 19);
    EXPECT_EQ(port.Count(true, kControlPort), 74);
    EXPECT_EQ(port.Count(false, kDataPort), 9);
  }
}

TEST_F(ChipLinkTest, ReceiveByteControlWritesPerBit) {
  Answer(0);
  link.ReceiveByte();
  const auto& a = port.accesses;
  // After the poll (5) and select (7): per bit 10, strobe, in, read enable,
  // sample, off, out, 8, strobe.
  for (std::size_t bit = 0; bit < 8; ++bit) {
    const std::size_t at = 12 + bit * 11;
    const std::vector<Access> expected = {
        Out(kDataPort, 10),    Out(kControlPort, 0x00), Out(kControlPort, 0x01), Out(kControlPort, 0x21),
        Out(kControlPort, 0x29), In(kDataPort, 0),      Out(kControlPort, 0x21), Out(kControlPort, 0x01),
        Out(kDataPort, 8),     Out(kControlPort, 0x00), Out(kControlPort, 0x01)};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(a[at + i], expected[i]) << bit << ':' << i;
  }
}

TEST_F(ChipLinkTest, ReadEnableBitOfTheRegisterIsClearedForGood) {
  Answer(0, {}, 0x08);
  link.ReceiveByte();
  const auto writes = port.Writes(kControlPort);
  // Poll (4 writes), select (0x08 0x09), the strobes of the select's 8 and of
  // bit 7's clock high still carry bit 3; input and read enable on give 0x29
  // twice, then read enable off clears bit 3 in the copy for good.
  const std::vector<std::int16_t> head = {0x20, 0x28, 0x20, 0x00, 0x08, 0x09, 0x08,
                                          0x09, 0x08, 0x09, 0x29, 0x29, 0x21, 0x01};
  EXPECT_EQ(std::vector<std::int16_t>(writes.begin(), writes.begin() + 14), head);
  for (std::size_t i = 14; i < writes.size(); ++i) {
    if (writes[i] != 0x29) {
      EXPECT_EQ(writes[i] & 0x08, 0) << i;
    }
  }
  // In a send, bit 3 is carried through the whole transfer.
  port.Clear();
  link.SendByte(0x00);
  const auto send = port.Writes(kControlPort);
  for (std::size_t i = 4; i < send.size(); ++i) EXPECT_EQ(send[i] & 0x08, 0x08) << i;
}

TEST_F(ChipLinkTest, BusyWaitPollsUntilTheFlagClears) {
  Answer(3);
  link.SendByte(0x01);
  EXPECT_EQ(port.Count(false, kDataPort), 4);
  EXPECT_EQ(port.accesses.size(), 66u + 3 * 5);
  EXPECT_EQ(port.accesses[4 * 5], Out(kDataPort, 12));  // select follows the last poll
}

TEST_F(ChipLinkTest, ResetChipPulsesResetAndReadsControlBeforeEachStrobe) {
  port.reader = [](std::uint16_t, int nth) -> std::int16_t { return nth == 0 ? 0x00 : 0x1FF; };
  link.ResetChip();
  const std::vector<Access> expected = {Out(kDataPort, 4),       In(kControlPort, 0x00),
                                        Out(kControlPort, 0x00), Out(kControlPort, 0x01),
                                        Out(kDataPort, 12),      In(kControlPort, 0x1FF),
                                        Out(kControlPort, 0xDE), Out(kControlPort, 0xDF)};
  EXPECT_EQ(port.accesses, expected);
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(ChipLinkTest, AnUnreachablePortGivesOneReportPerCall) {
  port.fail_always = true;
  link.SendByte(0x12);
  link.ReceiveByte();
  link.ResetChip();
  ASSERT_EQ(op.messages.size(), 3u);
  for (const auto& m : op.messages) {
    EXPECT_EQ(m.title, "NG");
    EXPECT_EQ(m.icon, core::Icon::kError);
    EXPECT_EQ(m.text, "port unreachable");
  }
  EXPECT_TRUE(window.output().empty());
}

TEST_F(ChipLinkTest, AControlReadOutOfRangeEndsTheTransfer) {
  Answer(0, {}, 0x100);
  link.ReceiveByte();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, kControlOutOfRange);
  EXPECT_EQ(port.accesses.size(), 7u);  // the poll, the data write, the read
  EXPECT_TRUE(window.output().empty());
}

TEST_F(ChipLinkTest, AChipStuckBusyEndsWithItsReport) {
  port.reader = [](std::uint16_t, int) -> std::int16_t { return 0x02; };
  auto now = std::chrono::steady_clock::time_point{};
  link.SetClock([&now] { return now += std::chrono::milliseconds(10); });
  link.ReceiveByte();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, kChipStayedBusy);
  EXPECT_TRUE(window.output().empty());
  // Nothing after the last poll: no select write.
  EXPECT_EQ(port.Count(true, kDataPort), 0);
  const auto& last = port.accesses.back();
  EXPECT_EQ(last, Out(kControlPort, 0x00));
  // The next transfer starts afresh.
  Answer(0);
  link.SendByte(0x42);
  EXPECT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(port.SentBytes(), std::vector<std::uint8_t>{0x42});
}

}  // namespace
}  // namespace koriban::link
