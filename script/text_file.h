#pragma once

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
// A line ends with CR LF, LF or a lone CR; a line end at the very end of the
// file adds no line, and a last line without one is a line all the same.

// The whole file, decoded as above. Raises core::Fault, naming the file and
// the reason, when it cannot be opened (missing, a folder, no permission) or
// read.
std::string ReadTextFile(const std::string& path);

// The same for a file that is open already, such as standard input, read
// from where it stands to its end and left open; name stands for it in a
// fault.
std::string ReadTextFile(int fd, const std::string& name);

// ReadTextFile split into lines.
std::vector<std::string> ReadTextFileLines(const std::string& path);

// The same rules on bytes already in memory.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// The lines of text that is already UTF-8, as views into it: what the script
// loader uses, so that a long script is not copied line by line.
std::vector<std::string_view> SplitLineViews(std::string_view text);

}  // namespace koriban::script
