// The same long run twice in one window: the second leaves the memory in use
// where the first left it.

#include <gtest/gtest.h>
#include <malloc.h>

#include <QApplication>
#include <string>

#include "core/recording_operator.h"
#include "port/simulated_chip.h"
#include "script/script_loader.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace koriban::ui {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::size_t BytesInUse() { return mallinfo2().uordblks; }

TEST(MainWindowMemory, ASecondRunOfTheSameScriptLeavesMemoryWhereItWas) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator keeps its own books; LeakSanitizer checks this build";
  testing::TempFolder folder;
  testing::InFolder in_folder(folder.path());
  folder.Write("KORIBAN10.ini", "");
  // A full script: a header with one data line and one read, over and over.
  std::string text;
  for (int i = 0; i < script::kMaxScriptLines / 2; ++i) text += "11\r\nFF\r\n";
  const std::string path = folder.Write("long.txt", text);

  port::SimulatedChip chip;
  core::RecordingOperator op;
  MainWindow window(chip, op, QStringLiteral("simulated chip"));
  window.show();
  auto load_and_run = [&] {
    // As File Open does it, then Execute.
    window.loader().PrepareLoad(window);
    window.loader().LoadScriptFile(path, window);
    script::ScriptLoader::FinishLoad(window);
    window.runner().RunScript();
    QApplication::processEvents();
  };

  load_and_run();
  ASSERT_EQ(window.OutputCount(), script::kMaxScriptLines / 2);
  const std::size_t after_first = BytesInUse();
  load_and_run();
  ASSERT_EQ(window.OutputCount(), script::kMaxScriptLines / 2);
  const std::size_t after_second = BytesInUse();
  EXPECT_TRUE(op.messages.empty());
  // Allowance for the allocator's and Qt's small change between two runs;
  // a leak of a line or an item each would be hundreds of kilobytes.
  EXPECT_LT(after_second, after_first + 64 * 1024) << after_first << " then " << after_second;
}

}  // namespace
}  // namespace koriban::ui
