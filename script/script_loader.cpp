#include "script/script_loader.h"

#include <algorithm>

#include "core/fault.h"
#include "core/printable_name.h"
#include "core/utf8.h"
#include "script/text_file.h"

namespace koriban::script {

namespace {

// A line as the list stores it: the reader gave its first two characters
// (counted as characters, not bytes); a shorter line is filled up with
// blanks.
void PadScriptItem(std::string& line) {
  for (std::size_t n = core::CharCount(line); n < 2; ++n) line += ' ';
}

}  // namespace

std::size_t ScriptLoader::Room() const {
  return static_cast<std::size_t>(std::max(0, kMaxScriptLines - line_counter_));
}

// The read stops at the first line beyond the room the list has, and keeps
// only the two characters of each line that the list stores.
void ScriptLoader::LoadScriptFile(const std::string& path, core::WindowOps& window) {
  StoreLines(ReadTextFileLines(path, Room(), 2), path, window);
}

void ScriptLoader::LoadScriptFile(int fd, const std::string& name, core::WindowOps& window) {
  StoreLines(ReadTextLinesFrom(fd, name, Room(), 2), name, window);
}

void ScriptLoader::StoreLines(TextLines read, const std::string& path, core::WindowOps& window) {
  for (auto& line : read.lines) PadScriptItem(line);

  // One call for the whole script, so that the window fills its list once.
  window.AppendInputItems(read.lines);
  line_counter_ += static_cast<int>(read.lines.size());

  if (!read.too_large.empty()) throw core::Fault(read.too_large);
  if (read.more) {
    throw core::Fault("The script " + core::PrintableName(path) +
                      " is too long: a script holds at most 32,767 lines; the lines after them were not loaded.");
  }
}

void ScriptLoader::PrepareLoad(core::WindowOps& window) {
  window.ClearInput();
  window.ClearOutput();
  line_counter_ = 0;
}

void ScriptLoader::FinishLoad(core::WindowOps& window) {
  window.SetStartLineText("1");
  window.SetBreakLineText(std::to_string(window.InputCount()));
  try {
    window.SelectInput(0);
  } catch (const core::Fault&) {
    // The window only knows that index 0 names no item; the operator wants
    // to hear why.
    if (window.InputCount() == 0) throw core::Fault(std::string(kNoLines));
    throw;
  }
}

}  // namespace koriban::script
