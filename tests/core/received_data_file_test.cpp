/*
 * Checks how received data is turned into text and saved over a file. The plain tests call the
 * writer directly; the table of save targets takes each case through one path: make a target, save
 * to it, then compare the file, the fault's text and the folder. Where a case needs an ordinary
 * user and the test runs as root, the save happens in a forked child, which sends the fault's text
 * back through a pipe.
 */
#include "core/received_data_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/printable_name.h"
#include "support/temp_folder.h"

namespace koriban::core {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ReceivedDataFile : public ::testing::Test {
 protected:
  testing::TempFolder folder;
  // Refers to the path inside folder, so folder must stay declared first.
  const fs::path& dir = folder.path();
};

TEST_F(ReceivedDataFile, OneCrLfLineABytePerItem) {
  MemoryWindow window;
  EXPECT_EQ(ReceivedDataText(window), "");
  for (const char* item : {"12", "AB", "00"}) window.AppendOutput(item);
  const auto path = dir / "out.txt";
  ReplaceFile(path.string(), ReceivedDataText(window));
  EXPECT_EQ(Slurp(path), "12\r\nAB\r\n00\r\n");
}

TEST_F(ReceivedDataFile, FailedWritesKeepTheOldFile) {
  const auto path = dir / "keep.txt";
  ReplaceFile(path.string(), "old\r\n");
  EXPECT_THROW(ReplaceFile((dir / "missing" / "x.txt").string(), "new"), Fault);
  EXPECT_THROW(ReplaceFile(dir.string(), "new"), Fault);
  EXPECT_THROW(ReplaceFile("/dev/full", "new"), Fault);
  EXPECT_EQ(Slurp(path), "old\r\n");
  // Nothing half-written is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ReceivedDataFile, ReplacesThroughASymlinkAndKeepsTheLinkAndTheMode) {
  const auto target = dir / "target.txt";
  const auto link = dir / "link.txt";
  ReplaceFile(target.string(), "old");
  // A new file gets 0644 under the usual umask, so a mode that was not carried over would show.
  fs::permissions(target, fs::perms(0640));
  fs::create_symlink(target, link);
  ReplaceFile(link.string(), "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

// Save targets that the writer must refuse, or must write in place. Some
// only mean something for a user other than root (a read-only file stays
// writable for root): those run in a child process that has dropped to
// nobody, as a user would be on a desk. Run by a user who is not root, the
// child keeps that user, for whom the same holds.
struct Ids {
  uid_t uid;
  gid_t gid;
};

Ids Nobody() {
  const passwd* user = ::getpwnam("nobody");
  const group* group = ::getgrnam("nogroup");
  // 65534 is the customary number for nobody, used where the system does not know the name.
  return {user != nullptr ? user->pw_uid : 65534, group != nullptr ? group->gr_gid : 65534};
}

// The fault's text, or nothing when the write was done.
std::optional<std::string> Save(const std::string& path, const std::string& text, bool as_user) {
  const auto save = [&]() -> std::optional<std::string> {
    try {
      ReplaceFile(path, text);
      return std::nullopt;
    } catch (const Fault& fault) {
      return std::string(fault.what());
    }
  };
  // Dropping root for good cannot be undone, so it is done in a child, and the test process keeps
  // its rights for the later checks and cases.
  if (!as_user || ::geteuid() != 0) return save();

  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    const Ids nobody = Nobody();
    // The groups go first and the user id last: once the user id is no longer root's, the process
    // may not change its groups. Setting the real, effective and saved ids together leaves no way
    // back to root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody.gid, nobody.gid, nobody.gid) != 0 ||
        ::setresuid(nobody.uid, nobody.uid, nobody.uid) != 0) {
      ::_exit(3);
    }
    // The child answers with its exit code: 0 for a done write, 1 for a fault whose text is in the
    // pipe, 3 when the identity could not be changed. _exit skips the destructors and exit
    // handlers, which are the parent's to run.
    const auto result = save();
    if (result) {
      const ssize_t ignored = ::write(pipe_fds[1], result->data(), result->size());
      (void)ignored;
    }
    ::_exit(result ? 1 : 0);
  }
  ::close(pipe_fds[1]);
  std::string fault;
  char buffer[512];
  // The read gives 0 once no write end is open, so the parent has to close its own copy first.
  // Reading before waitpid keeps a child with a long text from blocking on a full pipe.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) fault.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Returned like a fault, so that the case fails with this text whether it expected a done write
  // or another fault.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return "the child could not become nobody";
  if (WEXITSTATUS(status) == 0) return std::nullopt;
  return fault;
}

struct TargetCase {
  const char* name;
  bool as_user;  // written by nobody (when the test runs as root)
  // Makes the target in the folder; gives its path.
  std::function<std::string(const fs::path& folder)> make;
  const char* fault;  // a part of the fault's text; nullptr when the write is done
  // What must hold afterwards, beyond the text and the fault.
  std::function<void(const fs::path& folder, const std::string& path)> check;
};

// An ordinary user may not give files away, so for one the owner stays as it is. The ASSERT needs
// a void function and ends only this one, not its caller.
void Own(const fs::path& path, Ids ids) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::lchown(path.c_str(), ids.uid, ids.gid), 0) << path;
  }
}

