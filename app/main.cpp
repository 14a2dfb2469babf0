// The one place that reads the command line, builds the port and the
// operator, and hands them to the window or to the console.

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli.h"
#include "core/console_operator.h"
#include "core/fault.h"
#include "port/port_choice.h"
#include "port/trace_file.h"
#include "port/trace_port.h"
#include "port/tracing_operator.h"

#ifdef KORIBAN10_WITH_UI
#include "app/window_main.h"
#endif

namespace {

using namespace koriban;

int UsageFailure(const std::string& why) {
  std::cerr << "koriban10: " << why << "\n\n" << app::Usage();
  return app::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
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

  // Nothing touches the port here: the backend opens at the first access.
  const std::unique_ptr<port::LazyPort> lazy = port::OpenPort(choice);
  std::unique_ptr<port::TraceWriter> trace;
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

  if (options.command.empty()) {
#ifdef KORIBAN10_WITH_UI
    return app::RunWindow(argc, argv, *port, lazy->Description(), trace.get());
#else
    return UsageFailure("no command given, and this build has no window");
#endif
  }

  core::ConsoleOperator console(std::cerr);
  std::unique_ptr<port::TracingOperator> tracing;
  core::Operator* op = &console;
  if (trace) {
    tracing = std::make_unique<port::TracingOperator>(console, *trace);
    op = tracing.get();
  }
  std::cerr << "port: " << lazy->Description() << '\n';
  int status = app::kExitOk;
  try {
    status = app::RunCommand(options.command, *port, *op, std::cout, std::cerr);
  } catch (const app::UsageError& e) {
    return UsageFailure(e.what());
  }
  if (status == app::kExitOk && console.error_report_shown()) status = app::kExitReported;
  return status;
}
