#pragma once

#include <QDialog>
#include <QPointer>

#include "core/operator.h"
#include "core/window_ops.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace koriban::ui {

class DriveList;
class DirList;
class FileList;

// The modeless File Save dialog: writes LstOutput to the file named in its
// file-name box.
class FileSave : public QDialog {
  Q_OBJECT

 public:
  FileSave(core::Operator& op, core::WindowOps& window, QWidget* parent = nullptr);

  DriveList* Drive1() const { return drive1_; }
  DirList* Dir1() const { return dir1_; }
  FileList* File1() const { return file1_; }
  QLineEdit* TxtFileName() const { return txt_file_name_; }
  QPushButton* CmdSave() const { return cmd_save_; }
  QPushButton* CmdCancel() const { return cmd_cancel_; }

 private:
  void Save();

  core::Operator& op_;
  core::WindowOps& window_;
  DriveList* drive1_ = nullptr;
  DirList* dir1_ = nullptr;
  FileList* file1_ = nullptr;
  QLineEdit* txt_file_name_ = nullptr;
  QPushButton* cmd_save_ = nullptr;
  QPushButton* cmd_cancel_ = nullptr;
};

// The File Save button: shows the dialog, or brings the one already open to
// the front.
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
