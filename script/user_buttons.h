#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/operator.h"
#include "core/window_ops.h"
#include "script/command_table.h"
#include "script/script_loader.h"

namespace koriban::script {

// "KORIBAN10.ini" "Illegal Data" CR LF "Can't Get Command".
inline constexpr std::string_view kEmptyEntryMessage = "KORIBAN10.iniIllegal Data\r\nCan't Get Command";
// With its leading blank.
inline constexpr std::string_view kNoCommaMessage = " In KORIBAN10.ini File not Find\r\nStop File Read";

// The eighteen user buttons CmdSet(i): each press reads the table again and
// loads the script of the button's entry.
class UserButtons {
 public:
  UserButtons(CommandTable& table, ScriptLoader& loader, core::Operator& op, core::WindowOps& window);

  // The click of CmdSet(index). True when a script was loaded and the line
  // fields and selection were set; false after any message. An index that
  // names no button gets the error report.
  bool CmdSetClick(std::int16_t index);

  // What the start-up read of the table found.
  enum class StartUpTable { kRead, kMissing, kFaulty };

  // The table read of the window's start-up, whose faults are not reported at
  // once: the window is not on screen yet. After kFaulty, ReportStartUpFault
  // tells the operator, once and with the message a press would show for the
  // same fault, when the window is up. kMissing (no file of that name) is
  // not a fault at start-up: the buttons keep their default captions and
  // MissingTableNote says so in one line for the log.
  StartUpTable LoadAtStartUp();
  void ReportStartUpFault();
  std::string MissingTableNote() const;

 private:
  void ReportFault(const core::Fault& fault);

  CommandTable& table_;
  ScriptLoader& loader_;
  core::Operator& op_;
  core::WindowOps& window_;
  std::exception_ptr startup_fault_;
};

}  // namespace koriban::script
