#include "script/text_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include "core/fault.h"
#include "core/file_kind.h"
#include "core/printable_name.h"
#include "core/utf8.h"

namespace koriban::script {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool InRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The length of the well-formed UTF-8 sequence at pos, or 0 when there is
// none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  const auto at = [&](std::size_t i) -> unsigned char {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
  };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  const auto cont = [&](std::size_t i) { return InRange(at(i), 0x80, 0xBF); };
  if (InRange(lead, 0xC2, 0xDF)) return cont(1) ? 2 : 0;
  if (InRange(lead, 0xE0, 0xEF)) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return InRange(at(1), low, high) && cont(2) ? 3 : 0;
  }
  if (InRange(lead, 0xF0, 0xF4)) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return InRange(at(1), low, high) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t len = SequenceLength(text, pos);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

std::string ReplaceBrokenUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t len = SequenceLength(text, pos);
    if (len == 0) {
      out += kReplacement;
      ++pos;
    } else {
      out.append(text, pos, len);
      pos += len;
    }
  }
  return out;
}

class Converter {
 public:
  Converter() : cd_(iconv_open("UTF-8", "CP932")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw core::Fault(std::string("the text is not UTF-8, and no converter from CP932 is installed (") +
                        std::strerror(errno) + ")");
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string Convert(std::string_view bytes) {
    // A CP932 character never takes more than three bytes in UTF-8, and
    // neither does the replacement of a single bad byte.
    std::string out(bytes.size() * 3 + 16, '\0');
    // iconv only reads through its input pointer.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const auto grow = [&] {
      const std::size_t used = out.size() - to_left;
      out.resize(out.size() * 2);
      to = out.data() + used;
      to_left = out.size() - used;
    };
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
      if (iconv(cd_, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        grow();
      } else {
        // EILSEQ: no character for this sequence; EINVAL: a lead byte cut off
        // by the end of the line. Either way one byte becomes U+FFFD and the
        // rest is converted as usual.
        if (to_left < kReplacement.size()) grow();
        std::memcpy(to, kReplacement.data(), kReplacement.size());
        to += kReplacement.size();
        to_left -= kReplacement.size();
        ++in;
        --in_left;
      }
    }
    out.resize(out.size() - to_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// Walks the lines of raw bytes, at most max_lines of them, handing each to
// take as a view; returns whether a byte of a line after those follows.
// Neither UTF-8 nor CP932 uses the bytes CR and LF inside a character, so
// lines can be split before they are decoded.
template <typename Take>
bool ForEachLine(std::string_view text, std::size_t max_lines, Take&& take) {
  std::size_t count = 0;
  std::size_t start = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    if (count == max_lines) return true;
    take(text.substr(start, i - start));
    ++count;
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = ++i;
  }
  if (start == n) return false;
  if (count == max_lines) return true;
  take(text.substr(start));
  return false;
}

// Turns the lines of one file into UTF-8, the encoding chosen once for the
// whole of what was read.
class LineDecoder {
 public:
  // bytes without the byte order mark; marked says whether it had one.
  LineDecoder(std::string_view bytes, bool marked)
      : encoding_(IsValidUtf8(bytes) ? Encoding::kUtf8 : marked ? Encoding::kRepairedUtf8 : Encoding::kCp932) {
    if (encoding_ == Encoding::kCp932) converter_ = std::make_unique<Converter>();
  }

  // The line decoded; with chars above 0 only its first chars characters.
  std::string Decode(std::string_view line, std::size_t chars) {
    // Plain UTF-8 needs no decoding: the characters are copied as they are.
    if (encoding_ == Encoding::kUtf8) return std::string(chars == 0 ? line : core::FirstChars(line, chars));
    // Only so much of the line is decoded as can give those characters: a
    // character takes at most four bytes of UTF-8 and two of CP932, and a
    // byte replaced by U+FFFD is one character.
    const auto head = [&](std::size_t bytes_per_char) {
      return chars == 0 ? line : line.substr(0, chars * bytes_per_char);
    };
    std::string text =
        encoding_ == Encoding::kRepairedUtf8 ? ReplaceBrokenUtf8(head(4)) : converter_->Convert(head(2));
    if (chars != 0) text.resize(core::FirstChars(text, chars).size());
    return text;
  }

 private:
  enum class Encoding { kUtf8, kRepairedUtf8, kCp932 };
  Encoding encoding_;
  std::unique_ptr<Converter> converter_;
};

std::vector<std::string> DecodeLines(std::string_view bytes, std::size_t chars_per_line, std::size_t max_lines,
                                     bool& more) {
  const bool marked = bytes.starts_with(kByteOrderMark);
  if (marked) bytes.remove_prefix(kByteOrderMark.size());
  // The encoding is chosen on the lines that are kept: what lies beyond the
  // line limit is not the script's. A first walk finds where they end and
  // how many there are, so that the second decodes straight into place.
  std::size_t count = 0;
  std::size_t kept_end = 0;
  more = ForEachLine(bytes, max_lines, [&](std::string_view line) {
    ++count;
    kept_end = static_cast<std::size_t>(line.data() - bytes.data()) + line.size();
  });
  LineDecoder decoder(bytes.substr(0, kept_end), marked);
  std::vector<std::string> lines;
  lines.reserve(count);
  ForEachLine(bytes, max_lines, [&](std::string_view line) { lines.push_back(decoder.Decode(line, chars_per_line)); });
  return lines;
}

[[noreturn]] void FailOpen(const std::string& path, const std::string& reason) {
  throw core::Fault("Cannot open " + core::PrintableName(path) + ": " + reason);
}

[[noreturn]] void FailRead(const std::string& path, const std::string& reason) {
  throw core::Fault("Cannot read " + core::PrintableName(path) + ": " + reason);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { ::close(fd_); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// After a read that failed: true when it is to be tried again (interrupted,
// or a descriptor without blocking that has nothing yet, such as a pipe on
// standard input, after waiting for it); errno is kept otherwise.
bool WaitAgain(int fd) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd wait{fd, POLLIN, 0};
  const int error = errno;
  if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return false;
  errno = error;
  return true;
}

// Where a read of lines stands: how many lines have ended, and where the
// next one begins.
class LineScan {
 public:
  explicit LineScan(std::size_t max_lines) : max_lines_(max_lines) {}

  // Looks at the bytes up to end; true once a byte of the line after the
  // last one wanted has been seen.
  bool Scan(std::string_view bytes) {
    for (; scanned_ < bytes.size(); ++scanned_) {
      const char c = bytes[scanned_];
      if (after_cr_) {
        after_cr_ = false;
        if (c == '\n') {
          next_line_ = scanned_ + 1;
          continue;
        }
      }
      if (ended_ == max_lines_) return true;
      if (c == '\r' || c == '\n') {
        ++ended_;
        after_cr_ = c == '\r';
        next_line_ = scanned_ + 1;
      }
    }
    return false;
  }

  // Where the first line not wholly read begins.
  std::size_t NextLine() const { return next_line_; }

 private:
  std::size_t max_lines_;
  std::size_t ended_ = 0;
  std::size_t scanned_ = 0;
  std::size_t next_line_ = 0;
  bool after_cr_ = false;
};

}  // namespace

TextLines ReadTextFileLines(const std::string& path, std::size_t max_lines, std::size_t chars_per_line,
                            std::size_t max_bytes) {
  // The system would read the name only up to a NUL and open another file.
  if (path.find('\0') != std::string::npos) FailOpen(path, std::strerror(ENOENT));
  // Without blocking: opening a FIFO that has no writer would wait for one,
  // and a terminal must not become ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) FailOpen(path, std::strerror(errno));
  const FileDescriptor file(fd);

  struct stat info {};
  if (::fstat(fd, &info) != 0) FailRead(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) FailOpen(path, core::RefusedKind(info.st_mode, "a regular file"));
  return ReadTextLinesFrom(fd, path, max_lines, chars_per_line, max_bytes);
}

TextLines ReadTextLinesFrom(int fd, const std::string& path, std::size_t max_lines, std::size_t chars_per_line,
                            std::size_t max_bytes) {
  max_bytes = std::min(max_bytes, kMaxTextFileBytes);
  struct stat info {};
  if (::fstat(fd, &info) != 0) FailRead(path, std::strerror(errno));
  // Files under /proc tell a size of 0 and have bytes all the same, so the
  // size only decides where the buffer starts.
  constexpr std::size_t kFirstChunk = 64 * 1024;
  const auto size = S_ISREG(info.st_mode) ? static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) : 0;
  std::string bytes(std::min(std::max(size + 1, kFirstChunk), max_bytes), '\0');
  std::size_t used = 0;
  LineScan scan(max_lines);
  TextLines result;
  for (;;) {
    if (used == bytes.size()) {
      // Only before the buffer grows is it worth looking for the line limit:
      // a file that fits is split, and cut at the limit, once it is read.
      if (scan.Scan(std::string_view(bytes.data(), used))) {
        result.more = true;
        used = scan.NextLine();
        break;
      }
      if (bytes.size() == max_bytes) {
        // Is there anything beyond the bound?
        char probe = 0;
        ssize_t n = 0;
        do {
          n = ::read(fd, &probe, 1);
        } while (n < 0 && WaitAgain(fd));
        if (n < 0) FailRead(path, std::strerror(errno));
        if (n > 0) {
          const std::string mib = std::to_string(max_bytes >> 20) + " MiB";
          result.too_large = "Cannot read " + core::PrintableName(path) + " to its end: it is larger than " + mib +
                             ", the most this program reads of such a file; only the lines within its first " +
                             mib + " were read.";
          used = scan.NextLine();
        }
        break;
      }
      bytes.resize(std::min(bytes.size() * 2, max_bytes));
    }
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (WaitAgain(fd)) continue;
      FailRead(path, std::strerror(errno));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  try {
    bool more = false;
    result.lines = DecodeLines(bytes, chars_per_line, max_lines, more);
    result.more = result.more || more;
  } catch (const core::Fault& fault) {
    FailRead(path, fault.what());
  }
  return result;
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  bool more = false;
  return DecodeLines(bytes, 0, std::numeric_limits<std::size_t>::max(), more);
}

}  // namespace koriban::script
