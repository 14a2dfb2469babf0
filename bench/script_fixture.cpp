#include "script_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace koriban::bench {

namespace {

constexpr int kLines = 32767;
constexpr char kHex[] = "0123456789ABCDEF";

std::string ByteText(unsigned b) { return {kHex[(b >> 4) & 15], kHex[b & 15]}; }

// Line 1 is a comment; then groups of four: header 30, three data lines.
// Every sixteenth group carries a comment among its data lines.
std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  lines.reserve(kLines);
  lines.push_back("'benchmark script");
  unsigned group = 0;
  while (static_cast<int>(lines.size()) < kLines) {
    lines.push_back("30 header: three data lines");
    for (int d = 0; d < 3 && static_cast<int>(lines.size()) < kLines; ++d) {
      if (d == 1 && group % 16 == 0 && static_cast<int>(lines.size()) < kLines - 1) lines.push_back("'c");
      lines.push_back(ByteText((group * 3 + static_cast<unsigned>(d)) & 0xFF));
    }
    ++group;
  }
  lines.resize(kLines);
  return lines;
}

}  // namespace

const std::string& Script32k() {
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() /
                   ("koriban10-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream out(p, std::ios::binary);
    for (const auto& line : Lines()) out << line << "\r\n";
    static const std::string name = p.string();
    std::atexit([] { std::remove(name.c_str()); });
    return p.string();
  }();
  return path;
}

std::vector<std::uint8_t> Script32kDataBytes() {
  std::vector<std::uint8_t> bytes;
  int pending = 0;
  for (const auto& line : Lines()) {
    if (line[0] == '\'') continue;
    if (pending == 0) {
      pending = 3;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(0, 2), nullptr, 16)));
    --pending;
  }
  // A header at the very end whose data lie beyond the script sends nothing
  // more: the run drops it, and so does this list.
  return bytes;
}

}  // namespace koriban::bench
