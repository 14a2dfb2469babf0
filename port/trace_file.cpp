#include "port/trace_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/fault.h"
#include "port/text_trace_writer.h"
#include "port/vcd_trace_writer.h"

namespace koriban::port {

std::unique_ptr<TraceWriter> OpenTraceFile(const std::string& path) {
  errno = 0;
  auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*file) {
    const int error = errno;
    throw core::Fault("Cannot write the trace file " + path + ": " +
                      (error != 0 ? std::strerror(error) : "it cannot be opened") + ".");
  }
  const bool vcd = path.size() >= 4 && path.compare(path.size() - 4, 4, ".vcd") == 0;
  if (vcd) return std::make_unique<VcdTraceWriter>(std::move(file));
  return std::make_unique<TextTraceWriter>(std::move(file));
}

}  // namespace koriban::port
