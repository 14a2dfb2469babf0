#include "app/cli.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "commands/direct_commands.h"
#include "core/error_report.h"
#include "core/fault.h"
#include "core/memory_window.h"
#include "core/received_data_file.h"
#include "link/chip_link.h"
#include "link/hex_text.h"
#include "port/port_choice.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/script_runner.h"
#include "script/user_buttons.h"

namespace koriban::app {

namespace {

// A whole decimal number and nothing else, or nothing.
std::optional<long> ParseWhole(std::string_view text) {
  long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::int16_t IndexArgument(const std::vector<std::string>& command, bool (*valid)(std::int16_t)) {
  if (command.size() != 2) throw UsageError(command[0] + " takes one INDEX");
  const auto value = ParseWhole(command[1]);
  if (!value || *value < -32768 || *value > 32767 || !valid(static_cast<std::int16_t>(*value))) {
    throw UsageError(command[0] + ": no menu item has the index " + command[1]);
  }
  return static_cast<std::int16_t>(*value);
}

void PrintReceived(const core::MemoryWindow& window, std::ostream& out) {
  for (const auto& item : window.output()) out << item << '\n';
  out.flush();
}

std::string_view RefusalReason(script::RunOutcome outcome) {
  switch (outcome) {
    case script::RunOutcome::kRefusedBreakZero:
      return "run refused: the break line is 0";
    case script::RunOutcome::kRefusedBreakBeforeStart:
      return "run refused: the break line is before the start line";
    case script::RunOutcome::kRefusedSameText:
      return "run refused: the start and break fields hold the same text";
    default:
      return "";
  }
}

struct RunArguments {
  std::optional<std::string> start;
  std::optional<std::string> stop;  // the break field
  std::optional<std::string> output;
  std::optional<std::int16_t> user;
  std::optional<std::string> script;
};

RunArguments ParseRunArguments(const std::vector<std::string>& command) {
  RunArguments run;
  for (std::size_t i = 1; i < command.size(); ++i) {
    const std::string& word = command[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= command.size()) throw UsageError("run: " + word + " needs a value");
      return command[++i];
    };
    if (word == "--start") {
      run.start = value();
    } else if (word == "--break") {
      run.stop = value();
    } else if (word == "--output") {
      run.output = value();
    } else if (word == "--user") {
      const std::string text = value();
      const auto index = ParseWhole(text);
      if (!index || *index < -32768 || *index > 32767 ||
          !script::CommandTable::EntryForButton(static_cast<std::int16_t>(*index))) {
        throw UsageError("run: --user takes a user button, 10 to 15, 20 to 25 or 30 to 35");
      }
      run.user = static_cast<std::int16_t>(*index);
    } else if (word == "--") {
      if (i + 2 != command.size()) throw UsageError("run takes one SCRIPT");
      run.script = command[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      throw UsageError("run: unknown option " + word);
    } else if (!run.script) {
      run.script = word;
    } else {
      throw UsageError("run takes one SCRIPT");
    }
  }
  if (run.user.has_value() == run.script.has_value()) {
    throw UsageError("run takes either SCRIPT or --user INDEX");
  }
  return run;
}

int Run(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
        std::ostream& out, std::ostream& err) {
  const RunArguments run = ParseRunArguments(command);
  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  script::ScriptLoader loader;
  script::ScriptRunner runner(link, op, window);

  if (run.user) {
    script::CommandTable table(loader);
    script::UserButtons buttons(table, loader, op, window);
    if (!buttons.CmdSetClick(*run.user)) return kExitReported;
  } else {
    // As the File Open button does it.
    try {
      loader.PrepareLoad(window);
      loader.LoadScriptFile(*run.script, window);
      script::ScriptLoader::FinishLoad(window);
    } catch (const core::Fault& fault) {
      core::ShowErrorReport(op, fault.what());
      return kExitReported;
    }
  }
  if (run.start) window.SetStartLineText(*run.start);
  if (run.stop) window.SetBreakLineText(*run.stop);

  const script::RunOutcome outcome = runner.RunScript();
  PrintReceived(window, out);
  if (run.output) {
    try {
      core::ReplaceFile(*run.output, core::ReceivedDataText(window));
    } catch (const core::Fault& fault) {
      core::ShowErrorReport(op, fault.what());
      return kExitReported;
    }
  }
  const std::string_view reason = RefusalReason(outcome);
  if (!reason.empty()) {
    err << reason << '\n';
    return kExitRefused;
  }
  return outcome == script::RunOutcome::kFailed ? kExitReported : kExitOk;
}

// One line a port: the --port text, a tab, what it is.
int Ports(const std::vector<std::string>& command, std::ostream& out, std::ostream& err) {
  if (command.size() != 1) throw UsageError("ports takes no arguments");
  const port::AvailablePorts available = port::ListAvailablePorts(*port::SystemFtdiDriver());
  for (const auto& p : available.ports) out << p.port_text << '\t' << p.description << '\n';
  out.flush();
  if (!available.usb_error.empty()) err << "koriban10: " << available.usb_error << '\n';
  return kExitOk;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError(word + " needs a value");
      return args[++i];
    };
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--port") {
      options.port = value();
    } else if (word.rfind("--port=", 0) == 0) {
      options.port = word.substr(7);
    } else if (word == "--trace") {
      options.trace = value();
    } else if (word.rfind("--trace=", 0) == 0) {
      options.trace = word.substr(8);
    } else if (word == "--") {
      ++i;
      break;
    } else if (word.size() > 1 && word[0] == '-') {
      throw UsageError("unknown option " + word);
    } else {
      break;
    }
  }
  options.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return options;
}

