#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace koriban::script {

// Reads a text file whole and splits it into lines, as UTF-8. A line ends
// with CR LF, LF or a lone CR; a line end at the very end adds no line.
// Files that are not valid UTF-8 are taken as the Japanese Windows code page
// (CP932) and converted. Raises core::Fault, naming the file and the reason,
// when it cannot be opened or read.
std::vector<std::string> ReadTextFileLines(const std::string& path);

// The same rules on bytes already in memory.
std::vector<std::string> SplitTextLines(std::string_view bytes);

}  // namespace koriban::script
