#pragma once

#include <QDialog>
#include <QPointer>
#include <string_view>

#include "core/operator.h"
#include "core/window_ops.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace koriban::ui {

class DirList;
class DriveList;
class FileBrowser;
class FileList;

inline constexpr std::string_view kBadFileName = "ファイル名が不正です";
inline constexpr std::string_view kFileSaved = "ファイルに保存しました";

// The modeless File Save dialog: writes the received-data file, every item of
// LstOutput as read when Save is pressed, to the file named in its file-name
// box. It deletes itself when closed, and closes with its parent window.
class FileSave : public QDialog {
  Q_OBJECT

 public:
  FileSave(core::Operator& op, core::WindowOps& window, QWidget* parent = nullptr);

  DirList* Dir1() const;
  FileList* File1() const;
  DriveList* Drive1() const;
  // The file-name box, which bears the dialog's name.
  QLineEdit* FileSaveBox() const { return file_save_; }
  QPushButton* CmdFileSave() const { return cmd_file_save_; }
  QPushButton* CmdFileCancel() const { return cmd_file_cancel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Save();

  core::Operator& op_;
  core::WindowOps& window_;
  FileBrowser* browser_ = nullptr;
  QLineEdit* file_save_ = nullptr;
  QPushButton* cmd_file_save_ = nullptr;
  QPushButton* cmd_file_cancel_ = nullptr;
};

// The main window's File Save button: shows the dialog and returns at once,
// or brings the one already open to the front; there is never a second.
class FileSaveButton {
 public:
  FileSaveButton(core::Operator& op, core::WindowOps& window);

  void Click(QWidget* parent);
  // The open dialog; null when none is open.
  FileSave* dialog() const { return dialog_.data(); }

 private:
  core::Operator& op_;
  core::WindowOps& window_;
  QPointer<FileSave> dialog_;
};

}  // namespace koriban::ui
