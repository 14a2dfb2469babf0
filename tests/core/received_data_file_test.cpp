#include "core/received_data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/fault.h"
#include "core/memory_window.h"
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

TEST_F(ReceivedDataFile, ReplacesThroughASymlinkAndKeepsTheLink) {
  const auto target = dir / "target.txt";
  const auto link = dir / "link.txt";
  ReplaceFile(target.string(), "old");
  fs::create_symlink(target, link);
  ReplaceFile(link.string(), "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(target), "new");
}

}  // namespace
}  // namespace koriban::core
