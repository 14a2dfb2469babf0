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
inline constexpr int kExitReported = 1;  // an error or warning message was shown
inline constexpr int kExitUsage = 2;     // the command line could not be understood
inline constexpr int kExitRefused = 3;   // a script run was refused
inline constexpr int kExitDiffers = 4;   // run --expect: the received bytes differ

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// The options that come before the command.
struct Options {
  std::string port = "auto";
  std::string trace;
  bool help = false;
  bool version = false;
  std::vector<std::string> command;  // the command word and its arguments
};

// Raises UsageError for an option it does not know, one without its value,
// and one of these options given after the command word.
Options ParseOptions(const std::vector<std::string>& args);

std::string Usage();

// "koriban10 VERSION", the version of the build.
std::string VersionText();

// Runs one command on the console. The received list goes to out, two hex
// digits a line; a refused run and a difference from --expect are told on
// err. "run -" reads its script from input_fd (standard input). Raises
// UsageError, before anything reaches the port, for a command it cannot
// understand. Returns kExitReported when any message was shown on the way,
// else kExitRefused, kExitDiffers or kExitOk.
int RunCommand(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
               std::ostream& out, std::ostream& err, int input_fd = 0);

}  // namespace koriban::app
