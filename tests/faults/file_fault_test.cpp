// Files that cannot be read, that change between two presses, and received
// data that cannot be written: each gives its message, and no file that was
// there before is lost or changed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "core/fault.h"
#include "core/memory_window.h"
#include "core/received_data_file.h"
#include "core/recording_operator.h"
#include "port/simulated_chip.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/user_buttons.h"
#include "support/temp_folder.h"

namespace koriban::faults {
namespace {

namespace fs = std::filesystem;
using Items = std::vector<std::string>;

// Every entry under a folder: a file by its bytes, a link by its target, a
// folder by a mark; what "nothing was lost" is checked against.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "(folder)";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

// One error report and nothing else, naming what failed.
void ExpectOneReport(const core::RecordingOperator& op, const std::string& naming) {
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].title, "NG");
  EXPECT_EQ(op.messages[0].icon, core::Icon::kError);
  EXPECT_NE(op.messages[0].text.find(naming), std::string::npos) << op.messages[0].text;
}

class FileFault : public ::testing::Test {
 protected:
  FileFault() { folder.Write("file.txt", "kept as it is\r\n"); }

  void Write(const std::string& name, const std::string& bytes) { folder.Write(name, bytes); }
  // Written beside it, then renamed over it: how editors save.
  void ReplaceByRename(const std::string& name, const std::string& bytes) {
    Write(name + ".new", bytes);
    fs::rename(folder.Path(name + ".new"), folder.Path(name));
  }
  int Run(const std::vector<std::string>& command) {
    out.str("");
    return app::RunCommand(command, chip, op, out, err);
  }

  testing::TempFolder folder;
  testing::InFolder in_folder{folder.path()};
  core::MemoryWindow window;
  core::RecordingOperator op;
  script::ScriptLoader loader;
  script::CommandTable table{loader};
  script::UserButtons buttons{table, loader, op, window};
  port::SimulatedChip chip;
  std::ostringstream out;
  std::ostringstream err;
};

// A script or a table that is a folder, or cannot be read: a press of its
// button, and the command line's run, each give one report and load nothing.
enum class Bad { kFolder, kUnreadable, kUnderAFile };
struct BadFileCase {
  const char* name;
  bool is_table;  // else the script the table names
  Bad bad;
};

class BadFile : public FileFault, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFile, GivesOneReportAndLoadsNothing) {
  const BadFileCase c = GetParam();
  // /proc/self/mem opens but its first read fails (nothing is mapped at 0);
  // a path under a regular file fails with ENOTDIR: neither is lifted for
  // root, unlike permissions.
  const std::string bad_path = c.bad == Bad::kFolder       ? "folder"
                               : c.bad == Bad::kUnreadable ? "/proc/self/mem"
                                                           : "file.txt/x";
  std::string named;
  if (c.is_table) {
    named = std::string(script::kCommandTableFile);
    if (c.bad == Bad::kFolder) {
      fs::create_directory(folder.Path(named));
    } else {
      fs::create_symlink(bad_path, folder.Path(named));
    }
  } else {
    named = bad_path;
    if (c.bad == Bad::kFolder) fs::create_directory(folder.Path(bad_path));
    Write(std::string(script::kCommandTableFile), bad_path + ",Bad\r\n");
  }
  window.AppendInput("'old");
  window.AppendOutput("7E");
  const auto before = Snapshot(folder.path());

  EXPECT_FALSE(buttons.CmdSetClick(10));
  ExpectOneReport(op, named);
  EXPECT_EQ(window.InputCount(), 0);
  EXPECT_EQ(window.OutputCount(), 0);

  op.messages.clear();
  const std::vector<std::string> run =
      c.is_table ? std::vector<std::string>{"run", "--user", "10"} : std::vector<std::string>{"run", bad_path};
  EXPECT_EQ(Run(run), app::kExitReported);
  ExpectOneReport(op, named);
  EXPECT_EQ(out.str(), "");

  EXPECT_EQ(Snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFile,
    ::testing::Values(BadFileCase{"ScriptIsAFolder", false, Bad::kFolder},
                      BadFileCase{"ScriptIsUnreadable", false, Bad::kUnreadable},
                      BadFileCase{"ScriptUnderAFile", false, Bad::kUnderAFile},
                      BadFileCase{"TableIsAFolder", true, Bad::kFolder},
                      BadFileCase{"TableIsUnreadable", true, Bad::kUnreadable},
                      BadFileCase{"TableUnderAFile", true, Bad::kUnderAFile}),
    [](const auto& info) { return std::string(info.param.name); });

// The script or the table changes between two presses of the same button.
enum class Change { kScriptDeleted, kScriptReplaced, kTableDeleted, kTableReplaced };
struct ChangeCase {
  const char* name;
  Change change;
};

class BetweenPresses : public FileFault, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(BetweenPresses, TheSecondPressSeesTheFilesAsTheyNowStand) {
  const std::string ini(script::kCommandTableFile);
  Write(ini, "s.txt,First\r\n");
  Write("s.txt", "01\r\n02\r\n");
  ASSERT_TRUE(buttons.CmdSetClick(10));
  ASSERT_EQ(window.input(), (Items{"01", "02"}));
  ASSERT_TRUE(op.messages.empty());

