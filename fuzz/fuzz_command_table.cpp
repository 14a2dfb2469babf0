// The command table reader on any bytes as "KORIBAN10.ini": no crash, never
// more than 18 entries, faults of the core::Fault kind only, and where the
// reading stops follows from the lines alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fault.h"
#include "core/memory_window.h"
#include "first_lines.h"
#include "fuzz_check.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/text_file.h"
#include "temp_file.h"

namespace {

using namespace koriban;

const fuzz::TempFile& TableFile() {
  static const fuzz::TempFile file{std::string(script::kCommandTableFile)};
  return file;
}

enum class Ending { kAll, kNoComma, kTooMany, kOtherFault };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::TempFile& file = TableFile();
  file.Write(data, size);
  const std::vector<std::string> lines = script::SplitTextLines(
      fuzz::FirstLines(std::string_view(reinterpret_cast<const char*>(data), size), script::kCommandEntries + 1));

  // Where the reading must stop: at the first line without a comma, or at a
  // nineteenth line that has one.
  Ending expected = Ending::kAll;
  std::size_t read = 0;
  for (; read < lines.size(); ++read) {
    if (lines[read].find(',') == std::string::npos) {
      expected = Ending::kNoComma;
      break;
    }
    if (read == script::kCommandEntries) {
      expected = Ending::kTooMany;
      break;
    }
  }

  core::MemoryWindow window;
  script::ScriptLoader loader;
  loader.SetLineCounter(1234);
  script::CommandTable table(loader, file.path());
  Ending ending = Ending::kAll;
  try {
    table.LoadCommandTable(window);
  } catch (const script::NoCommaFault&) {
    ending = Ending::kNoComma;
  } catch (const core::Fault& fault) {
    const bool too_many = std::string_view(fault.what()).find("more than 18 lines") != std::string_view::npos;
    ending = too_many ? Ending::kTooMany : Ending::kOtherFault;
  }

  KORIBAN10_FUZZ_CHECK(ending == expected);
  KORIBAN10_FUZZ_CHECK(loader.LineCounter() == static_cast<int>(read));
  KORIBAN10_FUZZ_CHECK(window.captions().size() == read);
  KORIBAN10_FUZZ_CHECK(window.captions().size() <= static_cast<std::size_t>(script::kCommandEntries));

  for (std::size_t entry = 0; entry < static_cast<std::size_t>(script::kCommandEntries); ++entry) {
    const std::string& path = table.CommandFiles()[entry];
    if (entry >= read) {
      KORIBAN10_FUZZ_CHECK(path.empty());
      continue;
    }
    // Path before the first comma, caption after it, nothing trimmed.
    const std::string& line = lines[entry];
    const std::size_t comma = line.find(',');
    KORIBAN10_FUZZ_CHECK(path == line.substr(0, comma));
    const auto button = script::CommandTable::ButtonForEntry(static_cast<int>(entry));
    KORIBAN10_FUZZ_CHECK(script::CommandTable::EntryForButton(button) == static_cast<int>(entry));
    const auto caption = window.captions().find(button);
    KORIBAN10_FUZZ_CHECK(caption != window.captions().end());
    KORIBAN10_FUZZ_CHECK(caption->second == line.substr(comma + 1));
  }
  return 0;
}
