/*
 * Checks the three menus from both ends: the captions the user reads, and the bytes that reach the
 * port when an item is triggered or its key is pressed. The fixture's RecordingPort is cleared
 * before each action, so what it holds afterwards comes from that action alone. Item indexes,
 * shortcut keys and second bytes run in step, which lets the cases be built by loops.
 */
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace koriban::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST_F(MainWindowTest, MenusHoldTheirItemsInOrderWithoutSeparators) {
  MainWindow& window = Window();
  std::vector<std::string> titles;
  for (QAction* menu : window.menuBar()->actions()) titles.push_back(menu->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&Volume", "&Cue/Rew", "&Rply"}));

  // Reads the captions and checks each action on the way, so a separator, a checkable item or a
  // disabled one fails even when the texts agree.
  auto captions = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* action : menu->actions()) {
      EXPECT_FALSE(action->isSeparator());
      EXPECT_FALSE(action->isCheckable());
      EXPECT_TRUE(action->isEnabled());
      out.push_back(action->text().toStdString());
    }
    return out;
  };
  EXPECT_EQ(captions(window.VolumeMenu()),
            (std::vector<std::string>{"  0.00dB", " -3.00dB", " -6.00dB", " -9.00dB", "-12.00dB", "-15.00dB",
                                      "-18.00dB", "-21.00dB"}));
  EXPECT_EQ(captions(window.CueRewMenu()),
            (std::vector<std::string>{"1.0Cue", "1.25Cue", "1.5Cue", "2.0Cue", "3.0Cue", "4.0Cue", "1.0Rew",
                                      "1.25Rew", "1.5Rew", "2.0Rew", "3.0Rew", "4.0Rew"}));
  const auto rply = captions(window.RplyMenu());
  // Must stop the test on a wrong count, as rply[9] below would read past the end of a short list.
  ASSERT_EQ(rply.size(), 18u);
  EXPECT_EQ(rply.front(), "Phrase 1");
  // The captions number the phrases in hexadecimal: the tenth is A and the eighteenth is 12.
  EXPECT_EQ(rply[9], "Phrase A");
  EXPECT_EQ(rply.back(), "Phrase 12");
}

// A shortcut that two actions share fires neither: every key must be unique.
TEST_F(MainWindowTest, NoTwoShortcutsCollide) {
  MainWindow& window = Window();
  std::set<QString> keys;
  int with_key = 0;
  for (QAction* action : window.findChildren<QAction*>()) {
    // The full list is read, so an alternative key on an action is counted and compared as well.
    for (const QKeySequence& key : action->shortcuts()) {
      ++with_key;
      EXPECT_TRUE(keys.insert(key.toString()).second) << key.toString().toStdString();
    }
  }
  // 8 volume items and 12 cue and rewind items have one key each; the Rply items have none.
  EXPECT_EQ(with_key, 20);
}

// Each item, chosen or by its key, sends its two bytes.
TEST_F(MainWindowTest, EveryItemAndShortcutSendsItsTwoBytes) {
  struct Case {
    QAction* action;
    Qt::Key key;  // Qt::Key_unknown: none
    Qt::KeyboardModifiers modifiers;
    Bytes sent;
  };
  MainWindow& window = ShownWindow();
  std::vector<Case> cases;
  // Qt's function key codes are consecutive, so i from 0 to 7 gives F2 to F9, with second bytes
  // 0x00 to 0x07.
  for (int i = 0; i < 8; ++i)
    cases.push_back({window.Set_Volume(i),
                     Qt::Key(Qt::Key_F2 + i),
                     Qt::NoModifier,
                     {0x28, static_cast<std::uint8_t>(i)}});
  for (int i = 0; i < 6; ++i) {
    cases.push_back({window.Set_CueRew(i),
                     Qt::Key(Qt::Key_F2 + i),
                     Qt::ControlModifier,
                     {0x23, static_cast<std::uint8_t>(0x30 + i)}});
    // Rewind indexes start at 8, so the second byte is still 0x30 plus the index: index 13 is
    // Shift+F7 and sends 0x23, 0x3D.
    cases.push_back({window.Set_CueRew(8 + i),
                     Qt::Key(Qt::Key_F2 + i),
                     Qt::ShiftModifier,
                     {0x23, static_cast<std::uint8_t>(0x38 + i)}});
  }
  for (int i = 1; i <= 18; ++i)
    cases.push_back(
        {window.Set_Rply(i), Qt::Key_unknown, Qt::NoModifier, {0x24, static_cast<std::uint8_t>(i)}});

  for (const Case& c : cases) {
    ASSERT_NE(c.action, nullptr);
    SCOPED_TRACE(c.action->objectName().toStdString());
    port_.Clear();
    c.action->trigger();
    EXPECT_EQ(port_.SentBytes(), c.sent) << "chosen";
    if (c.key == Qt::Key_unknown) {
      EXPECT_TRUE(c.action->shortcut().isEmpty());
      continue;
    }
    port_.Clear();
    // The key goes to the window, not to the action, so this also proves the shortcut is reachable
    // there with the right modifier.
    QTest::keyClick(&window, c.key, c.modifiers);
    EXPECT_EQ(port_.SentBytes(), c.sent) << "by key";
  }
  // Indexes 6 and 7 lie in the gap between cue and rewind, and Rply counts from 1; these must
  // yield null, not a neighbouring item.
  EXPECT_EQ(window.Set_CueRew(6), nullptr);
  EXPECT_EQ(window.Set_CueRew(7), nullptr);
  EXPECT_EQ(window.Set_Rply(0), nullptr);
  EXPECT_TRUE(op_.messages.empty());
}

}  // namespace
}  // namespace koriban::ui
