#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace koriban::core {

// The six buttons that a script run disables, in the order it disables them.
enum class RunButton { kInputClear, kFileOpen, kFileSave, kSetStart, kSetBreak, kExecute };
inline constexpr std::array<RunButton, 6> kRunButtons = {
    RunButton::kInputClear, RunButton::kFileOpen, RunButton::kFileSave,
    RunButton::kSetStart,   RunButton::kSetBreak, RunButton::kExecute};

// What the rest of the program may do to the main window: the script list
// (LstInput), the received-data list (LstOutput), the two line fields and
// the buttons a run disables. The Qt window implements it on its widgets;
// MemoryWindow implements it for the command line and the tests.
class WindowOps {
 public:
  virtual ~WindowOps() = default;

  // LstInput.
  virtual void ClearInput() = 0;
  virtual void AppendInput(std::string_view text) = 0;
  // Many items at once, so a long script fills the list in one go.
  virtual void AppendInputItems(std::span<const std::string> items) {
    for (const auto& item : items) AppendInput(item);
  }
  virtual int InputCount() const = 0;
  // Every item, for a reader that walks many of them. Good until LstInput
  // next changes.
  virtual std::span<const std::string> InputItems() const = 0;
  // The empty text for an index that has no item. The view is good until
  // LstInput next changes.
  std::string_view InputItemView(int index) const {
    const auto items = InputItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return {};
    return items[static_cast<std::size_t>(index)];
  }
  std::string InputItem(int index) const { return std::string(InputItemView(index)); }
  // Replaces the item at index; index == InputCount() appends. The selection
  // stays where it was. Returns false, changing nothing, for any other index.
  virtual bool ReplaceInput(int index, std::string_view text) = 0;
  // -1 when nothing is selected.
  virtual int InputSelected() const = 0;
  // -1 clears the selection. An index that names no item raises core::Fault,
  // as selecting the first line of an empty script must fail.
  virtual void SelectInput(int index) = 0;

  // LstOutput.
  virtual void ClearOutput() = 0;
  virtual void AppendOutput(std::string_view text) = 0;
  virtual int OutputCount() const = 0;
  virtual std::string OutputItem(int index) const = 0;

  // TxtStartLine and TxtBreakLine. Setting a text runs the field's preview
  // rule every time, also when the text does not change.
  virtual std::string StartLineText() const = 0;
  virtual void SetStartLineText(std::string_view text) = 0;
  virtual std::string BreakLineText() const = 0;
  virtual void SetBreakLineText(std::string_view text) = 0;

  virtual void SetRunButtonEnabled(RunButton button, bool enabled) = 0;

  // The caption of the user button CmdSet(index).
  virtual void SetUserCaption(std::int16_t index, std::string_view caption) = 0;
};

}  // namespace koriban::core
