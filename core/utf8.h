#pragma once

#include <cstddef>
#include <string_view>

namespace koriban::core {

// Texts are UTF-8 inside the program; where a rule counts characters it
// counts code points. A byte that starts no valid sequence counts as one
// character of its own, so a broken text never makes the count fail.
std::size_t CharLength(std::string_view text, std::size_t pos);
std::size_t CharCount(std::string_view text);
// The first n characters of text (all of it when it is shorter).
std::string_view FirstChars(std::string_view text, std::size_t n);
// The last character of text; empty for an empty text.
std::string_view LastChar(std::string_view text);

}  // namespace koriban::core
