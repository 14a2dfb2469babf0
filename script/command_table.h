#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/fault.h"
#include "core/window_ops.h"
#include "script/script_loader.h"

namespace koriban::script {

inline constexpr std::string_view kCommandTableFile = "KORIBAN10.ini";
inline constexpr int kCommandEntries = 18;

// A table line without a comma; the user buttons show a message of their own
// for it.
class NoCommaFault : public core::Fault {
 public:
  NoCommaFault();
};

// The command table "KORIBAN10.ini": one line per user button, a script path
// and a caption separated by the first comma. Owns CommandFiles.
class CommandTable {
 public:
  // table_path is the bare file name, looked for in the current directory.
  explicit CommandTable(ScriptLoader& loader, std::string table_path = std::string(kCommandTableFile));

  // Reads the table, writing CommandFiles from entry 0 on and setting the
  // matching captions; leaves LineCounter at the number of lines read. A fault
  // ends the reading at its line and is raised (NoCommaFault or core::Fault);
  // what was read before it stays.
  void LoadCommandTable(core::WindowOps& window);

  const std::array<std::string, kCommandEntries>& CommandFiles() const { return command_files_; }
  const std::string& TablePath() const { return table_path_; }

  // The user button of table entry k (0 to 17): 10 to 15, 20 to 25, 30 to 35.
  static std::int16_t ButtonForEntry(int entry);
  // The table entry of a user button; nothing for an index that names none.
  static std::optional<int> EntryForButton(std::int16_t button);
  // The caption a button shows until the table sets one: "Usr1" ... "Usr    18".
  static std::string DefaultCaption(int entry);

 private:
  ScriptLoader& loader_;
  std::string table_path_;
  std::array<std::string, kCommandEntries> command_files_;
};

}  // namespace koriban::script
