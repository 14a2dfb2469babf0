#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/operator.h"
#include "port/port.h"

namespace koriban::app {

// Exit statuses that scripts can rely on.
inline constexpr int kExitOk = 0;
inline constexpr int kExitReported = 1;  // an error report ("NG") was shown
inline constexpr int kExitUsage = 2;     // the command line could not be understood
inline constexpr int kExitRefused = 3;   // a script run was refused

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// The options that come before the command.
struct Options {
  std::string port = "auto";
  std::string trace;
  bool help = false;
  std::vector<std::string> command;  // the command word and its arguments
};

// Raises UsageError for an option it does not know or one without its value.
Options ParseOptions(const std::vector<std::string>& args);

std::string Usage();

// Runs one command on the console. The received list goes to out, two hex
// digits a line; a refused run says why on err. Returns kExitOk, kExitUsage
// (after raising nothing: the caller prints the usage), kExitRefused or
// kExitReported; the caller also turns an error report shown on the way into
// kExitReported.
int RunCommand(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
               std::ostream& out, std::ostream& err);

}  // namespace koriban::app
