#pragma once

#include <string>
#include <string_view>

#include "core/window_ops.h"

namespace koriban::script {

// Indexes are signed 16-bit: a script holds at most this many lines.
inline constexpr int kMaxScriptLines = 32767;

inline constexpr std::string_view kNoLines = "The script has no lines";

// Reads script files into LstInput, two characters a line. Owns LineCounter:
// the index at which the next line read is stored.
class ScriptLoader {
 public:
  int LineCounter() const { return line_counter_; }
  void SetLineCounter(int value) { line_counter_ = value; }

  // Reads the file at path into LstInput, storing from LineCounter on and
  // counting each stored line. Callers empty LstInput and set LineCounter to
  // 0 first, so every line is appended. A file that cannot be opened or read
  // raises core::Fault and stores nothing. A file of more than
  // kMaxScriptLines lines keeps the first kMaxScriptLines and raises too.
  void LoadScriptFile(const std::string& path, core::WindowOps& window);

  // The same for a file that is open already (standard input for the
  // command line's "run -"); name stands for it in messages.
  void LoadScriptFile(int fd, const std::string& name, core::WindowOps& window);

  // The steps before a load: empty LstInput, then LstOutput; LineCounter 0.
  void PrepareLoad(core::WindowOps& window);

  // The steps after a successful load: start field "1", break field the
  // number of items, first item selected. Raises core::Fault (kNoLines) when
  // the list is empty, as there is no first item to select.
  static void FinishLoad(core::WindowOps& window);

 private:
  void StoreLines(const std::string& text, const std::string& name, core::WindowOps& window);

  int line_counter_ = 0;
};

}  // namespace koriban::script
