// A script run from the command line gives the same bytes on the simulated
// chip's registers and on its pins behind the ftdi port's fake USB engine.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/cli.h"
#include "core/recording_operator.h"
#include "port/fake_mpsse_driver.h"
#include "port/ftdi_port.h"
#include "port/simulated_chip.h"
#include "support/temp_folder.h"

namespace koriban::app {
namespace {

struct Outcome {
  int status;
  std::string printed;
  port::ChipState state;
};

Outcome RunOn(port::Port& port, const port::SimulatedChip& chip, const std::string& script) {
  core::RecordingOperator op;
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCommand({"run", script}, port, op, out, err);
  EXPECT_TRUE(op.messages.empty());
  return {status, out.str(), chip.state()};
}

TEST(FtdiRun, AScriptGivesTheSameBytesThroughTheUsbEngine) {
  // Replay 5, volume 3, rewind 0x3A; the status read back; a read with no
  // question; pause and a read.
  testing::TempFolder folder;
  const std::string script = folder.Write("s.txt",
                                          "' a commented script\r\n"
                                          "60\r\n24\r\n05\r\n28\r\n03\r\n23\r\n3A\r\n"
                                          "11\r\nFF\r\n01\r\n11\r\n41\r\n");

  port::SimulatedChip direct;
  const Outcome expected = RunOn(direct, direct, script);
  ASSERT_EQ(expected.status, kExitOk);
  ASSERT_EQ(expected.printed, "39\nFF\nFF\n");

  port::SimulatedChip board;
  auto usb = std::make_shared<testing::FakeMpsseDriver>(board);
  port::FtdiPort ftdi({}, usb);
  const Outcome through = RunOn(ftdi, board, script);
  EXPECT_EQ(through.status, expected.status);
  EXPECT_EQ(through.printed, expected.printed);
  EXPECT_EQ(through.state, expected.state);
  EXPECT_EQ(board.bytes_taken(), direct.bytes_taken());
}

}  // namespace
}  // namespace koriban::app
