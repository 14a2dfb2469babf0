#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace koriban::script {

// Text files of scripts and of the command table. Inside the program every
// text is UTF-8; the files come in two encodings:
// - UTF-8 (plain ASCII included); a byte order mark at the very start of the
//   file is dropped. A file that starts with the mark is taken as UTF-8 even
//   when it holds a broken sequence, which then reads as U+FFFD.
// - anything that is not valid UTF-8 is taken as the Japanese Windows code
//   page (CP932) and converted; a byte sequence that CP932 has no character
//   for reads as U+FFFD, so no file content makes a read fail.
// The choice is made on the bytes that were read. A line ends with CR LF, LF
// or a lone CR; a line end at the very end of the file adds no line, and a
// last line without one is a line all the same.

// No file is read beyond this many bytes: a script of 32,767 lines, each
// with a comment, fits many times over, and the bound keeps a huge file from
// eating the memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} * 1024 * 1024;

struct TextLines {
  std::vector<std::string> lines;
  // The file goes on beyond the last line kept (the line limit was reached).
  bool more = false;
  // Set when the read stopped at its byte bound: the description of that
  // fault. The lines wholly within the bound are kept, and the caller stores
  // them before it raises the fault.
  std::string too_large;
};

// Reads at most max_lines lines of the file at path, and stops reading there,
// or at max_bytes (a whole number of MiB, at most kMaxTextFileBytes). With
// chars_per_line above 0 each line is cut to that many characters. Only
// a regular file is read: it is opened without blocking, so a FIFO, a device,
// a socket or a folder gives its fault at once. Raises core::Fault, naming
// the file and the reason, when the file cannot be opened (missing, not a
// regular file, no permission, a NUL byte in the path) or read.
TextLines ReadTextFileLines(const std::string& path, std::size_t max_lines, std::size_t chars_per_line = 0,
                            std::size_t max_bytes = kMaxTextFileBytes);

// The same read and the same bounds on a descriptor that is already open,
// of any kind (standard input, a pipe): it is read where it stands, waiting
// for its bytes, up to its end or a bound; path is only what faults call
// it. Raises core::Fault when it cannot be read.
TextLines ReadTextLinesFrom(int fd, const std::string& path, std::size_t max_lines, std::size_t chars_per_line = 0,
                            std::size_t max_bytes = kMaxTextFileBytes);

// The same rules on bytes already in memory, with no limit.
std::vector<std::string> SplitTextLines(std::string_view bytes);

}  // namespace koriban::script
