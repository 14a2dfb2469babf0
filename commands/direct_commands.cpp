/*
 * Turns the index of a clicked button or menu item into hex text and sends it over the link byte
 * by byte. Each handler first checks the index against its table and sends nothing for an unknown
 * one. Menu commands take two transfers, the command byte and then its argument, so their order
 * matters. CmdSendClick reports faults itself, while the menu handlers let them pass to the
 * caller.
 */
#include "commands/direct_commands.h"

#include <algorithm>
#include <new>
#include <string>

#include "commands/command_tables.h"
#include "core/error_report.h"
#include "core/fault.h"
#include "link/hex_text.h"

namespace koriban::commands {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

template <std::size_t N>
bool Contains(const std::array<MenuItem, N>& items, std::int16_t index) {
  return std::any_of(items.begin(), items.end(), [index](const MenuItem& m) { return m.index == index; });
}

// The index as hex digits without leading zeros, upper case.
std::string UpperHex(unsigned value) {
  std::string text;
  // The body runs at least once, so 0 gives "0". Digits come out lowest first and go in at the
  // front: 18 yields 2, then 1, making "12".
  do {
    text.insert(text.begin(), kUpperHex[value % 16]);
    value /= 16;
  } while (value != 0);
  return text;
}

}  // namespace

DirectCommands::DirectCommands(link::ChipLink& link, core::Operator& op) : link_(link), op_(op) {}

bool DirectCommands::IsDirectButton(std::int16_t index) { return index >= 0 && index <= 4; }
bool DirectCommands::IsVolumeItem(std::int16_t index) { return Contains(kVolumeItems, index); }
bool DirectCommands::IsCueRewItem(std::int16_t index) { return Contains(kCueRewItems, index); }
bool DirectCommands::IsRplyItem(std::int16_t index) { return Contains(kRplyItems, index); }

void DirectCommands::SendText(std::string_view text) { link_.SendByte(link::HexToByte(text, op_)); }

void DirectCommands::CmdSendClick(std::int16_t index) {
  try {
    if (!IsDirectButton(index)) return;
    SendText(kDirectButtons[static_cast<std::size_t>(index)].command_text);
    // Only Status is answered, and its byte is read after the command has gone out.
    if (index == 4) link_.ReceiveByte();
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  } catch (const std::bad_alloc&) {
    core::ShowErrorReport(op_, core::kOutOfMemory);
  }
}

void DirectCommands::SetVolumeClick(std::int16_t index) {
  if (!IsVolumeItem(index)) return;
  SendText("28");
  // Decimal text serves as hex here because volume indices stop at 7.
  SendText(link::PadHex2(std::to_string(index)));
}

void DirectCommands::SetCueRewClick(std::int16_t index) {
  if (!IsCueRewItem(index)) return;
  SendText("23");
  // "3" and one hex digit, joined as text: 30 to 35 for cue, 38 to 3D for rewind.
  SendText(std::string("3") + kUpperHex[index]);
}

void DirectCommands::SetRplyClick(std::int16_t index) {
  if (!IsRplyItem(index)) return;
  SendText("24");
  SendText(link::PadHex2(UpperHex(static_cast<unsigned>(index))));
}

}  // namespace koriban::commands
