/*
 * Turns the words after the program name into work on the chip and an exit status. ParseOptions
 * takes the program's own options off the front and leaves the rest as the command; RunCommand
 * wraps the operator in a message counter and lets RunCounted choose the work by the command word.
 * Each command that drives the chip builds a fresh MemoryWindow and a ChipLink on the given port,
 * and prints the received list from that window at the end, so nothing is carried from one call to
 * the next. A command line that cannot be understood leaves as a UsageError, while the outcome of
 * the work comes back as a status.
 */
#include "app/cli.h"

#include <charconv>
#include <new>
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
#include "script/text_file.h"
#include "script/user_buttons.h"

namespace koriban::app {

namespace {

// As a file name, "-" is standard input for a script or an expected answer,
// and standard output for the received-data file.
constexpr std::string_view kStandardStream = "-";
const std::string kStandardInputName = "standard input";

// How many differing lines run --expect lists before it only counts them.
constexpr std::size_t kDifferencesShown = 10;

// Passes every message on and counts it. On the command line every message
// (an error report, "Input Error!!", "Please Input 00-FF") means that the
// work did not go as written, whatever the work went on to do.
class MessageCount : public core::Operator {
 public:
  explicit MessageCount(core::Operator& op) : op_(op) {}
  void Show(std::string_view text, std::string_view title, core::Icon icon) override {
    // Counted before it is passed on, so the message is in the count even if the wrapped operator
    // throws.
    ++count_;
    op_.Show(text, title, icon);
  }
  int count() const { return count_; }

