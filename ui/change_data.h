#pragma once

#include <QDialog>
#include <QString>

#include "core/window_ops.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace koriban::ui {

// The line editor: shows one script line and writes an edited text back.
class ChangeData : public QDialog {
  Q_OBJECT

 public:
  explicit ChangeData(core::WindowOps& window, QWidget* parent = nullptr);

  // The line field's text (Text1).
  void SetLineText(const QString& text);

  // The controls, for the tests.
  QLineEdit* Text1();
  QLineEdit* Text2();
  QPushButton* CmdApply();
  QPushButton* CmdOK();
  QPushButton* CmdCancel();

 private:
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
