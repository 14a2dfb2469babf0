#pragma once

#include <string>

#include "port/port.h"
#include "port/trace_writer.h"

namespace koriban::app {

// Opens the main window on port and runs until it is closed. Messages are
// shown in message boxes and, with a trace, also recorded in it.
int RunWindow(int argc, char** argv, port::Port& port, const std::string& port_label,
              port::TraceWriter* trace);

}  // namespace koriban::app
