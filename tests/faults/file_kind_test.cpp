// Every kind of file an operator can name as a script or as the command
// table goes through the one reader: each gives one message at once, keeps
// the lines the bounds allow, and leaves the program working.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "port/simulated_chip.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/text_file.h"
#include "script/user_buttons.h"
#include "support/temp_folder.h"

namespace koriban::faults {
namespace {

namespace fs = std::filesystem;

struct KindCase {
  const char* name;
  // Makes the file in the folder and gives the path to name.
  std::function<std::string(const testing::TempFolder&)> make;
  std::string script_report;  // a part of the report a load of it gives
  int script_lines_kept;
  std::string table_report;  // a part of the message a press gives with it as the table
};

std::string Fifo(const testing::TempFolder& folder) {
  const std::string path = folder.Path("fifo");
  if (::mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
  return path;
}

// A sparse file far beyond the bound: 2 GiB of NUL bytes and no line end.
std::string Huge(const testing::TempFolder& folder) {
  const std::string path = folder.Write("huge.txt", "");
  fs::resize_file(path, std::uintmax_t{2} << 30);
  return path;
}

// Lines of 1 MiB: the bound falls inside the sixteenth, so fifteen are whole.
std::string LongLines(const testing::TempFolder& folder) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "01" + std::string(std::size_t{1} << 20, 'x') + "\r\n";
  return folder.Write("long-lines.txt", text);
}

std::string EmptyLines(const testing::TempFolder& folder) {
  std::string text;
  for (int i = 0; i < 1'000'000; ++i) text += "\r\n";
  return folder.Write("empty-lines.txt", text);
}

const std::string kNoComma(script::kNoCommaMessage);

class FileKind : public ::testing::TestWithParam<KindCase> {
 protected:
  testing::TempFolder folder;
  testing::InFolder in_folder{folder.path()};
  core::MemoryWindow window;
  core::RecordingOperator op;
  port::SimulatedChip chip;
};

TEST_P(FileKind, AsAScriptGivesOneReportAndKeepsWhatTheBoundsAllow) {
  const KindCase& c = GetParam();
  const std::string path = c.make(folder);
  script::ScriptLoader loader;
  loader.PrepareLoad(window);
  try {
    loader.LoadScriptFile(path, window);
    ADD_FAILURE() << "the load was taken as done";
  } catch (const core::Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find(c.script_report), std::string::npos) << fault.what();
  }
  EXPECT_EQ(window.InputCount(), c.script_lines_kept);
  EXPECT_EQ(loader.LineCounter(), c.script_lines_kept);

  // The command line's run says it once and ends with status 1.
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(app::RunCommand({"run", path}, chip, op, out, err), app::kExitReported);
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].title, "NG");
  EXPECT_NE(op.messages[0].text.find(c.script_report), std::string::npos) << op.messages[0].text;
}

TEST_P(FileKind, AsTheTableGivesOneMessageAndLoadsNothing) {
  const KindCase& c = GetParam();
  const std::string path = c.make(folder);
  fs::create_symlink(path, folder.Path(std::string(script::kCommandTableFile)));
  script::ScriptLoader loader;
  script::CommandTable table(loader);
  script::UserButtons buttons(table, loader, op, window);
  EXPECT_FALSE(buttons.CmdSetClick(10));
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_NE(op.messages[0].text.find(c.table_report), std::string::npos) << op.messages[0].text;
  EXPECT_EQ(window.InputCount(), 0);
  // The program goes on: the next press with a good table loads.
  fs::remove(folder.Path(std::string(script::kCommandTableFile)));
  folder.Write(std::string(script::kCommandTableFile), "s.txt,S\r\n");
  folder.Write("s.txt", "20\r\n");
  op.messages.clear();
  EXPECT_TRUE(buttons.CmdSetClick(10));
  EXPECT_TRUE(op.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileKind,
    ::testing::Values(
        KindCase{"FifoWithNoWriter", Fifo, "it is a FIFO, not a regular file", 0, "FIFO"},
        KindCase{"DevZero", [](const auto&) { return std::string("/dev/zero"); },
                 "Cannot open \"/dev/zero\": it is a device", 0, "device"},
        KindCase{"Folder", [](const auto& f) { fs::create_directory(f.Path("sub")); return f.Path("sub"); },
                 "Is a directory", 0, "Is a directory"},
        KindCase{"OverTheSizeBound", Huge, "larger than 16 MiB", 0, "larger than 1 MiB"},
        KindCase{"LongLinesOverTheSizeBound", LongLines, "larger than 16 MiB", 15, "larger than 1 MiB"},
        KindCase{"AMillionEmptyLines", EmptyLines, "is too long", script::kMaxScriptLines, kNoComma}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableRead, ANulInATablePathNamesNoFile) {
  testing::TempFolder folder;
  testing::InFolder in_folder(folder.path());
  // Cut at the NUL the path would name this file.
  folder.Write("a", "20\r\n");
  folder.Write(std::string(script::kCommandTableFile), std::string("a\0b,Cut\r\n", 9));
  core::MemoryWindow window;
  core::RecordingOperator op;
  script::ScriptLoader loader;
  script::CommandTable table(loader);
  script::UserButtons buttons(table, loader, op, window);
  EXPECT_FALSE(buttons.CmdSetClick(10));
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, "Cannot open \"a\\x00b\": No such file or directory");
  EXPECT_EQ(window.InputCount(), 0);
}

TEST(TableRead, TheTableReadStopsAtItsNineteenthLine) {
  testing::TempFolder folder;
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += "s.txt,S\r\n";
  const auto read = script::ReadTextFileLines(folder.Write("t.ini", text), script::kCommandEntries + 1);
  EXPECT_EQ(read.lines.size(), 19u);
  EXPECT_TRUE(read.more);
  EXPECT_TRUE(read.too_large.empty());
}

}  // namespace
}  // namespace koriban::faults
