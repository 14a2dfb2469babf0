#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "port/trace_writer.h"

namespace koriban::port {

// The trace of --trace FILE: a Value Change Dump when the name ends in
// ".vcd", the text trace otherwise.
//
// Opening takes the file but leaves its contents alone: the file is emptied
// only at Start, which comes once the command line has been understood (at
// the first record at the latest), so a mistyped command leaves an old trace
// as it was. The file may be a regular file, a new one, or a FIFO that a
// program reads; it is held with an exclusive lock, so that a second
// instance cannot write into the same trace.
//
// A write that fails (a full disk, an I/O error, a reader that went away)
// is reported once, through the failure handler, at the record where it
// happens; the trace stops there and the program goes on.
class TraceFile : public TraceWriter {
 public:
  using FailureHandler = std::function<void(std::string_view description)>;

  // Raises core::Fault, naming the file, when it cannot be taken: a missing
  // folder, no permission, a folder or a device, a FIFO that no program
  // reads, a lock that another program holds.
  explicit TraceFile(const std::string& path);
  ~TraceFile() override;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  void SetFailureHandler(FailureHandler handler) { on_failure_ = std::move(handler); }

  // Empties the file and writes the head of the dump; does nothing the
  // second time.
  void Start();
  // The command line was not understood: the file stays as it was found,
  // and a file that opening made is removed again. Nothing is recorded after.
  void Discard();
  // Ends the dump and writes what is left; true when the whole trace was
  // written. Nothing is recorded after.
  bool Finish();
  bool failed() const { return failed_; }

  void Access(bool write, std::uint16_t address, std::int16_t value) override;
  void Message(std::string_view title, std::string_view text) override;

 private:
  bool Recording();
  void Drain();
  void Fail(int error);

  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool regular_ = false;
  bool vcd_ = false;
  bool ended_ = false;
  bool failed_ = false;
  std::ostringstream buffer_;
  std::unique_ptr<TraceWriter> writer_;
  FailureHandler on_failure_;
};

// The trace file for --trace FILE, as above.
std::unique_ptr<TraceFile> OpenTraceFile(const std::string& path);

}  // namespace koriban::port
