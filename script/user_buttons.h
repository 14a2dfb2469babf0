#pragma once

#include <cstdint>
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
  // fields and selection were set; false after any message.
  bool CmdSetClick(std::int16_t index);

  // The table read of the window's start-up, whose faults are not reported at
  // once: the window is not on screen yet. Returns true when it went well;
  // ReportStartUpFault then tells the operator, with the messages a press
  // would show, once the window is up.
  bool LoadAtStartUp();
  void ReportStartUpFault();

 private:
  void ReportTableFault(const core::Fault& fault);

  CommandTable& table_;
  ScriptLoader& loader_;
  core::Operator& op_;
  core::WindowOps& window_;
  std::string startup_fault_;
  bool startup_no_comma_ = false;
  bool startup_failed_ = false;
};

}  // namespace koriban::script
