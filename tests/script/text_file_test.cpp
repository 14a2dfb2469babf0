#include "script/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/fault.h"
#include "support/temp_folder.h"

namespace koriban::script {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheLines) { EXPECT_EQ(SplitTextLines(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"NoLineEnd", "20", {"20"}},
        SplitCase{"FinalCrLfAddsNoLine", "20\r\n28\r\n", {"20", "28"}},
        SplitCase{"LastLineWithoutEnd", "20\r\n28", {"20", "28"}},
        SplitCase{"Lf", "20\n28\n", {"20", "28"}},
        SplitCase{"LoneCr", "20\r28\r", {"20", "28"}},
        SplitCase{"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        SplitCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        SplitCase{"CrCrLf", "a\r\r\n", {"a", ""}},
        SplitCase{"OnlyALineEnd", "\r\n", {""}},
        SplitCase{"EmptyLinesKept", "\r\n\r\n20\r\n", {"", "", "20"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Encodings, SplitTest,
    ::testing::Values(
        SplitCase{"Utf8Kept", "\xC3\xA4\xC3\xB6x\r\n", {"\xC3\xA4\xC3\xB6x"}},
        SplitCase{"ByteOrderMarkDropped", "\xEF\xBB\xBF" "20\r\n", {"20"}},
        SplitCase{"ByteOrderMarkOnlyAtStart", "20\r\n\xEF\xBB\xBF" "28", {"20", "\xEF\xBB\xBF" "28"}},
        // A marked file with a broken byte stays UTF-8; only that byte is lost.
        SplitCase{"MarkedFileWithBrokenByte", "\xEF\xBB\xBF\xC3\xA4\xFF", {"\xC3\xA4\xEF\xBF\xBD"}},
        // "日本語" and a half-width katakana in CP932.
        SplitCase{"Cp932Converted", "'\x93\xFA\x96\x7B\x8C\xEA\r\n\xB1", {"'\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xEF\xBD\xB1"}},
        // An overlong form is no UTF-8: the file is CP932, two half-width katakana.
        SplitCase{"OverlongIsNoUtf8", "\xC0\xAF", {"\xEF\xBE\x80\xEF\xBD\xAF"}},
        SplitCase{"Cp932WithoutCharacter", "\x80" "2\r\n\x93\xFA", {"\xEF\xBF\xBD" "2", "\xE6\x97\xA5"}},
        SplitCase{"Cp932LeadByteBeforeLineEnd", "\x93\r\n" "20\r\n\x93", {"\xEF\xBF\xBD", "20", "\xEF\xBF\xBD"}}),
    [](const auto& info) { return info.param.name; });

TEST(ReadTextFileLines, ReadsARealFile) {
  testing::TempFolder folder;
  const auto path = folder.Write("script.txt", "'\x93\xFA\x96\x7B\r\n20\r\n");
  EXPECT_THAT(ReadTextFileLines(path, 100).lines, ElementsAre("'\xE6\x97\xA5\xE6\x9C\xAC", "20"));
}

// The line limit, on files small enough to be read in one go, and the
// encoding chosen on the lines kept: a byte no UTF-8 has, beyond the limit,
// does not make the kept lines CP932.
TEST(ReadTextFileLines, StopsAtTheLineLimit) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool more;
  };
  testing::TempFolder folder;
  for (const auto& [bytes, lines, more] : {
           Case{"20\r\n21\r\n", {"20", "21"}, false},
           Case{"20\r\n21", {"20", "21"}, false},
           Case{"20\r\n21\r\n22", {"20", "21"}, true},
           Case{"20\r\n21\r\n\r\n", {"20", "21"}, true},
           Case{"20\n21\r", {"20", "21"}, false},
           Case{"\xE6\x97\xA5\r\n21\r\n\x93", {"\xE6\x97\xA5", "21"}, true},
       }) {
    const auto path = folder.Write("limit.txt", bytes);
    const TextLines read = ReadTextFileLines(path, 2);
    EXPECT_EQ(read.lines, lines) << bytes;
    EXPECT_EQ(read.more, more) << bytes;
  }
}

TEST(ReadTextFileLines, FaultsNameTheFileAndTheReason) {
  testing::TempFolder folder;
  const std::string missing = (folder.path() / "missing.txt").string();
  const std::string directory = folder.path().string();
  struct Case {
    std::string path;
    std::string description;
  };
  // Reading a process's memory from address 0 fails with an I/O error even
  // for root, which a permission test could not rely on.
  for (const auto& [path, description] : {
           Case{missing, "Cannot open \"" + missing + "\": No such file or directory"},
           Case{directory, "Cannot open \"" + directory + "\": Is a directory"},
           Case{"/proc/self/mem", "Cannot read \"/proc/self/mem\": Input/output error"},
       }) {
    try {
      ReadTextFileLines(path, 100);
      ADD_FAILURE() << path << " was read";
    } catch (const core::Fault& fault) {
      EXPECT_EQ(fault.what(), description);
    }
  }
}

TEST(ReadTextLinesFrom, ReadsAPipeThatIsSlowToWriteAndKeepsItsBounds) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // As standard input may be: without blocking, the bytes still to come.
  ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  std::thread writer([fd = pipe_fds[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string text = "20 first\r\n21\r\n22\r\n";
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  });
  const TextLines read = ReadTextLinesFrom(pipe_fds[0], "-", 2, 2);
  writer.join();
  ::close(pipe_fds[0]);
  EXPECT_THAT(read.lines, ElementsAre("20", "21"));
  EXPECT_TRUE(read.more);
}

}  // namespace
}  // namespace koriban::script
