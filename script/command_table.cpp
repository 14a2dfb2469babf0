/*
 * Fills the user-button table from its file and maps table entries to window button numbers and
 * back. Each line gives a path, kept in command_files_, and a caption, sent to the matching
 * button. The loader's line counter serves as the entry index, and moves on only after both are
 * stored.
 */
#include "script/command_table.h"

#include <utility>

#include "core/printable_name.h"
#include "script/text_file.h"

namespace koriban::script {

NoCommaFault::NoCommaFault() : core::Fault("A line of KORIBAN10.ini has no comma") {}

CommandTable::CommandTable(ScriptLoader& loader, std::string table_path)
    : loader_(loader), table_path_(std::move(table_path)) {}

void CommandTable::LoadCommandTable(core::WindowOps& window) {
  loader_.SetLineCounter(0);
  // A nineteenth line is a fault whatever it holds, so the read stops there.
  const TextLines read = ReadTextFileLines(table_path_, kCommandEntries + 1, 0, kMaxCommandTableBytes);
  for (const auto& line : read.lines) {
    const auto comma = line.find(',');
    // The comma test comes first: a nineteenth line without a comma is a
    // no-comma fault, not a too-many-lines one.
    if (comma == std::string::npos) throw NoCommaFault();
    const int entry = loader_.LineCounter();
    if (entry >= kCommandEntries) {
      throw core::Fault(core::PrintableName(table_path_) +
                        " has more than 18 lines; it holds one line for each of the 18 user buttons");
    }
    command_files_[static_cast<std::size_t>(entry)] = line.substr(0, comma);
    // Later commas belong to the caption: "a.txt,Go,2" gives the path "a.txt" and the caption
    // "Go,2".
    window.SetUserCaption(ButtonForEntry(entry), std::string_view(line).substr(comma + 1));
    loader_.SetLineCounter(entry + 1);
  }
  // Raised last, so the lines within the size bound are already stored.
  if (!read.too_large.empty()) throw core::Fault(read.too_large);
}

// Three groups of six with gaps between: entry 5 is button 15, entry 6 button 20, entry 12 button
// 30.
std::int16_t CommandTable::ButtonForEntry(int entry) {
  if (entry < 6) return static_cast<std::int16_t>(entry + 10);
  if (entry < 12) return static_cast<std::int16_t>(entry + 14);
  return static_cast<std::int16_t>(entry + 18);
}

std::optional<int> CommandTable::EntryForButton(std::int16_t button) {
  if (button >= 10 && button <= 15) return button - 10;
  if (button >= 20 && button <= 25) return button - 14;
  if (button >= 30 && button <= 35) return button - 18;
  return std::nullopt;
}

// Entry 8 gives "Usr9"; from entry 9 on the number has two digits and blanks precede it.
std::string CommandTable::DefaultCaption(int entry) {
  const std::string number = std::to_string(entry + 1);
  return (number.size() == 1 ? "Usr" : "Usr    ") + number;
}

}  // namespace koriban::script
