#include "app/cli.h"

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
  const Options o = ParseOptions({"--port", "sim", "--trace=t.log", "send", "--port", "A5"});
  EXPECT_EQ(o.port, "sim");
  EXPECT_EQ(o.trace, "t.log");
  EXPECT_EQ(o.command, (Words{"send", "--port", "A5"}));
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_EQ(ParseOptions({}).port, "auto");
  EXPECT_THROW(ParseOptions({"--bogus"}), UsageError);
  EXPECT_THROW(ParseOptions({"--port"}), UsageError);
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
  Write("one.txt", "00\r\n");
  Write("s.txt", "00\r\n01\r\n02\r\n");
  EXPECT_EQ(Run({"run", "one.txt"}), kExitRefused);  // start "1", break "1"
  EXPECT_NE(err.str().find("same text"), std::string::npos);
  EXPECT_EQ(Run({"run", "--start", "3", "--break", "2", "s.txt"}), kExitRefused);
  EXPECT_EQ(Run({"run", "--break", "0", "s.txt"}), kExitRefused);
  const std::string reason = err.str();
  EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1);
  EXPECT_EQ(Run({"run", "--start", "x", "s.txt"}), kExitReported);
  EXPECT_EQ(op.Texts(), Words{"Type mismatch"});
  EXPECT_EQ(Run({"run", "missing.txt"}), kExitReported);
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
