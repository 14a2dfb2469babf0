// The longest script there can be, with a read after every header, run on
// the simulated chip from the command line: every byte lands in the list.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "core/recording_operator.h"
#include "port/simulated_chip.h"
#include "script/script_loader.h"
#include "support/temp_folder.h"

namespace koriban::faults {
namespace {

TEST(Load, AFullScriptWithAReadAfterEveryHeaderListsEveryByte) {
  // 16,383 pairs of header 11 and the status command, each header reading
  // the chip's answer; the last line, header 01, reads with no answer queued.
  constexpr int kPairs = (script::kMaxScriptLines - 1) / 2;
  std::string text;
  for (int i = 0; i < kPairs; ++i) text += "11\r\nFF\r\n";
  text += "01\r\n";
  testing::TempFolder folder;
  const std::string path = folder.Write("full.txt", text);

  port::SimulatedChip chip;
  core::RecordingOperator op;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(app::RunCommand({"run", path}, chip, op, out, err), app::kExitOk) << err.str();
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(err.str(), "");

  std::vector<std::string> printed;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) printed.push_back(line);
  ASSERT_EQ(printed.size(), static_cast<std::size_t>(kPairs + 1));
  // A chip at rest answers its status with 00; a read without a question
  // gives FF.
  std::vector<std::string> expected(kPairs, "00");
  expected.push_back("FF");
  EXPECT_EQ(printed, expected);
  // Each pair hands the chip its command and the 00 the read clocks.
  EXPECT_EQ(chip.bytes_taken_count(), static_cast<std::uint64_t>(2 * kPairs + 1));
}

}  // namespace
}  // namespace koriban::faults
