#pragma once

#include <string>
#include <string_view>

namespace koriban::core {

// A file name as messages show it. A name may hold any byte but '/' and NUL
// (and a name typed on the command line or read from a table may hold NUL
// too); shown raw, a line feed would split one message into two and an
// escape byte would drive the terminal. So control characters are written
// as escapes: \n, \r, \t, and \xHH for the other C0 controls, DEL and bytes
// that begin no valid UTF-8 sequence; the C1 controls as \u0080 to \u009F.
// Everything else, non-ASCII letters included, is kept.
std::string EscapeControls(std::string_view text);

// EscapeControls for a text of several lines, as a terminal shows it: its
// line breaks (LF or CR LF) stay line feeds; every other control is escaped.
std::string EscapeControlsKeepingLines(std::string_view text);

// EscapeControls in double quotes: "name".
std::string PrintableName(std::string_view name);

}  // namespace koriban::core
