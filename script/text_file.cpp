#include "script/text_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/fault.h"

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

  std::string Convert(std::string bytes) {
    // A CP932 character never takes more than three bytes in UTF-8, and
    // neither does the replacement of a single bad byte.
    std::string out(bytes.size() * 3 + 16, '\0');
    char* in = bytes.data();
    std::size_t in_left = bytes.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    const auto grow = [&] {
      const std::size_t used = out.size() - to_left;
      out.resize(out.size() * 2);
      to = out.data() + used;
      to_left = out.size() - used;
    };
    while (in_left > 0) {
      if (iconv(cd_, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        grow();
      } else {
        // EILSEQ: no character for this sequence; EINVAL: a lead byte cut off
        // by the end of the file. Either way one byte becomes U+FFFD and the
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

std::string Decode(std::string bytes) {
  if (std::string_view(bytes).starts_with(kByteOrderMark)) {
    bytes.erase(0, kByteOrderMark.size());
    if (IsValidUtf8(bytes)) return bytes;
    return ReplaceBrokenUtf8(bytes);
  }
  if (IsValidUtf8(bytes)) return bytes;
  return Converter().Convert(std::move(bytes));
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] void FailOpen(const std::string& path, int error) {
  throw core::Fault("Cannot open " + Quoted(path) + ": " + std::strerror(error));
}

[[noreturn]] void FailRead(const std::string& path, const std::string& reason) {
  throw core::Fault("Cannot read " + Quoted(path) + ": " + reason);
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

// Reads fd to its end; name stands for it in a fault.
std::string ReadOpenFile(int fd, const std::string& path) {
  struct stat info {};
  std::size_t chunk = 64 * 1024;
  if (::fstat(fd, &info) == 0) {
    // A folder opens for reading on Linux; say so plainly rather than let
    // the first read fail.
    if (S_ISDIR(info.st_mode)) FailOpen(path, EISDIR);
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) >= chunk) {
      chunk = static_cast<std::size_t>(info.st_size) + 1;
    }
  }

  std::string bytes;
  std::size_t used = 0;
  for (;;) {
    if (bytes.size() - used < chunk) bytes.resize(used + chunk);
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailRead(path, std::strerror(errno));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

std::string ReadBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailOpen(path, errno);
  const FileDescriptor file(fd);
  return ReadOpenFile(fd, path);
}

std::string DecodeRead(std::string bytes, const std::string& name) {
  try {
    return Decode(std::move(bytes));
  } catch (const core::Fault& fault) {
    FailRead(name, fault.what());
  }
}

}  // namespace

std::string ReadTextFile(const std::string& path) { return DecodeRead(ReadBytes(path), path); }

std::string ReadTextFile(int fd, const std::string& name) { return DecodeRead(ReadOpenFile(fd, name), name); }

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = ++i;
  }
  if (start < n) lines.push_back(text.substr(start));
  return lines;
}

namespace {

std::vector<std::string> ToStrings(const std::string& text) {
  const auto views = SplitLineViews(text);
  return {views.begin(), views.end()};
}

}  // namespace

std::vector<std::string> ReadTextFileLines(const std::string& path) { return ToStrings(ReadTextFile(path)); }

std::vector<std::string> SplitTextLines(std::string_view bytes) { return ToStrings(Decode(std::string(bytes))); }

}  // namespace koriban::script
