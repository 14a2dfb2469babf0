#include "app/cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/recording_operator.h"
#include "port/simulated_chip.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"

namespace koriban::app {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(ParseOptions, OptionsComeBeforeTheCommand) {
  const Options o = ParseOptions({"--port", "sim", "--trace=t.log", "send", "A5"});
  EXPECT_EQ(o.port, "sim");
  EXPECT_EQ(o.trace, "t.log");
  EXPECT_EQ(o.command, (Words{"send", "A5"}));
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_TRUE(ParseOptions({"-h"}).help);
  EXPECT_TRUE(ParseOptions({"--version"}).version);
  EXPECT_TRUE(ParseOptions({"-V"}).version);
  EXPECT_EQ(VersionText().rfind("koriban10 ", 0), 0u);
  EXPECT_EQ(ParseOptions({}).port, "auto");
  EXPECT_THROW(ParseOptions({"--bogus"}), UsageError);
  EXPECT_THROW(ParseOptions({"--port"}), UsageError);
  // After "--" a word is the script's name, whatever it looks like.
  EXPECT_EQ(ParseOptions({"run", "--", "--port"}).command, (Words{"run", "--", "--port"}));
}

// An option of the program after the command is not taken as an argument of
// the command: the message says where it goes and gives the line put right.
TEST(ParseOptions, AnOptionAfterTheCommandSaysWhereItGoes) {
  const std::pair<Words, std::string> cases[] = {
      {{"status", "--port", "sim"}, "koriban10 --port sim status"},
      {{"--trace", "t.log", "run", "s.txt", "--port=sim", "-h"}, "koriban10 --trace t.log --port=sim -h run s.txt"},
      {{"send", "00", "-V"}, "koriban10 -V send 00"},
  };
  for (const auto& [args, right] : cases) {
    try {
      ParseOptions(args);
      ADD_FAILURE() << right;
    } catch (const UsageError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("options go before the command"), std::string::npos) << what;
      EXPECT_NE(what.find(right), std::string::npos) << what;
    }
  }
}

class Cli : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int Run(const Words& command) {
    out.str("");
    err.str("");
    return RunCommand(command, port, op, out, err);
  }

  testing::TempFolder folder;
  const fs::path& dir = folder.path();
  testing::InFolder in_folder{dir};
  testing::RecordingPort port;
  core::RecordingOperator op;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(Cli, SendReceiveAndReset) {
  EXPECT_EQ(Run({"send", "A5", "3"}), kExitOk);
  EXPECT_EQ(port.SentBytes(), (std::vector<std::uint8_t>{0xA5, 0x03}));
  port.Clear();
  port.reader = [](std::uint16_t address, int nth) -> std::int16_t {
    return address == port::kDataPort && nth % 9 != 0 ? 1 : 0;  // every sample reads 1
  };
  EXPECT_EQ(Run({"receive", "2"}), kExitOk);
  EXPECT_EQ(out.str(), "FF\nFF\n");
  EXPECT_EQ(Run({"reset"}), kExitOk);
  EXPECT_TRUE(op.messages.empty());
}

