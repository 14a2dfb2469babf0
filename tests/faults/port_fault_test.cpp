// A port that fails at the k-th register access, for every k through each
// kind of transfer: one report, nothing after the failure, nothing listed,
// and the next transfer as if nothing had happened.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "port/fake_parport.h"
#include "port/lazy_port.h"
#include "port/ppdev_port.h"
#include "script/script_runner.h"
#include "support/recording_port.h"

namespace koriban::faults {
namespace {

using port::kControlPort;
using port::kDataPort;
using testing::RecordingPort;
using Accesses = std::vector<RecordingPort::Access>;
using Items = std::vector<std::string>;

const core::RecordingOperator::Message kPortReport{"port unreachable", "NG", core::Icon::kError};

enum class Transfer { kSend, kReceive, kReset };

// Register accesses of each with the chip ready at the first poll.
int AccessCount(Transfer t) { return t == Transfer::kSend ? 66 : t == Transfer::kReceive ? 103 : 8; }

// The chip is ready at once and its data line reads 1, so a receive lists
// "FF"; the control register reads bits the link must carry through.
void Answer(RecordingPort& port) {
  port.reader = [](std::uint16_t address, int) -> std::int16_t { return address == kControlPort ? 0xC4 : 0x01; };
}

void Do(link::ChipLink& link, Transfer t) {
  switch (t) {
    case Transfer::kSend:
      link.SendByte(0xA5);
      break;
    case Transfer::kReceive:
      link.ReceiveByte();
      break;
    case Transfer::kReset:
      link.ResetChip();
      break;
  }
}

// The accesses of a transfer on a port that never fails.
Accesses CleanRun(Transfer t) {
  RecordingPort port;
  Answer(port);
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  Do(link, t);
  return port.accesses;
}

struct FaultCase {
  Transfer transfer;
  int k;  // the access that fails, 1-based
};

std::vector<FaultCase> EveryAccess() {
  std::vector<FaultCase> cases;
  for (const Transfer t : {Transfer::kSend, Transfer::kReceive, Transfer::kReset}) {
    for (int k = 1; k <= AccessCount(t); ++k) cases.push_back({t, k});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  const char* names[] = {"Send", "Receive", "Reset"};
  return names[static_cast<int>(info.param.transfer)] + std::string("_") + std::to_string(info.param.k);
}

class FailingPort : public ::testing::TestWithParam<FaultCase> {
 protected:
  FailingPort() {
    Answer(port);
    window.AppendOutput("7E");  // received before
  }

  RecordingPort port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link{port, op, window};
};

TEST_P(FailingPort, OneReportNothingAfterAndTheNextTransferStartsAfresh) {
  const auto [transfer, k] = GetParam();
  ASSERT_EQ(static_cast<int>(CleanRun(transfer).size()), AccessCount(transfer));

  port.fail_at = k;
  Do(link, transfer);
  EXPECT_EQ(op.messages, std::vector{kPortReport});
  // Up to the failing access the transfer went as always; nothing after it.
  const Accesses clean = CleanRun(transfer);
  EXPECT_EQ(port.accesses, Accesses(clean.begin(), clean.begin() + (k - 1)));
  EXPECT_EQ(window.output(), Items{"7E"});

  // The next transfer owes nothing to the one that failed: it begins with
  // its own busy wait (a reset has none, so a send follows it).
  port.fail_at = 0;
  port.Clear();
  op.messages.clear();
  const Transfer next = transfer == Transfer::kReset ? Transfer::kSend : transfer;
  Do(link, next);
  EXPECT_TRUE(op.messages.empty());
  ASSERT_FALSE(port.accesses.empty());
  EXPECT_EQ(port.accesses.front(), (RecordingPort::Access{true, kControlPort, 0x20}));
  EXPECT_EQ(port.accesses, CleanRun(next));
  EXPECT_EQ(window.output(), next == Transfer::kReceive ? (Items{"7E", "FF"}) : Items{"7E"});
}

INSTANTIATE_TEST_SUITE_P(EveryAccess, FailingPort, ::testing::ValuesIn(EveryAccess()), CaseName);

// A run whose port fails once goes on with its next line: header 20 with two
// data lines, then header 01 with one read. The transfers take accesses
// 1-66, 67-132 and 133-235.
class FailingPortInARun : public ::testing::TestWithParam<int> {};

TEST_P(FailingPortInARun, GoesOnWithItsNextLine) {
  const int k = GetParam();
  struct Span {
    int first, last;
  };
  const Span spans[] = {{1, 66}, {67, 132}, {133, 235}};

  const auto run = [](RecordingPort& port, core::RecordingOperator& op, core::MemoryWindow& window) {
    Answer(port);
    for (const char* item : {"20", "A5", "5A", "01"}) window.AppendInput(item);
    window.SetStartLineText("1");
    window.SetBreakLineText("4");
    link::ChipLink link(port, op, window);
    script::ScriptRunner runner(link, op, window);
    EXPECT_EQ(runner.RunScript(), script::RunOutcome::kCompleted);
    EXPECT_EQ(runner.protocol_state(), script::ProtocolState::kCommand);
  };
  RecordingPort clean_port;
  core::RecordingOperator clean_op;
  core::MemoryWindow clean_window;
  run(clean_port, clean_op, clean_window);
  ASSERT_EQ(clean_port.accesses.size(), 235u);

  RecordingPort port;
  port.fail_at = k;
  core::RecordingOperator op;
  core::MemoryWindow window;
  run(port, op, window);

  EXPECT_EQ(op.messages, std::vector{kPortReport});
  // The failing transfer stops at access k; the ones after it run whole.
  const auto failed = std::find_if(std::begin(spans), std::end(spans), [&](Span s) { return k <= s.last; });
  ASSERT_NE(failed, std::end(spans));
  Accesses expected(clean_port.accesses.begin(), clean_port.accesses.begin() + (k - 1));
  expected.insert(expected.end(), clean_port.accesses.begin() + failed->last, clean_port.accesses.end());
  EXPECT_EQ(port.accesses, expected);
  const bool read_failed = failed == std::end(spans) - 1;
  EXPECT_EQ(window.output(), read_failed ? Items{} : Items{"FF"});
  for (const auto button : core::kRunButtons) EXPECT_TRUE(window.enabled(button));
}

INSTANTIATE_TEST_SUITE_P(FirstLastAndMiddleOfEachTransfer, FailingPortInARun,
                         ::testing::Values(1, 30, 66, 67, 100, 132, 133, 200, 235));

// A card pulled out while the port is open: the kernel keeps the descriptor
// working with reads of 0, so without the check each transfer would go through
// and a receive would list "00". Each transfer gives one report and lists
// nothing; once the port is back, the next transfer opens it anew and works.
TEST(RemovedPort, OneReportPerTransferAndNoZeroesThenWorksOnceBack) {
  auto kernel = std::make_shared<testing::FakeParport>();
  kernel->input_lines = 0xFC;  // ready, data line low
  port::LazyPort port([&] { return std::make_unique<port::PpdevPort>("/dev/parport0", kernel); },
                      "/dev/parport0");
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  link.ReceiveByte();
  ASSERT_EQ(window.output(), Items{"00"});
  ASSERT_TRUE(op.messages.empty());

  kernel->Remove();
  kernel->calls.clear();
  link.ReceiveByte();
  // One mode request, the port closed, and not one register access.
  EXPECT_THAT(kernel->calls, ::testing::ElementsAre("PPGETMODES -> 19", "PPRELEASE", "close"));
  link.SendByte(0x40);
  link.ResetChip();
  ASSERT_EQ(op.messages.size(), 3u);
  EXPECT_THAT(op.messages[0].text, ::testing::HasSubstr("The port is gone"));
  for (const auto& m : op.messages) {
    EXPECT_EQ(m.title, "NG");
    EXPECT_EQ(m.icon, core::Icon::kError);
  }
  EXPECT_THAT(op.messages[1].text, ::testing::HasSubstr("no such device"));
  EXPECT_EQ(window.output(), Items{"00"});

  kernel->PutBack();
  op.messages.clear();
  kernel->input_lines = 0xFD;
  link.ReceiveByte();
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(window.output(), (Items{"00", "FF"}));
}

}  // namespace
}  // namespace koriban::faults
