#include "ui/file_browser.h"

#include <QDir>
#include <QWidget>

#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"

namespace koriban::ui {

FileBrowser::FileBrowser(QWidget& dialog) : QObject(&dialog) {
  dir1_ = new DirList(&dialog);
  file1_ = new FileList(&dialog);
  drive1_ = new DriveList(&dialog);
  dir1_->setObjectName(QStringLiteral("Dir1"));
  file1_->setObjectName(QStringLiteral("File1"));
  drive1_->setObjectName(QStringLiteral("Drive1"));

  connect(dir1_, &DirList::PathChanged, file1_, &FileList::SetPath);
  connect(drive1_, &DriveList::DriveChosen, this, &FileBrowser::OnDriveChosen);

  const QString cwd = QDir::currentPath();
  QString drive = drive1_->DriveOf(cwd);
  if (drive.isEmpty()) drive = QStringLiteral("/");
  dir1_->Open(drive, cwd);
  drive1_->ShowDriveOf(dir1_->Root());
}

void FileBrowser::OnDriveChosen(const QString& root) {
  // A drive that cannot be entered leaves the directory list where it was;
  // either way the drive list then shows the directory list's drive, and no
  // message is given.
  dir1_->Open(root, root);
  drive1_->ShowDriveOf(dir1_->Root());
}

}  // namespace koriban::ui
