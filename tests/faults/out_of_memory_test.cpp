// Memory that runs out inside a handler: the handler's error trap shows the
// error report, the handler does its closing work, and the program goes on.
// The failure is injected where the handlers allocate or wait on the port,
// rather than by exhausting the machine.

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

#include "app/cli.h"
#include "commands/direct_commands.h"
#include "core/error_report.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "port/port.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/script_runner.h"
#include "script/user_buttons.h"
#include "support/temp_folder.h"

namespace koriban::faults {
namespace {

// A port whose every access fails for want of memory, as a backend that
// allocates on its way could.
class StarvedPort : public port::Port {
 public:
  std::int16_t InpB(std::uint16_t) override { throw std::bad_alloc(); }
  void OutB(std::uint16_t, std::uint8_t) override { throw std::bad_alloc(); }
};

// A window whose list cannot take the loaded script, and whose break field
// cannot be copied out for a run.
class StarvedWindow : public core::MemoryWindow {
 public:
  void AppendInputItems(std::span<const std::string>) override { throw std::bad_alloc(); }
  std::string BreakLineText() const override { throw std::bad_alloc(); }
};

void ExpectOutOfMemoryReports(const core::RecordingOperator& op, std::size_t count) {
  ASSERT_EQ(op.messages.size(), count);
  for (const auto& m : op.messages) {
    EXPECT_EQ(m.text, core::kOutOfMemory);
    EXPECT_EQ(m.title, "NG");
    EXPECT_EQ(m.icon, core::Icon::kError);
  }
}

TEST(OutOfMemory, TheTransfersAndTheDirectCommandsReportAndReturn) {
  StarvedPort port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(port, op, window);
  link.SendByte(0x12);
  link.ReceiveByte();
  link.ResetChip();
  commands::DirectCommands direct(link, op);
  direct.CmdSendClick(4);  // Status: a send and a read, each trapped
  ExpectOutOfMemoryReports(op, 5);
  EXPECT_EQ(window.OutputCount(), 0);
}

TEST(OutOfMemory, ARunReportsAndEnablesItsButtonsAgain) {
  StarvedPort port;
  core::RecordingOperator op;
  StarvedWindow window;
  link::ChipLink link(port, op, window);
  script::ScriptRunner runner(link, op, window);
  EXPECT_EQ(runner.RunScript(), script::RunOutcome::kFailed);
  ExpectOutOfMemoryReports(op, 1);
  for (const auto button : core::kRunButtons) EXPECT_TRUE(window.enabled(button));
}

TEST(OutOfMemory, ALoadReportsOnTheButtonsAndOnTheCommandLine) {
  testing::TempFolder folder;
  testing::InFolder in_folder(folder.path());
  folder.Write(std::string(script::kCommandTableFile), "s.txt,S\r\n");
  folder.Write("s.txt", "20\r\n");
  core::RecordingOperator op;
  StarvedWindow window;
  script::ScriptLoader loader;
  script::CommandTable table(loader);
  script::UserButtons buttons(table, loader, op, window);
  EXPECT_FALSE(buttons.CmdSetClick(10));
  ExpectOutOfMemoryReports(op, 1);

  // The command line's run, starved at its port: each transfer reports, and
  // the run goes to its end with the status of a reported error.
  op.messages.clear();
  StarvedPort port;
  std::ostringstream out;
  std::ostringstream err;
  folder.Write("r.txt", "10\r\nFF\r\n");
  EXPECT_EQ(app::RunCommand({"run", "r.txt"}, port, op, out, err), app::kExitReported);
  ExpectOutOfMemoryReports(op, 1);
}

}  // namespace
}  // namespace koriban::faults
