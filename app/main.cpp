// The one place that reads the command line, builds the port and the
// operator, and hands them to the window or to the console. In this order:
// the options are checked first, then the files are opened, then the work is
// done; so a command line that is not understood touches no file.

#include <sys/stat.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli.h"
#include "core/console_operator.h"
#include "core/error_report.h"
#include "core/fault.h"
#include "core/printable_name.h"
#include "port/port_choice.h"
#include "port/trace_file.h"
#include "port/trace_port.h"
#include "port/tracing_operator.h"
#include "script/command_table.h"

#ifdef KORIBAN10_WITH_UI
#include "app/window_main.h"
#endif

namespace {

using namespace koriban;

int UsageFailure(const std::string& why) {
  // A bench script's log wants the reason, not forty lines of usage.
  std::cerr << "koriban10: " << core::EscapeControls(why) << "\n"
            << "Try 'koriban10 --help' for more information.\n";
  return app::kExitUsage;
}

// The trace empties its file; a file that the work reads or writes as well
// would be lost to it. Any word of the command may name a file, and the
// command table is read whatever the command.
std::optional<std::string> TraceClash(const std::string& trace, const std::vector<std::string>& command) {
  struct stat traced {};
  if (::stat(trace.c_str(), &traced) != 0 || !S_ISREG(traced.st_mode)) return std::nullopt;
  const auto same = [&](const std::string& name) {
    struct stat other {};
    return name.find('\0') == std::string::npos && ::stat(name.c_str(), &other) == 0 &&
           other.st_dev == traced.st_dev && other.st_ino == traced.st_ino;
  };
  const std::string shown = core::PrintableName(trace);
  for (const auto& word : command) {
    if (same(word)) {
      return "the trace file " + shown + " is the file " + core::PrintableName(word) +
             " of the command, which the trace would overwrite; choose another trace file";
    }
  }
  if (same(std::string(script::kCommandTableFile))) {
    return "the trace file " + shown + " is the command table " + std::string(script::kCommandTableFile) +
           ", which the trace would overwrite; choose another trace file";
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // A trace FIFO whose reader went away, or a file grown to the size limit,
  // must give a write error that can be reported, not end the program
  // without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  // The options.
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  port::PortChoice choice;
  try {
    options = app::ParseOptions(args);
    choice = port::ParsePortChoice(options.port);
  } catch (const app::UsageError& e) {
    return UsageFailure(e.what());
  } catch (const std::invalid_argument& e) {
    return UsageFailure(e.what());
  }
  if (options.help) {
    std::cout << app::Usage();
    return app::kExitOk;
  }
  if (options.version) {
    std::cout << app::VersionText() << '\n';
    return app::kExitOk;
  }
  if (!options.trace.empty()) {
    if (const auto clash = TraceClash(options.trace, options.command)) return UsageFailure(*clash);
  }

  // The files. Nothing touches the port here: the backend opens at the first
  // access. The trace file is taken, but emptied only once the command has
  // been understood.
  const std::unique_ptr<port::LazyPort> lazy = port::OpenPort(choice);
  std::unique_ptr<port::TraceFile> trace;
  if (!options.trace.empty()) {
    try {
      trace = port::OpenTraceFile(options.trace);
    } catch (const core::Fault& fault) {
      std::cerr << "koriban10: " << fault.what() << '\n';
      return app::kExitReported;
    }
  }
  std::unique_ptr<port::TracePort> traced;
  port::Port* port = lazy.get();
  if (trace) {
    traced = std::make_unique<port::TracePort>(*lazy, *trace);
    port = traced.get();
  }

  // The work.
  if (options.command.empty()) {
#ifdef KORIBAN10_WITH_UI
    return app::RunWindow(argc, argv, *port, lazy->Description(), trace.get());
#else
    if (trace) trace->Discard();
    return UsageFailure("no command given, and this build has no window");
#endif
  }

  core::ConsoleOperator console(std::cerr);
  std::unique_ptr<port::TracingOperator> tracing;
  core::Operator* op = &console;
  if (trace) {
    // Said once, where it happens; the status then says 1.
    trace->SetFailureHandler([&console](std::string_view description) { core::ShowErrorReport(console, description); });
    tracing = std::make_unique<port::TracingOperator>(console, *trace);
    op = tracing.get();
  }
  // "ports" uses no port: naming one would only confuse its listing.
  if (options.command.front() != "ports") std::cerr << "port: " << core::EscapeControls(lazy->Description()) << '\n';
  int status = app::kExitOk;
  try {
    status = app::RunCommand(options.command, *port, *op, std::cout, std::cerr);
  } catch (const app::UsageError& e) {
    if (trace) trace->Discard();
    return UsageFailure(e.what());
  } catch (const std::bad_alloc&) {
    core::ShowErrorReport(*op, core::kOutOfMemory);
    status = app::kExitReported;
  }
  if (trace) {
    trace->Finish();
    trace->SetFailureHandler(nullptr);
  }
  if (status == app::kExitOk && console.error_report_shown()) status = app::kExitReported;
  return status;
}