 private:
  core::Operator& op_;
  int count_ = 0;
};

// The options of the program as a whole.
struct ProgramOption {
  std::string_view name;
  bool takes_value;
};
// Only the search for misplaced options reads this table. ParseOptions compares against its own
// literals, so a new option has to be added in both places, with takes_value matching what
// ParseOptions does.
constexpr ProgramOption kProgramOptions[] = {
    {"--port", true}, {"--trace", true}, {"--help", false}, {"-h", false}, {"--version", false}, {"-V", false},
};

// Returns the table entry for an option word in either form, or null when the word is no program
// option. "--port" and "--port=sim" both give the --port entry; "--porter" gives none, because the
// character after the name is 'e' and not '='. An option without a value matches only as the whole
// word, so "--help=x" is not found.
const ProgramOption* FindProgramOption(std::string_view word) {
  for (const ProgramOption& option : kProgramOptions) {
    if (word == option.name) return &option;
    // The size test keeps the index in the next condition inside the word.
    if (option.takes_value && word.starts_with(option.name) && word.size() > option.name.size() &&
        word[option.name.size()] == '=') {
      return &option;
    }
  }
  return nullptr;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

// "status --port sim" reads naturally but is not how the command line goes;
// rather than a puzzling "takes no arguments", say where the option belongs
// and give the line put right. A "--" among the arguments ends the search,
// so that a script may still be named "--port".
void RefuseOptionsAfterCommand(const std::vector<std::string>& args, std::size_t command_at) {
  // The corrected line is gathered in two halves: before takes what stood ahead of the command
  // plus each option found behind it, after takes the command and its remaining words. For "status
  // --port sim", before becomes "--port sim" and after "status", so the message suggests
  // "koriban10 --port sim status".
  std::vector<std::string> before(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(command_at));
  std::vector<std::string> after{args[command_at]};
  std::string first;
  for (std::size_t i = command_at + 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      // The copy starts at the "--" itself, so the suggested line keeps it and the words behind it
      // keep their meaning.
      after.insert(after.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    const ProgramOption* option = FindProgramOption(word);
    if (option == nullptr) {
      after.push_back(word);
      continue;
    }
    // The first option found names the culprit in the message. An option word is never empty, so
    // an empty first after the loop means that there was nothing to refuse.
    if (first.empty()) first = word;
    before.push_back(word);
    // The separate form "--port sim" takes its value along and steps over it, so the value is
    // neither left with the command nor looked up as an option. "--port=sim" differs from the bare
    // name and takes no second word; an option that ends the line goes over without a value.
    if (option->takes_value && word == option->name && i + 1 < args.size()) before.push_back(args[++i]);
  }
  if (first.empty()) return;
  before.insert(before.begin(), "koriban10");
  throw UsageError(first + " comes after the command " + args[command_at] +
                   ": options go before the command, as in: " + Joined(before) + " " + Joined(after));
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// One or two hex digits: the texts that HexToByte takes without a word.
bool IsHexByteText(std::string_view text) {
  if (text.empty() || text.size() > 2) return false;
  for (const char c : text) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

// A whole decimal number and nothing else, or nothing.
std::optional<long> ParseWhole(std::string_view text) {
  long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Shared by the three menu commands; valid is the test for the menu in question. It throws before
// its caller sends anything.
std::int16_t IndexArgument(const std::vector<std::string>& command, bool (*valid)(std::int16_t)) {
  if (command.size() != 2) throw UsageError(command[0] + " takes one INDEX");
  const auto value = ParseWhole(command[1]);
  // The range test must stand before the cast: 65536 would wrap to 0 as a 16-bit value and could
  // pass for a real menu item. The && and || order also keeps valid from seeing a number that does
  // not fit.
  if (!value || *value < -32768 || *value > 32767 || !valid(static_cast<std::int16_t>(*value))) {
    throw UsageError(command[0] + ": no menu item has the index " + command[1]);
  }
  return static_cast<std::int16_t>(*value);
}

void PrintReceived(const core::MemoryWindow& window, std::ostream& out) {
  for (const auto& item : window.output()) out << item << '\n';
  // Flushed here so that a reason or a difference written to err afterwards follows the listing
  // when both streams go to the same place.
  out.flush();
}

// Digits only, with no sign and no space, because the caller puts a 0 in front of the text: "5"
// becomes "05", the same number in another text, which would not hold for "-5". Empty text is no
// number.
bool IsWholeNumberText(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Gives the sentence for err when the runner refused to start. Run takes an empty result to mean
// that the run was not refused, so a new refusal outcome needs a case here or it would fall
// through to the later checks.
std::string RefusalReason(script::RunOutcome outcome, const core::WindowOps& window) {
  switch (outcome) {
    case script::RunOutcome::kRefusedBreakZero:
      return "run refused: the break line is 0";
    case script::RunOutcome::kRefusedBreakBeforeStart:
      return "run refused: the break line is before the start line";
    case script::RunOutcome::kRefusedSameText: {
      // Execute refuses two equal texts, so a one-line script, loaded with
      // start "1" and break "1", never runs as it comes. The same number
      // written another way runs that one line.
      const std::string text = window.BreakLineText();
      std::string reason = "run refused: the start and break fields hold the same text \"" + text + "\"";
      if (IsWholeNumberText(text)) {
        reason += "; to run line " + text + " alone, write one of them another way, as in --break 0" + text;
      }
      return reason;
    }
    default:
      return "";
  }
}

// The lines of a received-data file, as File Save writes them.
std::vector<std::string> ReadExpected(const std::string& path, int input_fd) {
  // No run receives more than 15 bytes for each of its lines; one line more
  // than that is enough to tell a longer answer from every received list.
  constexpr std::size_t kMostLines = std::size_t{15} * script::kMaxScriptLines + 1;
  script::TextLines read = path == kStandardStream
                               ? script::ReadTextLinesFrom(input_fd, kStandardInputName, kMostLines)
                               : script::ReadTextFileLines(path, kMostLines);
  // An oversized answer is thrown rather than returned cut short. Run calls this inside Trapped,
  // which turns the failure into a false result and ends the command before the script is loaded.
  if (!read.too_large.empty()) throw core::Fault(read.too_large);
  // A member of a local is not moved implicitly on return, so without std::move the whole list
  // would be copied.
  return std::move(read.lines);
}

// Works on ASCII alone and so does not depend on the locale; bytes outside a to z pass through
// unchanged.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "3f" and "3F" are the same, but "A" and "0A" are not: the length must agree, and so must every
// character apart from its case. Trailing spaces in the expected file therefore count as a
// difference.
bool SameByteText(std::string_view received, std::string_view expected) {
  if (received.size() != expected.size()) return false;
  for (std::size_t i = 0; i < received.size(); ++i) {
    if (AsciiUpper(received[i]) != AsciiUpper(expected[i])) return false;
  }
  return true;
}

// Compares the received list with the expected lines, hex digits of either
// case alike. On a difference, tells it on err, line by line as the two
// files would number them, the first few lines only, and returns false.
bool MatchesExpected(const std::vector<std::string>& received, const std::vector<std::string>& expected,
                     const std::string& expected_name, std::ostream& err) {
  const std::size_t lines = std::max(received.size(), expected.size());
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < lines; ++i) {
    if (i >= received.size() || i >= expected.size() || !SameByteText(received[i], expected[i])) {
      differing.push_back(i);
    }
  }
  if (differing.empty()) return true;
  const std::string name = expected_name == kStandardStream ? kStandardInputName : expected_name;
  err << "expect: the received bytes differ from " << name << " (" << received.size() << " received, "
      << expected.size() << " expected):\n";
  for (std::size_t n = 0; n < differing.size() && n < kDifferencesShown; ++n) {
    const std::size_t i = differing[n];
    err << "  line " << i + 1 << ": received " << (i < received.size() ? received[i] : "nothing") << ", expected "
        << (i < expected.size() ? expected[i] : "nothing") << '\n';
  }
  // With 12 differing lines, 10 are listed and this adds "and 2 more differing lines".
  if (differing.size() > kDifferencesShown) {
    err << "  and " << differing.size() - kDifferencesShown << " more differing lines\n";
  }
  err.flush();
  return false;
}

// An empty optional means that the option was not given, which is not the same as an empty text:
// --start "" does overwrite the start field. The start and break values stay texts, since the
// runner refuses two equal texts and "1" and "01" must remain distinct.
struct RunArguments {
  std::optional<std::string> start;
  std::optional<std::string> stop;  // the break field
  std::optional<std::string> output;
  std::optional<std::string> expect;
  std::optional<std::int16_t> user;
  std::optional<std::string> script;
};

RunArguments ParseRunArguments(const std::vector<std::string>& command) {
  RunArguments run;
  for (std::size_t i = 1; i < command.size(); ++i) {
    const std::string& word = command[i];
    // Takes the next word as the value and moves i onto it, so the loop does not see it again. The
    // value is taken whatever it looks like, even with a leading dash. The reference word still
    // names the option after i has moved.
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
      if (run.output->empty()) throw UsageError("run: --output needs a FILE name, not an empty one");
    } else if (word == "--expect") {
      run.expect = value();
    } else if (word == "--user") {
      const std::string text = value();
      const auto index = ParseWhole(text);
      // As in IndexArgument, the number is known to fit 16 bits before it is cast and looked up.
      if (!index || *index < -32768 || *index > 32767 ||
          !script::CommandTable::EntryForButton(static_cast<std::int16_t>(*index))) {
        throw UsageError("run: --user takes a user button, 10 to 15, 20 to 25 or 30 to 35");
      }
      run.user = static_cast<std::int16_t>(*index);
    } else if (word == "--") {
      // After "--" exactly one word must be left, which is taken as the script even if it begins
      // with a dash.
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
  // Equal means both given or neither given; exactly one source of the script is allowed.
  if (run.user.has_value() == run.script.has_value()) {
    throw UsageError("run takes either SCRIPT or --user INDEX");
  }
  // Both would read the same stream, and the expected answer, read first, would leave nothing for
  // the script. An optional that was not given compares unequal to "-", so this needs no separate
  // test.
  if (run.script == kStandardStream && run.expect == kStandardStream) {
    throw UsageError("run: the script and --expect cannot both be standard input (-)");
  }
  return run;
}

// The steps go in a fixed order: parse, read the expected answer, load, set the line fields, run,
// write the received bytes, then settle the status. Whichever check fails first decides the
// status, so a failed save outranks a refusal, and the comparison is made only after a run that
// neither was refused nor failed.
int Run(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
        std::ostream& out, std::ostream& err, int input_fd) {
  const RunArguments run = ParseRunArguments(command);
  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  script::ScriptLoader loader;
  // The runner is given the window but not the loader; the script and its line fields pass from
  // one to the other through the window, so all of them must share this one.
  script::ScriptRunner runner(link, op, window);

  // The expected answer is read before anything reaches the chip, so that a
  // file that cannot be read stops the run before it starts.
  std::optional<std::vector<std::string>> expected;
  if (run.expect) {
    if (!core::Trapped(op, [&] { expected = ReadExpected(*run.expect, input_fd); })) return kExitReported;
  }

  if (run.user) {
    script::CommandTable table(loader);
    script::UserButtons buttons(table, loader, op, window);
    if (!buttons.CmdSetClick(*run.user)) return kExitReported;
  } else {
    // As the File Open button does it.
    const bool loaded = core::Trapped(op, [&] {
      loader.PrepareLoad(window);
      if (*run.script == kStandardStream) {
        loader.LoadScriptFile(input_fd, kStandardInputName, window);
      } else {
        loader.LoadScriptFile(*run.script, window);
      }
      script::ScriptLoader::FinishLoad(window);
    });
    if (!loaded) return kExitReported;
  }
  // These come after the load because loading sets both fields itself; set earlier, --start and
  // --break would be overwritten. A field whose option was not given keeps what the load put
  // there.
  if (run.start) window.SetStartLineText(*run.start);
  if (run.stop) window.SetBreakLineText(*run.stop);

  const script::RunOutcome outcome = runner.RunScript();
  // Output comes before the outcome is looked at, so bytes received before a failure are still
  // printed.
  if (run.output == kStandardStream) {
    // The received-data file takes the place of the plain listing.
    out << core::ReceivedDataText(window);
    out.flush();
  } else {
    PrintReceived(window, out);
  }
  // A named file is written in addition to the listing, while "-" was dealt with above and must
  // not be taken for a file of that name.
  if (run.output && *run.output != kStandardStream) {
    const bool saved = core::Trapped(op, [&] { core::ReplaceFile(*run.output, core::ReceivedDataText(window)); });
    if (!saved) return kExitReported;
  }
  const std::string reason = RefusalReason(outcome, window);
  if (!reason.empty()) {
    err << reason << '\n';
    return kExitRefused;
  }
  if (outcome == script::RunOutcome::kFailed) return kExitReported;
  if (expected && !MatchesExpected(window.output(), *expected, *run.expect, err)) return kExitDiffers;
  return kExitOk;
}

// One line a port: the --port text, a tab, what it is.
int Ports(const std::vector<std::string>& command, std::ostream& out, std::ostream& err) {
  if (command.size() != 1) throw UsageError("ports takes no arguments");
  const port::AvailablePorts available = port::ListAvailablePorts(*port::SystemFtdiDriver());
  for (const auto& p : available.ports) out << p.port_text << '\t' << p.description << '\n';
  out.flush();
  // A USB listing error is only told on err: it does not go through the operator, so it is not
  // counted as a message, and the ports that were found still give status 0.
  if (!available.usb_error.empty()) err << "koriban10: " << available.usb_error << '\n';
  return kExitOk;
}

// Does the work of RunCommand with the counting operator already in place. It reads the first word
// without a check, so the command must not be empty. run and ports leave early because they need
// other objects than the window and link built below.
int RunCounted(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
               std::ostream& out, std::ostream& err, int input_fd) {
  const std::string& name = command[0];

  if (name == "run") return Run(command, port, op, out, err, input_fd);
  if (name == "ports") return Ports(command, out, err);

  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  commands::DirectCommands direct(link, op);

  if (name == "send") {
    if (command.size() < 2) throw UsageError("send takes one or more HEX bytes");
    // Every byte is checked before the first is sent: in a shell script a
    // mistyped byte must not reach the chip as 00, nor half a command go out.
    for (std::size_t i = 1; i < command.size(); ++i) {
      if (!IsHexByteText(command[i])) {
        throw UsageError("send: \"" + command[i] + "\" is not a byte (one or two hex digits, 00 to FF); nothing was sent");
      }
    }
    // A second pass over words already checked: "send 12 zz" has thrown at zz by now, with 12
    // still unsent.
    for (std::size_t i = 1; i < command.size(); ++i) link.SendByte(link::HexToByte(command[i], op));
  } else if (name == "receive") {
    long count = 1;
    if (command.size() > 2) throw UsageError("receive takes at most one COUNT");
    if (command.size() == 2) {
      const auto value = ParseWhole(command[1]);
      // A count of 0 is allowed: the loop receives nothing and the command succeeds.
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
    // CmdSendClick takes a position, not a name. The last branch needs no test of its own, since
    // the enclosing condition lets in just these five words and only status is left.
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

}  // namespace

// Reads from the left up to the first word that is not an option, or past a "--"; the rest becomes
// the command untouched. --help and --version only set a flag, so a mistake later in the options
// is still reported.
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
    } else if (word == "--version" || word == "-V") {
      options.version = true;
    } else if (word == "--port") {
      options.port = value();
    } else if (word.rfind("--port=", 0) == 0) {
      options.port = word.substr(7);
    } else if (word == "--trace" || word.rfind("--trace=", 0) == 0) {
      options.trace = word == "--trace" ? value() : word.substr(8);
      if (options.trace.empty()) throw UsageError("--trace needs a FILE name, not an empty one");
    } else if (word == "--") {
      // Steps past the "--" so that it does not become the command word. This path skips the
      // search for misplaced options, so in "-- status --port sim" the last two words stay
      // arguments of status.
      ++i;
      break;
    } else if (word.size() > 1 && word[0] == '-') {
      throw UsageError("unknown option " + word);
    } else {
      RefuseOptionsAfterCommand(args, i);
      break;
    }
  }
  // With options alone, or a "--" at the very end, i equals the number of words and the command is
  // left empty.
  options.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return options;
}

std::string VersionText() { return std::string("koriban10 ") + KORIBAN10_VERSION; }

// Written by hand: the index ranges, defaults and exit statuses repeat what the parsing code and
// the constants in the header say, and have to be changed along with them.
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
      "  run [--start TEXT] [--break TEXT] [--output FILE] [--expect FILE] SCRIPT\n"
      "                        load SCRIPT (- for standard input) and run it from\n"
      "                        the start line (1) to the break line (its last line);\n"
      "                        print the received bytes; --output also writes them\n"
      "                        as a received-data file (- for standard output, in\n"
      "                        place of the listing); --expect compares them with a\n"
      "                        received-data file. A one-line script runs with\n"
      "                        --break 01 (equal start and break texts are refused)\n"
      "  run [...] --user INDEX\n"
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
      "  -h, --help     show this text\n"
      "  -V, --version  show the version\n"
      "Options go before the command.\n"
      "\n"
      "Exit status:\n"
      "  0  done\n"
      "  1  an error or warning was shown (NG, Input Error!!, Please Input 00-FF),\n"
      "     or a file could not be opened\n"
      "  2  bad command line; nothing was sent\n"
      "  3  the run was refused (the reason on stderr)\n"
      "  4  run --expect: the received bytes differ (the difference on stderr)\n";
}

int RunCommand(const std::vector<std::string>& command, port::Port& port, core::Operator& op,
               std::ostream& out, std::ostream& err, int input_fd) {
  // RunCounted reads the first word at once, so an empty command must be stopped here.
  if (command.empty()) throw UsageError("no command given");
  MessageCount counted(op);
  const int status = RunCounted(command, port, counted, out, err, input_fd);
  // A message outranks every other status: a run that was refused or differed, but also showed a
  // message, gives kExitReported and not 3 or 4. A UsageError passes straight through and never
  // reaches this line.
  return counted.count() > 0 ? kExitReported : status;
}

}  // namespace koriban::app
