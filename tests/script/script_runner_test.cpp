/*
 * Runs short scripts against a recording port, operator and window, and checks the bytes sent, the
 * bytes received, the messages and the outcome. A script line is a header or one of the data lines
 * the header announces; lines starting with an apostrophe are skipped. The header's high digit
 * counts the data lines to send and its low digit the bytes to receive after them. The runner
 * keeps this state between runs, so several tests call Run more than once on the same fixture.
 */
#include "script/script_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "support/recording_port.h"

namespace koriban::script {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Items = std::vector<std::string>;
using Texts = std::vector<std::string>;

constexpr const char* kIE = "Input Error!!";

Items Repeat(const std::string& item, int times) { return Items(static_cast<std::size_t>(times), item); }
// Concatenates the parts in order, so that a table row can put single lines around a repeated
// block.
Items Join(std::initializer_list<Items> parts) {
  Items all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class RunnerTest : public ::testing::Test {
 protected:
  // Replaces the input list and both fields but leaves the output list, the port record and the
  // runner's state alone, so a second call in one test continues from the first. The event count
  // is taken before the run so that only this run's button events are compared.
  RunOutcome Run(const Items& items, const std::string& start, const std::string& brk) {
    window.ClearInput();
    for (const auto& item : items) window.AppendInput(item);
    window.SetStartLineText(start);
    window.SetBreakLineText(brk);
    const auto events_before = window.button_events().size();
    const RunOutcome outcome = runner.RunScript();
    ExpectButtonsDisabledThenEnabled(events_before);
    return outcome;
  }

  // Every way out of a run: the six buttons off in order, then on in order.
  void ExpectButtonsDisabledThenEnabled(std::size_t from) {
    std::vector<std::pair<core::RunButton, bool>> expected;
    for (const bool enabled : {false, true})
      for (const auto button : core::kRunButtons) expected.emplace_back(button, enabled);
    const auto& events = window.button_events();
    // Compares the whole tail, so a missing, extra or misplaced event fails. Refused and failed
    // runs must give the same twelve events as completed ones.
    EXPECT_EQ(std::vector(events.begin() + static_cast<std::ptrdiff_t>(from), events.end()), expected);
  }

  // Counts everything in the output list, including bytes of earlier runs and those a test
  // appended itself.
  int Receives() const { return window.OutputCount(); }

  testing::RecordingPort port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  // The link holds on to what the runner works with, so port, op and window are declared before
  // it, and the link before the runner.
  link::ChipLink link{port, op, window};
  ScriptRunner runner{link, op, window};
};

// One row of the tables below. The state after the run defaults to kCommand, since a completed run
// ends there even when data lines are still due.
struct RunCase {
  const char* name;
  Items items;
  std::string start;
  std::string brk;
  RunOutcome outcome;
  Bytes sent;
  int receives;
  Texts messages;
  ProtocolState state = ProtocolState::kCommand;
};

class RunTable : public RunnerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTable, Runs) {
  const auto& c = GetParam();
  EXPECT_EQ(Run(c.items, c.start, c.brk), c.outcome);
  EXPECT_EQ(port.SentBytes(), c.sent);
  EXPECT_EQ(Receives(), c.receives);
  EXPECT_EQ(op.Texts(), c.messages);
  EXPECT_EQ(runner.protocol_state(), c.state);
}

const Items kWorkedExample = {"'V", "20", "28", "03", "'S", "11", "FF", "02"};
constexpr auto kDone = RunOutcome::kCompleted;
// 400 digits are more than a double can hold, whose largest value is about 1.8e308.
const std::string kHuge(400, '9');

// In the worked example "20" announces two data lines, so 28 and 03 are sent; "11" sends FF and
// receives one byte; "02" receives two, three in all. Receiving waits for the last data line, so a
// break after one of two data lines receives nothing. A line number without an item reports an
// error and the run goes on; where data is due, it still uses up a data line and sends 00.
INSTANTIATE_TEST_SUITE_P(
    Protocol, RunTable,
    ::testing::Values(
        RunCase{"WorkedExample", kWorkedExample, "1", "8", kDone, {0x28, 0x03, 0xFF}, 3, {}},
        RunCase{"Header00", {"00", "'x"}, "1", "2", kDone, {}, 0, {}},
        RunCase{"Header0F", {"0F", "'x"}, "1", "2", kDone, {}, 15, {}},
        RunCase{"HeaderF0", Join({{"F0"}, Repeat("5A", 15), {"'x"}}), "1", "17", kDone, Bytes(15, 0x5A), 0, {}},
        RunCase{"Header18", {"18", "A5"}, "1", "2", kDone, {0xA5}, 8, {}},
        RunCase{"HeaderFF", Join({{"FF"}, Repeat("3C", 15)}), "1", "16", kDone, Bytes(15, 0x3C), 15, {}},
        RunCase{"LowerCaseHex", {"1f", "a0"}, "1", "2", kDone, {0xA0}, 15, {}},
        RunCase{"CommentsBetweenDataLines", {"21", "'a", "11", "'b", "22", "'c"}, "1", "6", kDone, {0x11, 0x22}, 1, {}},
        RunCase{"BreakAmongDataLines", {"21", "11", "22"}, "1", "2", kDone, {0x11}, 0, {}},
        RunCase{"BreakBeyondTheLastLineInCommand", {"01"}, "1", "3", kDone, {}, 1, {kIE, kIE}},
        RunCase{"BreakBeyondTheLastLineInData", {"20", "11"}, "1", "3", kDone, {0x11, 0x00}, 0, {kIE}},
        RunCase{"StartLineZero", {"01"}, "0", "1", kDone, {}, 1, {kIE}},
        RunCase{"MalformedLinesGoOn", {"5 ", "ABC"}, "1", "2", kDone, {0x00}, 0, {kIE, "Please Input 00-FF"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    LineNumbers, RunTable,
    ::testing::Values(
        RunCase{"StartUpFieldsRefused", kWorkedExample, "0", "0", RunOutcome::kRefusedBreakZero, {}, 0, {}},
        RunCase{"NumericComparison", Join({Repeat("0F", 8), {"01", "02"}}), "9", "10", kDone, {}, 3, {}},
        RunCase{"BreakBeforeStart", kWorkedExample, "10", "9", RunOutcome::kRefusedBreakBeforeStart, {}, 0, {}},
        RunCase{"SameText", kWorkedExample, "4", "4", RunOutcome::kRefusedSameText, {}, 0, {}},
        RunCase{"SameNumberOtherText", {"0F", "0F", "0F", "01"}, "4", "04", kDone, {}, 1, {}},
        RunCase{"OneLineScript", {"01"}, "1", "1", RunOutcome::kRefusedSameText, {}, 0, {}},
        // 1.5 and 2.5 name indexes 0 and 2: lines 1 and 3.
        RunCase{"FractionalStart", {"01", "0F", "02"}, "1.5", "3", kDone, {}, 3, {}},
        // 2.5 and 3.5 both name index 2.
        RunCase{"TiesGoToEven", {"01", "0F", "02"}, "2.5", "3.5", kDone, {}, 4, {}},
        RunCase{"EmptyStartField", kWorkedExample, "", "5", RunOutcome::kFailed, {}, 0, {"Type mismatch"}},
        RunCase{"LettersInStartField", kWorkedExample, "abc", "5", RunOutcome::kFailed, {}, 0, {"Type mismatch"}},
        RunCase{"LettersInBreakField", kWorkedExample, "1", "x", RunOutcome::kFailed, {}, 0, {"Type mismatch"}},
        RunCase{"BreakZeroIgnoresTheStartField", kWorkedExample, "abc", "0", RunOutcome::kRefusedBreakZero, {}, 0, {}},
        RunCase{"OverflowAtTheTop", {}, "32767", "40000", RunOutcome::kFailed, {}, 0, {kIE, kIE, "Overflow"}},
        RunCase{"TopIndexCompletes", {}, "32767", "32768.9", kDone, {}, 0, {kIE, kIE}},
        RunCase{"WholeStartFractionalBreak", {"01", "0F", "02"}, "2", "3.9", kDone, {}, 17, {}},
        RunCase{"StartFarAboveTheTop", {}, "50000", "50001", RunOutcome::kFailed, {}, 0, {"Overflow"}},
        RunCase{"LowestIndex", {}, "-32767.5", "-32767", kDone, {}, 0, {kIE}},
        RunCase{"BelowTheLowestIndex", {}, "-32768", "1", RunOutcome::kFailed, {}, 0, {"Overflow"}},
        RunCase{"HugeNegativeStart", {"01"}, "-" + kHuge, "1", RunOutcome::kFailed, {}, 0, {"Overflow"}}),
    [](const auto& info) { return info.param.name; });

// A break line far beyond any index ends with the overflow, not never.
TEST_F(RunnerTest, HugeBreakLineEndsAtTheOverflow) {
  EXPECT_EQ(Run({"'x"}, "1", kHuge), RunOutcome::kFailed);
  // Lines 2 to 32,768 have no item; line 32,769 has no index.
  ASSERT_EQ(op.messages.size(), 32768u);
  EXPECT_EQ(op.messages.back().text, "Overflow");
  EXPECT_EQ(op.messages.back().title, "NG");
  EXPECT_EQ(op.messages.back().icon, core::Icon::kError);
}

TEST_F(RunnerTest, StateCarriesOverAnErrorAndARefusal) {
  // A header on the last line that has an index, with three data lines of
  // which only one has an index.
  Items script = Repeat("'x", 32766);
  script.push_back("30");
  EXPECT_EQ(Run(script, "32767", "32770"), RunOutcome::kFailed);
  EXPECT_EQ(op.Texts(), (Texts{kIE, "Overflow"}));
  EXPECT_EQ(port.SentBytes(), Bytes{0x00});
  EXPECT_EQ(runner.protocol_state(), ProtocolState::kInData);
  EXPECT_EQ(runner.header_byte(), 0x30);
  EXPECT_EQ(runner.data_count(), 2);

  // A refusal comes before any line is run, so the pending header is neither used up nor dropped.
  EXPECT_EQ(Run(script, "0", "0"), RunOutcome::kRefusedBreakZero);
  EXPECT_EQ(runner.protocol_state(), ProtocolState::kInData);
  EXPECT_EQ(runner.data_count(), 2);

  // The next run's first two non-comment lines are the dropped header's data.
  port.Clear();
  // AA and BB use up the two data lines still due, with the comment between them not counted. The
  // old header 30 asks for no bytes, so the single receive comes from "01", which is read as a
  // header again.
  EXPECT_EQ(Run({"AA", "'c", "BB", "01"}, "1", "4"), RunOutcome::kCompleted);
  EXPECT_EQ(port.SentBytes(), (Bytes{0xAA, 0xBB}));
  EXPECT_EQ(Receives(), 1);
  EXPECT_EQ(runner.protocol_state(), ProtocolState::kCommand);
  EXPECT_EQ(runner.header_byte(), 0x01);
}

// Completion resets the state but not the counters: of the three lines "31" announced one was
// sent, so data_count stays at 2. A maintainer must not take a nonzero count as a sign of pending
// data; protocol_state decides that.
TEST_F(RunnerTest, CompletedRunDropsItsHeaderButKeepsTheCounters) {
  EXPECT_EQ(Run({"31", "AA"}, "1", "2"), RunOutcome::kCompleted);
  EXPECT_EQ(runner.protocol_state(), ProtocolState::kCommand);
  EXPECT_EQ(runner.header_byte(), 0x31);
  EXPECT_EQ(runner.data_count(), 2);
  EXPECT_EQ(runner.read_count(), 1);

  // A new header follows, and the received list grows behind earlier bytes.
  window.AppendOutput("7E");
  // "02" is taken as a header, not as data for the earlier "31". It sends nothing, so AA from the
  // first run remains the only byte on the port.
  EXPECT_EQ(Run({"'x", "02"}, "1", "2"), RunOutcome::kCompleted);
  EXPECT_EQ(window.output(), (Texts{"7E", "00", "00"}));
  EXPECT_EQ(port.SentBytes(), Bytes{0xAA});
}

TEST_F(RunnerTest, PortFaultsAreReportedAndTheRunGoesOn) {
  port.fail_always = true;
  EXPECT_EQ(Run(kWorkedExample, "1", "8"), RunOutcome::kCompleted);
  // Three sends and three receives, each reporting the port.
  EXPECT_EQ(op.Texts(), Repeat("port unreachable", 6));
  EXPECT_EQ(Receives(), 0);
  EXPECT_EQ(runner.protocol_state(), ProtocolState::kCommand);
}

}  // namespace
}  // namespace koriban::script
