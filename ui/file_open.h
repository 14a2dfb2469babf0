#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "core/operator.h"
#include "core/window_ops.h"
#include "script/script_loader.h"

class QKeyEvent;
class QPushButton;

namespace koriban::ui {

class DirList;
class DriveList;
class FileBrowser;
class FileList;

// The modal File Open dialog. Selecting a file chooses it at once: the path
// goes into OpenFilePath and the dialog closes. It loads nothing itself.
class FileOpen : public QDialog {
  Q_OBJECT

 public:
  // open_file_path is the flow's OpenFilePath; only a choice writes it.
  explicit FileOpen(std::string& open_file_path, QWidget* parent = nullptr);

  DirList* Dir1() const;
  FileList* File1() const;
  DriveList* Drive1() const;
  QPushButton* CmdFileOpen() const { return cmd_file_open_; }
  QPushButton* CmdFileCancel() const { return cmd_file_cancel_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Choose(const QString& name);

  std::string& open_file_path_;
  FileBrowser* browser_ = nullptr;
  QPushButton* cmd_file_open_ = nullptr;
  QPushButton* cmd_file_cancel_ = nullptr;
};

// The main window's File Open button. Owns OpenFilePath, which outlives the
// dialog: a cancel after an earlier choice loads that file again.
class FileOpenFlow {
 public:
  FileOpenFlow(script::ScriptLoader& loader, core::Operator& op, core::WindowOps& window);

  void Click(QWidget* parent);
  const std::string& OpenFilePath() const { return open_file_path_; }

  // Called with the dialog once it is shown, inside its modal loop, so that
  // the tests can work it; the dialog must be closed when it returns.
  void SetShownHook(std::function<void(FileOpen&)> hook) { shown_hook_ = std::move(hook); }

 private:
  script::ScriptLoader& loader_;
  core::Operator& op_;
  core::WindowOps& window_;
  std::string open_file_path_;
  std::function<void(FileOpen&)> shown_hook_;
};

}  // namespace koriban::ui
