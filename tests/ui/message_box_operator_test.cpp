/*
 * Checks the message box that MessageBoxOperator raises by reading it while it is open. A helper
 * queues a timer callback, calls Show, and the callback copies the box's properties into a plain
 * struct and presses OK from inside the modal loop. The tests then compare that copy, since the
 * box is gone by then.
 */
#include "ui/message_box_operator.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>

namespace koriban::ui {
namespace {

struct Seen {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool modal = false;
  Qt::TextFormat format = Qt::AutoText;
};

// Reads the box from inside its modal loop and presses OK.
Seen ShowAndRead(std::string_view text, std::string_view title, core::Icon icon) {
  Seen seen;
  // Queued before Show, because the box's own event loop delivers it; queued after, nothing would
  // press OK.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->text(),    box->windowTitle(), box->icon(), static_cast<int>(box->buttons().size()),
            box->isModal(), box->textFormat()};
    box->button(QMessageBox::Ok)->click();
  });
  MessageBoxOperator op;
  op.Show(text, title, icon);
  return seen;
}

TEST(MessageBoxOperatorTest, ShowsAModalBoxWithTextTitleIconAndOk) {
  struct Case {
    core::Icon icon;
    QMessageBox::Icon shown;
  };
  for (const Case c : {Case{core::Icon::kError, QMessageBox::Critical},
                       Case{core::Icon::kInformation, QMessageBox::Information},
                       Case{core::Icon::kNone, QMessageBox::NoIcon}}) {
    const Seen seen = ShowAndRead(" In KORIBAN10.ini File not Find\r\nStop File Read", "NG", c.icon);
    // The CR LF passed in is expected back as a single LF.
    EXPECT_EQ(seen.text, " In KORIBAN10.ini File not Find\nStop File Read");
    EXPECT_EQ(seen.title, "NG");
    EXPECT_EQ(seen.icon, c.shown);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.modal);
  }
}

TEST(MessageBoxOperatorTest, TextIsPlainAndAnEmptyTitleIsTheProgramName) {
  // The three escaped bytes are one UTF-8 character, so decoding them one by one would fail the
  // comparison below.
  const Seen seen = ShowAndRead("<b>file</b> \xE3\x81\x82", "", core::Icon::kError);
  EXPECT_EQ(seen.text, QString::fromUtf8("<b>file</b> \xE3\x81\x82"));
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.title, "KORIBAN10");
}

}  // namespace
}  // namespace koriban::ui
