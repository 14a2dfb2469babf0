#include "script/script_runner.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <string_view>

#include "core/error_report.h"
#include "core/fault.h"
#include "core/line_number.h"
#include "link/hex_text.h"

namespace koriban::script {

namespace {

// Beyond the 16-bit index range on both sides, and well inside an int.
constexpr double kWholeLimit = 40000.0;

}  // namespace

ScriptRunner::ScriptRunner(link::ChipLink& link, core::Operator& op, core::WindowOps& window)
    : link_(link), op_(op), window_(window) {}

void ScriptRunner::SetRunButtonsEnabled(bool enabled) {
  for (const auto button : core::kRunButtons) window_.SetRunButtonEnabled(button, enabled);
}

RunOutcome ScriptRunner::RunScript() {
  SetRunButtonsEnabled(false);
  RunOutcome outcome = RunOutcome::kFailed;
  try {
    outcome = RunLines();
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  } catch (const std::bad_alloc&) {
    core::ShowErrorReport(op_, core::kOutOfMemory);
  } catch (...) {
    // Not an error of the run, but the buttons must not stay disabled
    // behind it.
    SetRunButtonsEnabled(true);
    throw;
  }
  SetRunButtonsEnabled(true);
  return outcome;
}

RunOutcome ScriptRunner::RunLines() {
  const std::string break_text = window_.BreakLineText();
  const double break_line = core::ReadLineNumber(break_text);
  if (break_line == 0) return RunOutcome::kRefusedBreakZero;

  const std::string start_text = window_.StartLineText();
  const double start_line = core::ReadLineNumber(start_text);
  if (break_line < start_line) return RunOutcome::kRefusedBreakBeforeStart;

  // The texts, not their numbers: "4" and "04" run line 4.
  if (start_text == break_text) return RunOutcome::kRefusedSameText;

  if (std::trunc(start_line) == start_line && start_line > -kWholeLimit && start_line < kWholeLimit) {
    // A whole start line, as nearly every run has: the counter stays whole
    // and exact, so it runs as an integer and its index needs no rounding.
    // Index 32,768 raises the overflow, so the loop need not count further.
    const auto last = static_cast<int>(std::clamp(std::floor(break_line), -kWholeLimit, kWholeLimit));
    for (int k = static_cast<int>(start_line); k <= last; ++k) TreatIndex(core::LineIndexOrThrow(k));
  } else {
    // The loop cannot run away: every line number is turned into a 16-bit
    // index before its line is treated, so the counter either passes the
    // break line or raises the overflow within 65,537 steps. Inside the
    // index range k + 1 is always greater than k, however the start was
    // written.
    for (double k = start_line; k <= break_line; k += 1.0) TreatIndex(core::LineIndexOrThrow(k));
  }
  // A header whose data lines lay beyond the break line is dropped here.
  protocol_state_ = ProtocolState::kCommand;
  return RunOutcome::kCompleted;
}

inline void ScriptRunner::TreatIndex(std::int16_t index) {
  // Asked afresh for every line, as a message box shown by the line before
  // runs the event loop; the item is read in place, not copied.
  TreatLine(window_.InputItemView(index));
}

inline void ScriptRunner::TreatLine(std::string_view item) {
  const bool comment = !item.empty() && item.front() == '\'';
  if (!comment) {
    if (protocol_state_ == ProtocolState::kCommand) {
      header_byte_ = link::HexToByte(item, op_);
      data_count_ = header_byte_ / 16;
      read_count_ = header_byte_ % 16;
      protocol_state_ = data_count_ != 0 ? ProtocolState::kInData : ProtocolState::kAck;
    } else if (protocol_state_ == ProtocolState::kInData) {
      link_.SendByte(link::HexToByte(item, op_));
      --data_count_;
      if (data_count_ == 0) protocol_state_ = ProtocolState::kAck;
    }
  }
  // The reads of a header follow in the line of its last data byte, or in
  // the header's own line when it has no data.
  if (protocol_state_ == ProtocolState::kAck) {
    for (int n = 1; n <= read_count_; ++n) link_.ReceiveByte();
    protocol_state_ = ProtocolState::kCommand;
  }
}

}  // namespace koriban::script
