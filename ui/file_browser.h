#pragma once

#include <QObject>

class QWidget;

namespace koriban::ui {

class DirList;
class DriveList;
class FileList;

// The three browsing controls of the file dialogs, made as children of the
// dialog and wired together: the file list follows the directory list, a
// drive choice moves the directory list and the drive list follows it. All
// three start on the current working directory.
class FileBrowser : public QObject {
  Q_OBJECT

 public:
  explicit FileBrowser(QWidget& dialog);

  DirList* Dir1() const { return dir1_; }
  FileList* File1() const { return file1_; }
  DriveList* Drive1() const { return drive1_; }

 private:
  void OnDriveChosen(const QString& root);

  DirList* dir1_ = nullptr;
  FileList* file1_ = nullptr;
  DriveList* drive1_ = nullptr;
};

}  // namespace koriban::ui
