/*
 * Turns text into a form fit for a message, walking it one character at a time: ASCII bytes are
 * decided singly, longer ones by the length CharLength reports. The line-keeping and the quoting
 * variants both pass their text through that one walk.
 */
#include "core/printable_name.h"

#include "core/utf8.h"

namespace koriban::core {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, std::string_view prefix, unsigned value, int digits) {
  out += prefix;
  // Takes the highest digit first: 0x1B with two digits gives 1, then B.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      if (byte == '\n') {
        out += "\\n";
      } else if (byte == '\r') {
        out += "\\r";
      } else if (byte == '\t') {
        out += "\\t";
      } else if (byte < 0x20 || byte == 0x7F) {
        AppendHex(out, "\\x", byte, 2);
      } else {
        out += static_cast<char>(byte);
      }
      ++pos;
      continue;
    }
    const std::size_t len = CharLength(text, pos);
    const std::string_view sequence = text.substr(pos, len);
    // CharLength counts a byte that starts no sequence as a character of its
    // own.
    if (len == 1) {
      AppendHex(out, "\\x", byte, 2);
    } else if (byte == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0) {
      AppendHex(out, "\\u00", static_cast<unsigned char>(sequence[1]), 2);
    } else {
      out += sequence;
    }
    pos += len;
  }
  return out;
}

std::string EscapeControlsKeepingLines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  std::size_t start = 0;
  // Runs once more when start equals the size, on an empty last piece; end + 1 then ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    // Only a CR right before a line feed is dropped; one at the end of the text is escaped.
    if (end < text.size() && piece.ends_with('\r')) piece.remove_suffix(1);
    lines += EscapeControls(piece);
    if (end < text.size()) lines += '\n';
    start = end + 1;
  }
  return lines;
}

std::string PrintableName(std::string_view name) {
  // Built by appending: GCC 12 mistakes "\"" + text for an overlapping copy
  // in Release builds (-Wrestrict).
  std::string quoted = "\"";
  quoted += EscapeControls(name);
  quoted += '"';
  return quoted;
}

}  // namespace koriban::core
