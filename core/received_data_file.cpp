#include "core/received_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/fault.h"

namespace koriban::core {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw Fault("Cannot write " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Devices and pipes cannot be renamed over; they are written in place.
void WriteInPlace(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  int error = WriteAll(fd, text);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Fail(path, error);
}

}  // namespace

std::string ReceivedDataText(const WindowOps& window) {
  std::string text;
  const int count = window.OutputCount();
  text.reserve(static_cast<std::size_t>(count) * 4);
  for (int i = 0; i < count; ++i) {
    text += window.OutputItem(i);
    text += "\r\n";
  }
  return text;
}

void ReplaceFile(const std::string& path_in, const std::string& text) {
  if (path_in.empty() || path_in.back() == '/') Fail(path_in, EISDIR);
  std::string path = path_in;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) Fail(path_in, EISDIR);
    if (!S_ISREG(old.st_mode)) return WriteInPlace(path_in, text);
    // Through a symbolic link the file it points to is replaced, not the link.
    if (char* real = ::realpath(path_in.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }

  std::string temp = FolderOf(path) + "/.koriban10-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) Fail(path_in, errno);

  // A file written before keeps its mode; a new one gets what the umask
  // leaves of 0666, as any other file the user creates.
  if (exists) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  int error = WriteAll(fd, text);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    Fail(path_in, error);
  }
}

}  // namespace koriban::core
