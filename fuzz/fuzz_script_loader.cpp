// The script loader on any file: any encoding, any line ends, NUL bytes,
// lines of a megabyte. Every stored item is two characters of valid UTF-8,
// one item per line up to the 32,767-line limit, and only core::Fault may
// come out of it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/utf8.h"
#include "first_lines.h"
#include "fuzz_check.h"
#include "script/script_loader.h"
#include "script/text_file.h"
#include "temp_file.h"
#include "utf8_check.h"

namespace {

using namespace koriban;

const fuzz::TempFile& ScriptFile() {
  static const fuzz::TempFile file("script.txt");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const fuzz::TempFile& file = ScriptFile();
  file.Write(data, size);

  // The same decoding and line splitting on the bytes in memory: what the
  // file read must agree with. The read stops at the line limit, and the
  // encoding is chosen on what it read.
  const std::string_view read = fuzz::FirstLines(bytes, script::kMaxScriptLines);
  const std::vector<std::string> lines = script::SplitTextLines(read);
  const bool more = read.size() < bytes.size();

  core::MemoryWindow window;
  window.AppendOutput("7E");
  script::ScriptLoader loader;
  loader.PrepareLoad(window);
  KORIBAN10_FUZZ_CHECK(window.OutputCount() == 0);

  bool too_long = false;
  try {
    loader.LoadScriptFile(file.path(), window);
  } catch (const core::Fault&) {
    too_long = true;
  }

  const std::size_t kept = lines.size();
  KORIBAN10_FUZZ_CHECK(kept <= static_cast<std::size_t>(script::kMaxScriptLines));
  KORIBAN10_FUZZ_CHECK(too_long == more);
  KORIBAN10_FUZZ_CHECK(window.input().size() == kept);
  KORIBAN10_FUZZ_CHECK(window.InputCount() <= script::kMaxScriptLines);
  KORIBAN10_FUZZ_CHECK(loader.LineCounter() == window.InputCount());

  for (std::size_t i = 0; i < kept; ++i) {
    const std::string& item = window.input()[i];
    KORIBAN10_FUZZ_CHECK(core::CharCount(item) == 2);
    KORIBAN10_FUZZ_CHECK(fuzz::IsStrictUtf8(item));
    // The first two characters of its line, blanks after a short one.
    const std::string& line = lines[i];
    KORIBAN10_FUZZ_CHECK(fuzz::IsStrictUtf8(line));
    KORIBAN10_FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
    const std::string_view head = core::FirstChars(line, 2);
    KORIBAN10_FUZZ_CHECK(std::string_view(item).substr(0, head.size()) == head);
    KORIBAN10_FUZZ_CHECK(item.find_first_not_of(' ', head.size()) == std::string::npos);
  }

  // The steps after the load: fields, and the selection that fails on an
  // empty list only.
  if (!too_long) {
    bool select_failed = false;
    try {
      script::ScriptLoader::FinishLoad(window);
    } catch (const core::Fault&) {
      select_failed = true;
    }
    KORIBAN10_FUZZ_CHECK(select_failed == (kept == 0));
    KORIBAN10_FUZZ_CHECK(window.StartLineText() == "1");
    KORIBAN10_FUZZ_CHECK(window.BreakLineText() == std::to_string(kept));
    KORIBAN10_FUZZ_CHECK(window.InputSelected() == (kept == 0 ? -1 : 0));
  }
  return 0;
}