// A mistyped byte must not reach the chip as 00, nor may the bytes before it
// go out: every argument is checked before the first is sent.
TEST_F(Cli, SendChecksEveryByteBeforeSendingAny) {
  for (const std::string bad : {"GG", "123", "", "0x", " 1", "1 ", "+1", "\xEF\xBC\x91"}) {
    try {
      Run({"send", "00", "A5", bad});
      ADD_FAILURE() << bad;
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + bad + "\""), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(port.accesses.empty());
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(Run({"send", "f", "0a", "Ff"}), kExitOk);
  EXPECT_EQ(port.SentBytes(), (std::vector<std::uint8_t>{0x0F, 0x0A, 0xFF}));
}

TEST_F(Cli, CommandsThatCannotBeUnderstood) {
  const Words bad[] = {{"fly"},           {"send"},          {"receive", "x"}, {"receive", "-1"},
                       {"volume", "8"},   {"cue-rew", "6"},  {"replay", "0"},  {"replay", "1", "2"},
                       {"run"},           {"run", "a", "b"}, {"run", "--user", "16"},
                       {"run", "--user", "10", "a.txt"},     {"reset", "now"}, {"status", "1"}};
  for (const auto& command : bad) {
    EXPECT_THROW(Run(command), UsageError) << command[0];
  }
  EXPECT_TRUE(port.accesses.empty());
}

TEST_F(Cli, DirectCommandsSendTheirBytes) {
  const std::pair<Words, std::vector<std::uint8_t>> cases[] = {
      {{"stop"}, {0x40}},          {{"pause"}, {0x41}},           {{"self-power-down"}, {0x80}},
      {{"power-down"}, {0x88}},    {{"volume", "7"}, {0x28, 0x07}}, {{"cue-rew", "13"}, {0x23, 0x3D}},
      {{"replay", "16"}, {0x24, 0x10}}, {{"status"}, {0xFF}},
  };
  for (const auto& [command, bytes] : cases) {
    port.Clear();
    EXPECT_EQ(Run(command), kExitOk);
    EXPECT_EQ(port.SentBytes(), bytes) << command[0];
  }
  EXPECT_EQ(out.str(), "00\n");  // the status byte read
}

TEST_F(Cli, RunLoadsRunsAndWritesTheReceivedFile) {
  Write("s.txt", "'V\r\n20\r\n28\r\n03\r\n'S\r\n11\r\nFF\r\n02\r\n");
  Write("old.txt", "keep");
  EXPECT_EQ(Run({"run", "--output", "r.txt", "s.txt"}), kExitOk);
  EXPECT_EQ(port.SentBytes(), (std::vector<std::uint8_t>{0x28, 0x03, 0xFF}));
  EXPECT_EQ(out.str(), "00\n00\n00\n");
  EXPECT_EQ(Read("r.txt"), "00\r\n00\r\n00\r\n");
  // A target that cannot be written is reported and nothing is lost.
  EXPECT_EQ(Run({"run", "--output", "nowhere/r.txt", "s.txt"}), kExitReported);
  EXPECT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(Read("old.txt"), "keep");
}

TEST_F(Cli, RefusedRunsSayWhy) {
  Write("one.txt", "01\r\n");
  Write("s.txt", "00\r\n01\r\n02\r\n");
  EXPECT_EQ(Run({"run", "one.txt"}), kExitRefused);  // start "1", break "1"
  EXPECT_NE(err.str().find("same text"), std::string::npos);
  EXPECT_NE(err.str().find("--break 01"), std::string::npos) << err.str();
  // And the way it gives runs the line.
  EXPECT_EQ(Run({"run", "--break", "01", "one.txt"}), kExitOk);
  EXPECT_EQ(out.str(), "00\n");
  EXPECT_EQ(Run({"run", "--start", "3", "--break", "2", "s.txt"}), kExitRefused);
  EXPECT_EQ(Run({"run", "--break", "0", "s.txt"}), kExitRefused);
  const std::string reason = err.str();
  EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1);
  EXPECT_EQ(Run({"run", "--start", "x", "s.txt"}), kExitReported);
  EXPECT_EQ(op.Texts(), Words{"Type mismatch"});
  EXPECT_EQ(Run({"run", "missing.txt"}), kExitReported);
}

// Every message a run shows means the chip did not get what the script
// says: the run goes on, as in the window, and ends with status 1.
TEST_F(Cli, ARunThatShowedAMessageEndsWithStatusOne) {
  const std::pair<std::string, Words> cases[] = {
      {"11\r\nG0\r\n", {"Input Error!!"}},               // a data line that is no byte
      {"20\r\n28\r\n03\r\n", {}},                      // for contrast: all good
      {"'c\r\nx\r\n", {"Input Error!!", "Input Error!!"}},  // "x " as a header
  };
  for (const auto& [script, messages] : cases) {
    Write("s.txt", script);
    op.messages.clear();
    EXPECT_EQ(Run({"run", "s.txt"}), messages.empty() ? kExitOk : kExitReported) << script;
    EXPECT_EQ(op.Texts(), messages) << script;
  }
  // A break line beyond the last line reads the empty text.
  Write("s.txt", "00\r\n00\r\n");
  EXPECT_EQ(Run({"run", "--break", "3", "s.txt"}), kExitReported);
}

TEST_F(Cli, ExpectComparesTheReceivedBytes) {
  Write("s.txt", "'r\r\n03\r\n");  // three reads of 00 from the recording port
  const std::pair<std::string, int> cases[] = {
      {"00\r\n00\r\n00\r\n", kExitOk},
      {"00\n00\n00", kExitOk},  // any line ends, as every text file the tool reads
      {"00\r\n3C\r\n00\r\n", kExitDiffers},
      {"00\r\n00\r\n", kExitDiffers},
      {"00\r\n00\r\n00\r\n00\r\n", kExitDiffers},
      {"", kExitDiffers},
  };
  for (const auto& [expected, status] : cases) {
    Write("e.txt", expected);
    EXPECT_EQ(Run({"run", "--expect", "e.txt", "s.txt"}), status) << expected;
    EXPECT_EQ(out.str(), "00\n00\n00\n");
    EXPECT_EQ(err.str().empty(), status == kExitOk) << err.str();
  }
  Write("e.txt", "00\r\n3c\r\n");
  EXPECT_EQ(Run({"run", "--expect", "e.txt", "s.txt"}), kExitDiffers);
  EXPECT_EQ(err.str(),
            "expect: the received bytes differ from e.txt (3 received, 2 expected):\n"
            "  line 2: received 00, expected 3c\n"
            "  line 3: received 00, expected nothing\n");
  // A long difference stays short.
  Write("s.txt", "'r\r\n0F\r\n");
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "FF\r\n";
  Write("e.txt", fifteen);
  EXPECT_EQ(Run({"run", "--expect", "e.txt", "s.txt"}), kExitDiffers);
  EXPECT_NE(err.str().find("  line 10: "), std::string::npos);
  EXPECT_EQ(err.str().find("  line 11: "), std::string::npos);
  EXPECT_NE(err.str().find("  and 5 more differing lines\n"), std::string::npos) << err.str();
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(Cli, AnExpectedFileThatCannotBeReadStopsTheRunBeforeItStarts) {
  Write("s.txt", "10\r\nA5\r\n");
  EXPECT_EQ(Run({"run", "--expect", "missing.txt", "s.txt"}), kExitReported);
  EXPECT_TRUE(port.accesses.empty());
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].title, "NG");
}

