#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "core/window_ops.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace koriban::ui {

// The line editor: shows one line of LstInput, steps through the script and
// writes edited lines back. It holds no data of its own; both fields are
// views of the script list, whose selection is the editor's current line.
class ChangeData : public QDialog {
  Q_OBJECT

 public:
  explicit ChangeData(core::WindowOps& window, QWidget* parent = nullptr);

  // Sets the line field (Text1), with the refresh its change brings.
  void SetLineText(const QString& text);

  // The controls, for the tests.
  QLineEdit* Text1();
  QLineEdit* Text2();
  QPushButton* CmdApply();
  QPushButton* CmdOK();
  QPushButton* CmdCancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The item index that the line field names; nothing when it holds no
  // number or one out of range.
  std::optional<int> LineIndex() const;
  // LineIndex(), where a line may be written: not past the most lines a
  // script list holds.
  std::optional<int> WritableLineIndex() const;
  QString ItemAt(std::optional<int> index) const;
  void ShowSelectedLine();
  void OnLineTextChanged(const QString& text);
  // Up or Down: true when the selection moved.
  bool MoveSelection(int key);
  void Apply();
  void Ok();

  core::WindowOps& window_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QPushButton* cmd_apply_ = nullptr;
  QPushButton* cmd_ok_ = nullptr;
  QPushButton* cmd_cancel_ = nullptr;
};

}  // namespace koriban::ui
