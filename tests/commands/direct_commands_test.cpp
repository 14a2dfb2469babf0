/*
 * Clicks the direct commands against a recording port and checks the bytes sent, the bytes the
 * window lists and the messages the operator gets. The fixture chains one link and one command
 * object onto shared recorders. Clearing the port between clicks limits SentBytes to the latest
 * one, while messages and listed output add up until the test ends. A last test, without the
 * fixture, checks the menu tables for clashing shortcuts.
 */
#include "commands/direct_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "commands/command_tables.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "support/recording_port.h"

namespace koriban::commands {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DirectCommandsTest : public ::testing::Test {
 protected:
  testing::RecordingPort port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  // Members are built in declaration order, so port, op and window must stay above link, and link
  // above direct.
  link::ChipLink link{port, op, window};
  DirectCommands direct{link, op};
};

TEST_F(DirectCommandsTest, ButtonsSendOneByteAndStatusReadsOne) {
  const Bytes expected[] = {{0x40}, {0x41}, {0x80}, {0x88}, {0xFF}};
  window.AppendOutput("11");
  for (std::int16_t i = 0; i < 5; ++i) {
    port.Clear();
    direct.CmdSendClick(i);
    EXPECT_EQ(port.SentBytes(), expected[i]) << i;
  }
  // Only Status lists a byte, after what was there.
  EXPECT_EQ(window.output(), (std::vector<std::string>{"11", "00"}));
  direct.CmdSendClick(4);
  direct.CmdSendClick(4);
  // "11" and the loop's status byte make two lines; the two further presses make four.
  EXPECT_EQ(window.OutputCount(), 4);
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(DirectCommandsTest, EveryMenuItemSendsItsTwoBytes) {
  // The member pointer lets one table drive three handlers. The second byte is the index itself
  // for volume and replay, but 0x30 plus the index for cue/rew: 13 gives 0x3D.
  struct Case {
    void (DirectCommands::*click)(std::int16_t);
    std::int16_t index;
    Bytes bytes;
  } cases[] = {
      {&DirectCommands::SetVolumeClick, 0, {0x28, 0x00}},  {&DirectCommands::SetVolumeClick, 7, {0x28, 0x07}},
      {&DirectCommands::SetCueRewClick, 0, {0x23, 0x30}},  {&DirectCommands::SetCueRewClick, 5, {0x23, 0x35}},
      {&DirectCommands::SetCueRewClick, 8, {0x23, 0x38}},  {&DirectCommands::SetCueRewClick, 13, {0x23, 0x3D}},
      {&DirectCommands::SetRplyClick, 1, {0x24, 0x01}},    {&DirectCommands::SetRplyClick, 10, {0x24, 0x0A}},
      {&DirectCommands::SetRplyClick, 15, {0x24, 0x0F}},   {&DirectCommands::SetRplyClick, 16, {0x24, 0x10}},
      {&DirectCommands::SetRplyClick, 18, {0x24, 0x12}},
  };
  for (const auto& c : cases) {
    port.Clear();
    (direct.*c.click)(c.index);
    EXPECT_EQ(port.SentBytes(), c.bytes) << c.index;
  }
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(window.OutputCount(), 0);
}

TEST_F(DirectCommandsTest, ItemsOutsideTheArraysSendNothing) {
  for (std::int16_t i : {-1, 8}) direct.SetVolumeClick(i);
  // The valid cue/rew indexes have a gap: 5 and 8 send, 6 and 7 between them do not.
  for (std::int16_t i : {6, 7, 14}) direct.SetCueRewClick(i);
  for (std::int16_t i : {0, 19}) direct.SetRplyClick(i);
  direct.CmdSendClick(5);
  // Stricter than checking SentBytes: a transfer begun but not completed would fail here too.
  EXPECT_TRUE(port.accesses.empty());
}

TEST_F(DirectCommandsTest, TheSecondByteFollowsAFaultOnTheFirst) {
  port.fail_at = 3;  // inside the first transfer's busy wait
  direct.SetVolumeClick(3);
  EXPECT_EQ(op.messages.size(), 1u);
  // 0x28 was cut short and is not counted as sent; 0x03 still goes out.
  EXPECT_EQ(port.SentBytes(), Bytes{0x03});
  // Status still reads after a fault during its send.
  port.Clear();
  port.fail_at = 10;
  direct.CmdSendClick(4);
  // Clearing the port leaves op alone, so this is one message from each half.
  EXPECT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(window.output(), std::vector<std::string>{"00"});
}

TEST(CommandTables, NoTwoMenuItemsShareAShortcut) {
  std::vector<std::string_view> keys;
  for (const auto& m : kVolumeItems) keys.push_back(m.shortcut);
  for (const auto& m : kCueRewItems) keys.push_back(m.shortcut);
  // Sorting puts equal shortcuts side by side, which adjacent_find needs. Replay items stay out of
  // the list because their empty shortcuts would count as duplicates.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  for (const auto& m : kRplyItems) EXPECT_TRUE(m.shortcut.empty());
}

}  // namespace
}  // namespace koriban::commands