// Standard input for "run -" and "--expect -", standard output for
// "--output -"; tests hand the program a pipe in place of standard input.
class CliStreams : public Cli {
 protected:
  int Pipe(const std::string& text) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    read_end_ = fds[0];
    return fds[0];
  }
  int RunWith(const Words& command, int input) {
    out.str("");
    err.str("");
    return RunCommand(command, port, op, out, err, input);
  }
  void TearDown() override {
    if (read_end_ >= 0) ::close(read_end_);
  }
  int read_end_ = -1;
};

TEST_F(CliStreams, RunReadsTheScriptFromStandardInput) {
  EXPECT_EQ(RunWith({"run", "-"}, Pipe("'V\n20\n28\n03\n01\n")), kExitOk);
  EXPECT_EQ(port.SentBytes(), (std::vector<std::uint8_t>{0x28, 0x03}));
  EXPECT_EQ(out.str(), "00\n");
}

// Standard input is held to the bounds of a script file: a file of one line
// too many, given as standard input, keeps its first 32,767 lines and is
// reported, and the run does not start.
TEST_F(CliStreams, StandardInputHasTheBoundsOfAFile) {
  std::string text;
  for (int i = 0; i < 32768; ++i) text += "00\r\n";
  Write("long.txt", text);
  const int fd = ::open((dir / "long.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  read_end_ = fd;
  EXPECT_EQ(RunWith({"run", "-"}, fd), kExitReported);
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].title, "NG");
  EXPECT_NE(op.messages[0].text.find("\"standard input\" is too long"), std::string::npos) << op.messages[0].text;
  EXPECT_TRUE(port.accesses.empty());
}

TEST_F(CliStreams, AnEmptyStandardInputIsAScriptWithNoLines) {
  EXPECT_EQ(RunWith({"run", "-"}, Pipe("")), kExitReported);
  EXPECT_EQ(op.Texts(), Words{"The script has no lines"});
}

TEST_F(CliStreams, ExpectReadsStandardInputWhenTheScriptIsAFile) {
  Write("s.txt", "'r\r\n02\r\n");
  EXPECT_EQ(RunWith({"run", "--expect", "-", "s.txt"}, Pipe("00\r\n00\r\n")), kExitOk);
  EXPECT_EQ(RunWith({"run", "--expect", "-", "s.txt"}, Pipe("00\r\n")), kExitDiffers);
  EXPECT_NE(err.str().find("standard input"), std::string::npos);
  EXPECT_THROW(RunWith({"run", "--expect", "-", "-"}, 0), UsageError);
}

TEST_F(CliStreams, OutputDashWritesTheReceivedFileToStandardOutput) {
  Write("s.txt", "'r\r\n02\r\n");
  EXPECT_EQ(RunWith({"run", "--output", "-", "s.txt"}, 0), kExitOk);
  EXPECT_EQ(out.str(), "00\r\n00\r\n");  // in place of the listing
  EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST_F(Cli, UserButtonRuns) {
  Write("KORIBAN10.ini", "u.txt,Volume\r\n,Nothing\r\n");
  Write("u.txt", "10\r\n24\r\n");
  EXPECT_EQ(Run({"run", "--user", "10"}), kExitOk);
  EXPECT_EQ(port.SentBytes(), std::vector<std::uint8_t>{0x24});
  EXPECT_EQ(Run({"run", "--user", "11"}), kExitReported);
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "KORIBAN10.iniIllegal Data\r\nCan't Get Command");
}

TEST_F(Cli, TheSimulatedChipAnswersStatus) {
  port::SimulatedChip chip;
  std::ostringstream chip_out;
  EXPECT_EQ(RunCommand({"status"}, chip, op, chip_out, err), kExitOk);
  ASSERT_EQ(chip_out.str().size(), 3u);
  EXPECT_TRUE(op.messages.empty());
}

}  // namespace
}  // namespace koriban::app
