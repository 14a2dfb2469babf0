#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "core/operator.h"
#include "core/window_ops.h"
#include "script/script_loader.h"

class QComboBox;
class QFileSystemModel;
class QListView;
class QPushButton;
class QTreeView;

namespace koriban::ui {

class DriveList;
class DirList;
class FileList;

// The modal File Open dialog. A click on a file chooses it and closes the
// dialog; the flow below reads the choice.
class FileOpen : public QDialog {
  Q_OBJECT

 public:
  // open_file_path is the flow's OpenFilePath, set when a file is chosen.
  FileOpen(std::string& open_file_path, QWidget* parent = nullptr);

  DriveList* Drive1() const { return drive1_; }
  DirList* Dir1() const { return dir1_; }
  FileList* File1() const { return file1_; }
  QPushButton* CmdOpen() const { return cmd_open_; }
  QPushButton* CmdCancel() const { return cmd_cancel_; }

 private:
  void Choose(const QString& name);

  std::string& open_file_path_;
  DriveList* drive1_ = nullptr;
  DirList* dir1_ = nullptr;
  FileList* file1_ = nullptr;
  QPushButton* cmd_open_ = nullptr;
  QPushButton* cmd_cancel_ = nullptr;
};

// The File Open button's flow. Owns OpenFilePath, which keeps its value
// between showings of the dialog.
class FileOpenFlow {
 public:
  FileOpenFlow(script::ScriptLoader& loader, core::Operator& op, core::WindowOps& window);

  void Click(QWidget* parent);
  const std::string& OpenFilePath() const { return open_file_path_; }

  // Called with the dialog once it is shown, inside its modal loop; the tests
  // act on the dialog through it.
  void SetShownHook(std::function<void(FileOpen&)> hook) { shown_hook_ = std::move(hook); }

 private:
  script::ScriptLoader& loader_;
  core::Operator& op_;
  core::WindowOps& window_;
  std::string open_file_path_;
  std::function<void(FileOpen&)> shown_hook_;
};

}  // namespace koriban::ui
