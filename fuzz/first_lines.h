#pragma once

#include <cstddef>
#include <string_view>

namespace koriban::fuzz {

// The bytes of the first n lines with their line ends: what the reader reads
// of a file with a limit of n lines, and so what its choice of encoding is
// made on.
inline std::string_view FirstLines(std::string_view bytes, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t ended = 0; i < bytes.size() && ended < n; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    ++ended;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  return bytes.substr(0, i);
}

}  // namespace koriban::fuzz