std::string Usage() {
  return
      "usage: koriban10 [--port PORT] [--trace FILE] [COMMAND [ARGUMENTS]]\n"
      "\n"
      "With no command, opens the window.\n"
      "\n"
      "Commands:\n"
      "  send HEX...           send each byte (one or two hex digits)\n"
      "  receive [COUNT]       receive COUNT bytes (default 1) and print them\n"
      "  reset                 pulse the chip's reset line\n"
      "  run [--start TEXT] [--break TEXT] [--output FILE] SCRIPT\n"
      "                        load SCRIPT and run it from the start line (1) to the\n"
      "                        break line (its last line); print the received bytes\n"
      "  run [--start TEXT] [--break TEXT] [--output FILE] --user INDEX\n"
      "                        load the script of user button INDEX (10-15, 20-25,\n"
      "                        30-35) from KORIBAN10.ini in this folder and run it\n"
      "  stop | pause | self-power-down | power-down\n"
      "                        send the fixed command\n"
      "  status                send the status command and print the byte read\n"
      "  volume INDEX          volume step, 0 (0.00dB) to 7 (-21.00dB)\n"
      "  cue-rew INDEX         cue speed 0 to 5, rewind speed 8 to 13\n"
      "  replay INDEX          replay phrase 1 to 18\n"
      "  ports                 list the ports on this machine, each with its --port text\n"
      "\n"
      "Options:\n"
      "  --port PORT    auto (default: ppdev when /dev/parport0 exists, else sim),\n"
      "                 ppdev[:DEVICE], direct[:BASE] (x86 port I/O, BASE 0x378),\n"
      "                 ftdi[:SELECTOR] (an FT232H or FT2232H on USB; SELECTOR is a\n"
      "                 serial number, s:SERIAL or d:BUS/DEV), sim (the simulated chip)\n"
      "  --trace FILE   record every register access and message in FILE;\n"
      "                 a name ending in .vcd gives a Value Change Dump\n"
      "  --help         show this text\n"
      "\n"
      "Exit status: 0 done, 1 an error was reported (NG), 2 bad command line,\n"
      "3 the run was refused.\n";
}

int RunCommand(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
               std::ostream& out, std::ostream& err) {
  if (command.empty()) throw UsageError("no command given");
  const std::string& name = command[0];

  if (name == "run") return Run(command, port, op, out, err);
  if (name == "ports") return Ports(command, out, err);

  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  commands::DirectCommands direct(link, op);

  if (name == "send") {
    if (command.size() < 2) throw UsageError("send takes one or more HEX bytes");
    for (std::size_t i = 1; i < command.size(); ++i) link.SendByte(link::HexToByte(command[i], op));
  } else if (name == "receive") {
    long count = 1;
    if (command.size() > 2) throw UsageError("receive takes at most one COUNT");
    if (command.size() == 2) {
      const auto value = ParseWhole(command[1]);
      if (!value || *value < 0 || *value > 1'000'000) {
        throw UsageError("receive: COUNT is a whole number from 0 to 1000000");
      }
      count = *value;
    }
    for (long i = 0; i < count; ++i) link.ReceiveByte();
  } else if (name == "reset") {
    if (command.size() != 1) throw UsageError("reset takes no arguments");
    link.ResetChip();
  } else if (name == "stop" || name == "pause" || name == "self-power-down" || name == "power-down" ||
             name == "status") {
    if (command.size() != 1) throw UsageError(name + " takes no arguments");
    const std::int16_t index = name == "stop"              ? 0
                               : name == "pause"           ? 1
                               : name == "self-power-down" ? 2
                               : name == "power-down"      ? 3
                                                           : 4;
    direct.CmdSendClick(index);
  } else if (name == "volume") {
    direct.SetVolumeClick(IndexArgument(command, &commands::DirectCommands::IsVolumeItem));
  } else if (name == "cue-rew") {
    direct.SetCueRewClick(IndexArgument(command, &commands::DirectCommands::IsCueRewItem));
  } else if (name == "replay") {
    direct.SetRplyClick(IndexArgument(command, &commands::DirectCommands::IsRplyItem));
  } else {
    throw UsageError("unknown command " + name);
  }
  PrintReceived(window, out);
  return kExitOk;
}

}  // namespace koriban::app