std::string OldFile(const fs::path& path, fs::perms mode, bool nobodys) {
  std::ofstream(path, std::ios::binary) << "OLD\r\n";
  fs::permissions(path, mode);
  if (nobodys) Own(path, Nobody());
  return path.string();
}

ino_t Inode(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

class SaveTarget : public ::testing::TestWithParam<TargetCase> {
 protected:
  SaveTarget() {
    // The cases' user must reach into the folder; each case has a folder of
    // its own that is the user's, unless the case says otherwise.
    fs::permissions(temp.path(), fs::perms(0755));
    fs::create_directory(dir);
    Own(dir, Nobody());
  }
  testing::TempFolder temp;
  // Built from temp, so it must be declared after it.
  const fs::path dir = temp.path() / "case";
};

TEST_P(SaveTarget, RefusesOrWritesAsTheTargetAllows) {
  const TargetCase& c = GetParam();
  const std::string path = c.make(dir);
  const std::optional<std::string> fault = Save(path, "NEW\r\n", c.as_user);
  if (c.fault == nullptr) {
    EXPECT_FALSE(fault) << *fault;
    EXPECT_EQ(Slurp(path), "NEW\r\n");
  } else {
    ASSERT_TRUE(fault) << "the write was taken as done";
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    // The fault shows the path with its controls escaped, so the same is done to the path before
    // the search; a raw NUL would not be found.
    EXPECT_NE(fault->find(EscapeControls(path)), std::string::npos) << *fault;
  }
  if (c.check) c.check(dir, path);
  // No temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name has the temporary prefix.
    EXPECT_NE(entry.path().filename().string().rfind(".koriban10-", 0), 0u) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTarget,
    ::testing::Values(
        TargetCase{"ReadOnlyFile", true,
                   [](const fs::path& d) { return OldFile(d / "ro.txt", fs::perms(0444), true); },
                   "Permission denied",
                   [](const fs::path&, const std::string& p) {
                     EXPECT_EQ(Slurp(p), "OLD\r\n");
                     EXPECT_EQ(fs::status(p).permissions(), fs::perms(0444));
                   }},
        TargetCase{"FolderWithoutWritePermission", true,
                   [](const fs::path& d) {
                     // Made before the folder is closed, since afterwards an ordinary user could
                     // not create it.
                     const std::string p = OldFile(d / "mine.txt", fs::perms(0644), true);
                     // Root's folder for nobody; for another user, a folder
                     // of their own that they took the right to write from.
                     Own(d, {0, 0});
                     if (::geteuid() != 0) fs::permissions(d, fs::perms(0555));
                     return p;
                   },
                   nullptr,
                   [](const fs::path& d, const std::string&) {
                     // Written in place; a new file there cannot be made.
                     const auto fault = Save((d / "new.txt").string(), "NEW\r\n", true);
                     // Restored before the ASSERT, which may leave the function; a folder without
                     // write permission could not be emptied by its user.
                     fs::permissions(d, fs::perms(0755));
                     ASSERT_TRUE(fault);
                     EXPECT_NE(fault->find("Permission denied"), std::string::npos) << *fault;
                   }},
        TargetCase{"HardLink", true,
                   [](const fs::path& d) {
                     const std::string p = OldFile(d / "linked.txt", fs::perms(0644), true);
                     fs::create_hard_link(p, d / "other-name.txt");
                     return p;
                   },
                   nullptr,
                   [](const fs::path& d, const std::string& p) {
                     // A rename over one name would leave the other with the old text and a
                     // different inode; the two checks show that the shared file itself was
                     // written.
                     EXPECT_EQ(Slurp(d / "other-name.txt"), "NEW\r\n");
                     EXPECT_EQ(Inode(p), Inode(d / "other-name.txt"));
                   }},
        TargetCase{"AnotherOwner", false,
                   [](const fs::path& d) { return OldFile(d / "theirs.txt", fs::perms(0666), true); },
                   nullptr,
                   [](const fs::path&, const std::string& p) {
                     struct stat info {};
                     ::stat(p.c_str(), &info);
                     // For an ordinary user Own changed nothing, so there is no other owner to
                     // check. For root, a new file of its own renamed over the target would show
                     // uid 0.
                     if (::geteuid() == 0) {
                       EXPECT_EQ(info.st_uid, Nobody().uid);
                     }
                   }},
        TargetCase{"DanglingLink", true,
                   [](const fs::path& d) {
                     fs::create_symlink(d / "nowhere.txt", d / "dangling.txt");
                     return (d / "dangling.txt").string();
                   },
                   "does not exist",
                   [](const fs::path& d, const std::string& p) {
                     EXPECT_TRUE(fs::is_symlink(p));
                     EXPECT_FALSE(fs::exists(fs::symlink_status(d / "nowhere.txt")));
                   }},
        TargetCase{"LoopingLink", true,
                   [](const fs::path& d) {
                     // The link names itself, so following it never reaches a file.
                     fs::create_symlink(d / "loop.txt", d / "loop.txt");
                     return (d / "loop.txt").string();
                   },
                   "Too many levels of symbolic links",
                   [](const fs::path&, const std::string& p) { EXPECT_TRUE(fs::is_symlink(p)); }},
        TargetCase{"Device", false, [](const fs::path&) { return std::string("/dev/null"); },
                   "it is a device", nullptr},
        TargetCase{"FifoWithoutReader", false,
                   [](const fs::path& d) {
                     ::mkfifo((d / "fifo").c_str(), 0666);
                     // A blocking open for writing would wait for a reader that never comes, so
                     // the refusal has to be given without such a wait.
                     return (d / "fifo").string();
                   },
                   "it is a FIFO", nullptr},
        TargetCase{"Folder", false,
                   [](const fs::path& d) {
                     fs::create_directory(d / "sub");
                     return (d / "sub").string();
                   },
                   "Is a directory", nullptr},
        TargetCase{"NulInTheName", false,
                   [](const fs::path& d) {
                     OldFile(d / "a", fs::perms(0644), false);
                     // Cut at the NUL, the path would name the existing file a; the check
                     // afterwards shows that a was not written.
                     return (d / "a").string() + std::string(1, '\0') + "b";
                   },
                   "\\x00b\": No such file or directory",
                   [](const fs::path& d, const std::string&) { EXPECT_EQ(Slurp(d / "a"), "OLD\r\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace koriban::core
