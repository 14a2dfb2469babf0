#pragma once

#include <string>

#include "port/port.h"
#include "port/trace_file.h"

namespace koriban::app {

// Opens the main window on port and runs until it is closed. Messages are
// shown in message boxes and, with a trace, also recorded in it; the trace
// is started once there is a display to open the window on, and a failure to
// write it is shown as one error report.
int RunWindow(int argc, char** argv, port::Port& port, const std::string& port_label,
              port::TraceFile* trace);

}  // namespace koriban::app
