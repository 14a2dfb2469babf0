/*
 * Keeps the list rows, line fields and button states in plain containers, so code written against
 * WindowOps runs without a GUI. Setting a line field stores its text and then asks PreviewFor for
 * the matching data, handing it this window. A preview is worked out only at that moment, so later
 * changes to the rows leave it as it was.
 */
#include "core/memory_window.h"

#include "core/fault.h"
#include "core/preview_rule.h"

namespace koriban::core {

// The array has no initialiser of its own, so its values would be indeterminate without this.
MemoryWindow::MemoryWindow() { enabled_.fill(true); }

void MemoryWindow::ClearInput() {
  input_.clear();
  // No row is left to select, and -1 stands for no selection.
  selected_ = -1;
}

void MemoryWindow::AppendInput(std::string_view text) { input_.emplace_back(text); }

void MemoryWindow::AppendInputItems(std::span<const std::string> items) {
  input_.insert(input_.end(), items.begin(), items.end());
}

int MemoryWindow::InputCount() const { return static_cast<int>(input_.size()); }

bool MemoryWindow::ReplaceInput(int index, std::string_view text) {
  // An index one past the end appends. This must come before the range check, which lets that
  // index through: with 3 rows, 3 appends while 4 and -1 are refused.
  if (index == InputCount()) {
    input_.emplace_back(text);
    return true;
  }
  if (index < 0 || index > InputCount()) return false;
  input_[static_cast<std::size_t>(index)] = text;
  return true;
}

int MemoryWindow::InputSelected() const { return selected_; }

void MemoryWindow::SelectInput(int index) {
  // An empty list accepts only -1.
  if (index < -1 || index >= InputCount()) throw Fault("Invalid property value");
  selected_ = index;
}

void MemoryWindow::ClearOutput() { output_.clear(); }

void MemoryWindow::AppendOutput(std::string_view text) { output_.emplace_back(text); }

int MemoryWindow::OutputCount() const { return static_cast<int>(output_.size()); }

std::string MemoryWindow::OutputItem(int index) const {
  if (index < 0 || index >= OutputCount()) return {};
  return output_[static_cast<std::size_t>(index)];
}

std::string MemoryWindow::StartLineText() const { return start_line_; }

void MemoryWindow::SetStartLineText(std::string_view text) {
  start_line_ = text;
  // When PreviewFor gives nothing, the previous preview stays.
  if (auto preview = PreviewFor(start_line_, *this)) start_data_ = std::move(*preview);
}

std::string MemoryWindow::BreakLineText() const { return break_line_; }

void MemoryWindow::SetBreakLineText(std::string_view text) {
  break_line_ = text;
  if (auto preview = PreviewFor(break_line_, *this)) break_data_ = std::move(*preview);
}

void MemoryWindow::SetRunButtonEnabled(RunButton button, bool enabled) {
  enabled_[static_cast<std::size_t>(button)] = enabled;
  // Recorded even when the state does not change.
  button_events_.emplace_back(button, enabled);
}

bool MemoryWindow::enabled(RunButton button) const {
  return enabled_[static_cast<std::size_t>(button)];
}

void MemoryWindow::SetUserCaption(std::int16_t index, std::string_view caption) {
  captions_[index] = caption;
}

}  // namespace koriban::core
