#include "port/text_trace_writer.h"

#include <string>

#include "core/printable_name.h"
#include "port/register_address.h"

namespace koriban::port {

namespace {

// One record, one line: every line break (CR LF, LF or CR) becomes \n, and
// every other control character its escape as well.
void AppendEscaped(std::string& line, std::string_view text) {
  std::string breaks;
  breaks.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      breaks += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      breaks += c;
    }
  }
  line += core::EscapeControls(breaks);
}

}  // namespace

void TextTraceWriter::Access(bool write, std::uint16_t address, std::int16_t value) {
  // A read outside a byte is shown whole rather than cut to two digits.
  out_ << (write ? "out " : "in ") << Hex(address, 3) << ' '
       << Hex(static_cast<std::uint16_t>(value), 2) << '\n'
       << std::flush;
}

void TextTraceWriter::Message(std::string_view title, std::string_view text) {
  std::string line = "message ";
  AppendEscaped(line, title);
  line += ": ";
  AppendEscaped(line, text);
  out_ << line << '\n' << std::flush;
}

}  // namespace koriban::port
