/*
 * Steps through UTF-8 by code points. CharLength sizes the character at pos, which must lie inside
 * the text, and the other functions advance by its result, which is at least 1, so their loops
 * end.
 */
#include "core/utf8.h"

namespace koriban::core {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t len = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
  }
  // A sequence cut off by the end counts byte by byte: a final E2 82 makes two characters.
  if (pos + len > text.size()) return 1;
  for (std::size_t i = 1; i < len; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  }
  return len;
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) ++count;
  return count;
}

std::string_view FirstChars(std::string_view text, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < text.size(); ++i) pos += CharLength(text, pos);
  return text.substr(0, pos);
}

std::string_view LastChar(std::string_view text) {
  std::size_t pos = 0;
  std::size_t last = 0;
  // Walks from the front, so the split into characters matches CharCount's.
  while (pos < text.size()) {
    last = pos;
    pos += CharLength(text, pos);
  }
  return text.substr(last);
}

}  // namespace koriban::core
