#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/operator.h"
#include "core/window_ops.h"
#include "link/chip_link.h"

namespace koriban::script {

enum class ProtocolState { kCommand, kInData, kAck };

// How a run ended, so that the command line can say why it did nothing.
enum class RunOutcome {
  kCompleted,        // the loop ran through
  kRefusedBreakZero,  // the break line is 0
  kRefusedBreakBeforeStart,
  kRefusedSameText,  // both fields hold the same text
  kFailed,           // an error report ended it
};

// Runs LstInput between the start line and the break line by the header,
// data and read protocol. The protocol state carries over from one run to the
// next; only RunScript and the window's start-up change it.
class ScriptRunner {
 public:
  ScriptRunner(link::ChipLink& link, core::Operator& op, core::WindowOps& window);

  RunOutcome RunScript();

  // The window's start-up: the protocol begins in "command".
  void StartUp() { protocol_state_ = ProtocolState::kCommand; }

  ProtocolState protocol_state() const { return protocol_state_; }
  std::uint8_t header_byte() const { return header_byte_; }
  std::uint8_t data_count() const { return data_count_; }
  std::uint8_t read_count() const { return read_count_; }

 private:
  void SetRunButtonsEnabled(bool enabled);
  RunOutcome RunLines();
  void TreatIndex(std::int16_t index);
  void TreatLine(std::string_view item);

  link::ChipLink& link_;
  core::Operator& op_;
  core::WindowOps& window_;
  ProtocolState protocol_state_ = ProtocolState::kCommand;
  std::uint8_t header_byte_ = 0;
  std::uint8_t data_count_ = 0;
  std::uint8_t read_count_ = 0;
};

}  // namespace koriban::script