  switch (GetParam().change) {
    case Change::kScriptDeleted:
      fs::remove(folder.Path("s.txt"));
      break;
    case Change::kScriptReplaced:
      ReplaceByRename("s.txt", "0A\r\n0B\r\n0C\r\n");
      break;
    case Change::kTableDeleted:
      fs::remove(folder.Path(ini));
      break;
    case Change::kTableReplaced:
      Write("t.txt", "0F\r\n");
      ReplaceByRename(ini, "t.txt,Second\r\n");
      break;
  }
  const auto before = Snapshot(folder.path());
  const bool loaded = buttons.CmdSetClick(10);

  switch (GetParam().change) {
    case Change::kScriptDeleted:
      EXPECT_FALSE(loaded);
      ExpectOneReport(op, "s.txt");
      EXPECT_EQ(window.InputCount(), 0);
      break;
    case Change::kScriptReplaced:
      EXPECT_TRUE(loaded);
      EXPECT_TRUE(op.messages.empty());
      EXPECT_EQ(window.input(), (Items{"0A", "0B", "0C"}));
      EXPECT_EQ(window.BreakLineText(), "3");
      break;
    case Change::kTableDeleted:
      // The entry and the caption read at the first press stay.
      EXPECT_FALSE(loaded);
      ExpectOneReport(op, ini);
      EXPECT_EQ(window.InputCount(), 0);
      EXPECT_EQ(table.CommandFiles()[0], "s.txt");
      EXPECT_EQ(window.captions().at(10), "First");
      break;
    case Change::kTableReplaced:
      EXPECT_TRUE(loaded);
      EXPECT_TRUE(op.messages.empty());
      EXPECT_EQ(window.input(), Items{"0F"});
      EXPECT_EQ(window.captions().at(10), "Second");
      break;
  }
  EXPECT_EQ(Snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BetweenPresses,
                         ::testing::Values(ChangeCase{"ScriptDeleted", Change::kScriptDeleted},
                                           ChangeCase{"ScriptReplaced", Change::kScriptReplaced},
                                           ChangeCase{"TableDeleted", Change::kTableDeleted},
                                           ChangeCase{"TableReplaced", Change::kTableReplaced}),
                         [](const auto& info) { return std::string(info.param.name); });

// Received data that cannot be written, through the file's writer and
// through run --output: the report names the file, and the old received-data
// file beside it keeps every byte.
enum class Target { kMissingFolder, kFullDisk, kFileSizeLimit };
struct WriteCase {
  const char* name;
  Target target;
  const char* path;
};

class UnwritableTarget : public FileFault, public ::testing::WithParamInterface<WriteCase> {
 protected:
  UnwritableTarget() {
    Write("out.txt", "OLD\r\n");
    Write("script.txt", "10\r\nFF\r\n01\r\n");  // the status command, then one read
    for (const char* item : {"12", "AB", "00"}) window.AppendOutput(item);
  }
  ~UnwritableTarget() override { LiftLimit(); }

  // A file may grow to two bytes: a write into a new file fails as on a
  // full disk, while the files already there stay as they are. The signal
  // that the limit raises is ignored, so the write fails with EFBIG instead.
  void Limit() {
    ::getrlimit(RLIMIT_FSIZE, &saved_limit_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_limit_;
    small.rlim_cur = 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    limited_ = true;
  }
  void LiftLimit() {
    if (!limited_) return;
    ::setrlimit(RLIMIT_FSIZE, &saved_limit_);
    ::signal(SIGXFSZ, previous_handler_);
    limited_ = false;
  }

 private:
  rlimit saved_limit_{};
  sighandler_t previous_handler_ = SIG_DFL;
  bool limited_ = false;
};

TEST_P(UnwritableTarget, ReportsAndKeepsTheOldFile) {
  const WriteCase c = GetParam();
  const auto before = Snapshot(folder.path());
  if (c.target == Target::kFileSizeLimit) Limit();

  try {
    core::ReplaceFile(c.path, core::ReceivedDataText(window));
    ADD_FAILURE() << "the write was taken as done";
  } catch (const core::Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find(c.path), std::string::npos) << fault.what();
  }

  EXPECT_EQ(Run({"run", "--output", c.path, "script.txt"}), app::kExitReported);
  ExpectOneReport(op, c.path);
  // The bytes were received all the same, and are on the output.
  EXPECT_EQ(out.str(), "00\n");

  LiftLimit();
  EXPECT_EQ(Snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableTarget,
                         ::testing::Values(WriteCase{"MissingFolder", Target::kMissingFolder, "missing/out.txt"},
                                           WriteCase{"FullDisk", Target::kFullDisk, "/dev/full"},
                                           WriteCase{"FileSizeLimit", Target::kFileSizeLimit, "out.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace koriban::faults
