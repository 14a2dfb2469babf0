#pragma once

#include <memory>
#include <string>

#include "port/trace_writer.h"

namespace koriban::port {

// The trace writer for --trace FILE: a Value Change Dump when the name ends
// in ".vcd", the text trace otherwise. The file is created or emptied now;
// raises core::Fault with the path and the reason when it cannot be.
std::unique_ptr<TraceWriter> OpenTraceFile(const std::string& path);

}  // namespace koriban::port
