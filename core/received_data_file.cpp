#include "core/received_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/fault.h"
#include "core/file_kind.h"
#include "core/printable_name.h"
#include "core/write_all.h"

namespace koriban::core {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw Fault("Cannot write " + PrintableName(path) + ": " + reason);
}

[[noreturn]] void Fail(const std::string& path, int error) { Fail(path, std::strerror(error)); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes over the file itself, so that its other hard links, its owner and
// its group stay as they are. The old text is only cut off once the new one
// is written.
void WriteInPlace(const std::string& shown, const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail(shown, errno);
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    // Swapped for something else since it was looked at.
    ::close(fd);
    Fail(shown, core::RefusedKind(info.st_mode, "a regular file"));
  }
  if (error == 0) error = WriteAll(fd, text);
  if (error == 0 && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Fail(shown, error);
}

// Writes a temporary file beside the target and renames it over the target,
// so that a failure on the way leaves the old file whole. Returns false,
// having changed nothing, when the folder takes no temporary file or the
// new file could not get the old one's group: the caller then writes in
// place.
bool WriteByRename(const std::string& shown, const std::string& path, const std::string& text,
                   const struct stat* old) {
  std::string temp = FolderOf(path) + "/.koriban10-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    if (old != nullptr) return false;
    Fail(shown, errno);
  }
  const auto discard = [&] {
    ::close(fd);
    ::unlink(temp.c_str());
  };
  // A file written before keeps its mode and group; a new one gets what the
  // umask leaves of 0666, as any other file the user creates.
  if (old != nullptr) {
    if (::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
      discard();
      return false;
    }
    ::fchmod(fd, old->st_mode & 07777);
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
    Fail(shown, error);
  }
  // The rename itself is on the disk once the folder is.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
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
  // The system would read the name only up to a NUL and write another file.
  if (path_in.find('\0') != std::string::npos) Fail(path_in, ENOENT);

  std::string path = path_in;
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) Fail(path_in, errno);
    WriteByRename(path_in, path, text, nullptr);
    return;
  }
  struct stat old = link;
  if (S_ISLNK(link.st_mode)) {
    // Through a symbolic link the file it points to is written, and the
    // link stays. A link that points to nothing is left alone rather than
    // replaced by a file of its name.
    if (::stat(path.c_str(), &old) != 0) {
      if (errno == ENOENT) Fail(path_in, "it is a symbolic link to a file that does not exist");
      Fail(path_in, errno);
    }
    char* real = ::realpath(path_in.c_str(), nullptr);
    if (real == nullptr) Fail(path_in, errno);
    path = real;
    std::free(real);
  }
  // Only a regular file holds received data; a device would take the bytes
  // as a command, and a FIFO would wait for a reader.
  if (!S_ISREG(old.st_mode)) Fail(path_in, core::RefusedKind(old.st_mode, "a regular file"));
  // Asked with the effective ids, as the open would check them: a read-only
  // file stays read-only for the user, and root keeps root's rights.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) Fail(path_in, errno);

  // A new file would lose the other hard links and, made by this user, the
  // owner; those files are written in place.
  const bool shared = old.st_nlink > 1 || old.st_uid != ::geteuid();
  if (!shared && WriteByRename(path_in, path, text, &old)) return;
  WriteInPlace(path_in, path, text);
}

}  // namespace koriban::core
