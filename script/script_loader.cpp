#include "script/script_loader.h"

#include <algorithm>
#include <vector>

#include "core/fault.h"
#include "core/utf8.h"
#include "script/text_file.h"

namespace koriban::script {

namespace {

// A file line as the list stores it: its first two characters, counted as
// characters and not bytes, filled up with blanks when the line is shorter.
std::string ScriptItem(std::string_view line) {
  const std::string_view head = core::FirstChars(line, 2);
  std::string item(head);
  for (std::size_t n = core::CharCount(head); n < 2; ++n) item += ' ';
  return item;
}

}  // namespace

void ScriptLoader::LoadScriptFile(const std::string& path, core::WindowOps& window) {
  // The file is read whole before anything is stored: whether it is UTF-8 or
  // CP932 is only known once every byte has been seen.
  StoreLines(ReadTextFile(path), path, window);
}

void ScriptLoader::LoadScriptFile(int fd, const std::string& name, core::WindowOps& window) {
  StoreLines(ReadTextFile(fd, name), name, window);
}

void ScriptLoader::StoreLines(const std::string& text, const std::string& path, core::WindowOps& window) {
  const auto lines = SplitLineViews(text);

  const auto room = static_cast<std::size_t>(std::max(0, kMaxScriptLines - line_counter_));
  const std::size_t kept = std::min(lines.size(), room);
  std::vector<std::string> items;
  items.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) items.push_back(ScriptItem(lines[i]));

  // One call for the whole script, so that the window fills its list once.
  window.AppendInputItems(items);
  line_counter_ += static_cast<int>(kept);

  if (kept < lines.size()) {
    throw core::Fault("The script \"" + path +
                      "\" is too long: a script holds at most 32,767 lines; the lines after them were not loaded.");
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
