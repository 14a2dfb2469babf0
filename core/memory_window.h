#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/window_ops.h"

namespace koriban::core {

// The window's operations on plain containers: the command line's window, and
// the tests'. It keeps the data previews by the same rule as the real window.
class MemoryWindow : public WindowOps {
 public:
  MemoryWindow();

  void ClearInput() override;
  void AppendInput(std::string_view text) override;
  void AppendInputItems(std::span<const std::string> items) override;
  int InputCount() const override;
  std::span<const std::string> InputItems() const override { return input_; }
  bool ReplaceInput(int index, std::string_view text) override;
  int InputSelected() const override;
  void SelectInput(int index) override;

  void ClearOutput() override;
  void AppendOutput(std::string_view text) override;
  int OutputCount() const override;
  std::string OutputItem(int index) const override;

  std::string StartLineText() const override;
  void SetStartLineText(std::string_view text) override;
  std::string BreakLineText() const override;
  void SetBreakLineText(std::string_view text) override;

  void SetRunButtonEnabled(RunButton button, bool enabled) override;
  void SetUserCaption(std::int16_t index, std::string_view caption) override;

  // For callers that look at the whole state.
  const std::vector<std::string>& input() const { return input_; }
  const std::vector<std::string>& output() const { return output_; }
  const std::string& start_data() const { return start_data_; }
  const std::string& break_data() const { return break_data_; }
  bool enabled(RunButton button) const;
  // Every enable or disable, in the order it was made.
  const std::vector<std::pair<RunButton, bool>>& button_events() const { return button_events_; }
  // Captions of CmdSet(10..15, 20..25, 30..35); unset buttons are absent.
  const std::map<std::int16_t, std::string>& captions() const { return captions_; }

 private:
  std::vector<std::string> input_;
  int selected_ = -1;
  std::vector<std::string> output_;
  std::string start_line_;
  std::string break_line_;
  std::string start_data_;
  std::string break_data_;
  std::array<bool, 6> enabled_;
  std::vector<std::pair<RunButton, bool>> button_events_;
  std::map<std::int16_t, std::string> captions_;
};

}  // namespace koriban::core
