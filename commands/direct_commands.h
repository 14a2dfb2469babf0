#pragma once

#include <cstdint>

#include "core/operator.h"
#include "link/chip_link.h"

namespace koriban::commands {

// The fixed chip commands: the CmdSend buttons and the Volume, Cue/Rew and
// Rply menus. Every byte goes through HexToByte and is one link transfer.
class DirectCommands {
 public:
  DirectCommands(link::ChipLink& link, core::Operator& op);

  // CmdSend(0..4): Stop, Pause, Self, Non Self, Status (which reads one byte).
  void CmdSendClick(std::int16_t index);
  // Set_Volume(0..7), Set_CueRew(0..5, 8..13), Set_Rply(1..18).
  void SetVolumeClick(std::int16_t index);
  void SetCueRewClick(std::int16_t index);
  void SetRplyClick(std::int16_t index);

  // Whether an index names an element of the array.
  static bool IsDirectButton(std::int16_t index);
  static bool IsVolumeItem(std::int16_t index);
  static bool IsCueRewItem(std::int16_t index);
  static bool IsRplyItem(std::int16_t index);

 private:
  void SendText(std::string_view text);

  link::ChipLink& link_;
  core::Operator& op_;
};

}  // namespace koriban::commands
