#include "port/trace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/fault.h"
#include "core/file_kind.h"
#include "core/printable_name.h"
#include "core/write_all.h"
#include "port/text_trace_writer.h"
#include "port/vcd_trace_writer.h"

namespace koriban::port {

namespace {

[[noreturn]] void FailOpen(const std::string& path, const std::string& reason) {
  throw core::Fault("Cannot write the trace file " + core::PrintableName(path) + ": " + reason + ".");
}

constexpr std::string_view kTraceable = "a regular file or a FIFO";

bool Traceable(mode_t mode) { return S_ISREG(mode) || S_ISFIFO(mode); }

}  // namespace

TraceFile::TraceFile(const std::string& path) : path_(path) {
  // The system would read the name only up to a NUL and write another file.
  if (path.find('\0') != std::string::npos) FailOpen(path, std::strerror(ENOENT));
  struct stat info {};
  // A device is not even opened: opening some (a tape, a modem) does things.
  if (::stat(path.c_str(), &info) == 0 && !Traceable(info.st_mode)) {
    FailOpen(path, core::RefusedKind(info.st_mode, kTraceable));
  }

  // Without blocking, so that a FIFO with no reader fails at once (ENXIO)
  // instead of waiting for one; and without O_TRUNC, as the contents stay
  // until Start.
  constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  fd_ = ::open(path.c_str(), kFlags);
  if (fd_ < 0 && errno == ENOENT) {
    // O_EXCL: a file that appeared meanwhile is not taken as made here. It
    // also refuses a symbolic link, which can only point to nothing here.
    fd_ = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) FailOpen(path, "it is a symbolic link to a file that does not exist");
  }
  if (fd_ < 0) {
    if (errno == ENXIO) FailOpen(path, "it is a FIFO that no program is reading");
    FailOpen(path, std::strerror(errno));
  }
  const auto fail = [&](const std::string& reason) {
    if (created_) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    FailOpen(path, reason);
  };
  if (::fstat(fd_, &info) != 0) fail(std::strerror(errno));
  if (!Traceable(info.st_mode)) fail(core::RefusedKind(info.st_mode, kTraceable));
  regular_ = S_ISREG(info.st_mode);
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      fail("it is in use by another program (another koriban10 writing its trace there?); it was left as it was");
    }
    fail(std::strerror(errno));
  }
  // From here on a write waits for a slow reader, as writes to a pipe do.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  vcd_ = path.size() >= 4 && path.compare(path.size() - 4, 4, ".vcd") == 0;
}

TraceFile::~TraceFile() {
  on_failure_ = nullptr;  // whoever reports may be gone by now
  Finish();
  if (fd_ >= 0) ::close(fd_);
}

void TraceFile::Start() {
  if (writer_ || ended_) return;
  if (regular_ && ::ftruncate(fd_, 0) != 0) {
    Fail(errno);
    return;
  }
  if (vcd_) {
    writer_ = std::make_unique<VcdTraceWriter>(buffer_);
  } else {
    writer_ = std::make_unique<TextTraceWriter>(buffer_);
  }
  Drain();
}

void TraceFile::Discard() {
  if (ended_) return;
  ended_ = true;
  if (created_ && !writer_) ::unlink(path_.c_str());
}

bool TraceFile::Finish() {
  if (!ended_) {
    Start();
    // The dump writes its last time step as it ends.
    writer_.reset();
    Drain();
    ended_ = true;
  }
  return !failed_;
}

bool TraceFile::Recording() {
  if (ended_ || failed_) return false;
  Start();
  return !failed_;
}

void TraceFile::Access(bool write, std::uint16_t address, std::int16_t value) {
  if (!Recording()) return;
  writer_->Access(write, address, value);
  Drain();
}

void TraceFile::Message(std::string_view title, std::string_view text) {
  if (!Recording()) return;
  writer_->Message(title, text);
  Drain();
}

void TraceFile::Drain() {
  const std::string text = buffer_.str();
  buffer_.str(std::string());
  if (failed_ || text.empty()) return;
  if (const int error = core::WriteAll(fd_, text); error != 0) Fail(error);
}

void TraceFile::Fail(int error) {
  if (failed_) return;
  failed_ = true;
  const std::string description = "Cannot write the trace file " + core::PrintableName(path_) + ": " +
                                  std::strerror(error) + ". The trace stops here; the rest of the work goes on.";
  if (on_failure_) on_failure_(description);
}

std::unique_ptr<TraceFile> OpenTraceFile(const std::string& path) { return std::make_unique<TraceFile>(path); }

}  // namespace koriban::port
