#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace koriban::ui {

// The drive list: a drop-down of the mounted file systems the operator may
// browse, each standing for the folder it is mounted on.
class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);

  // The root folder first, then removable media, other disks and the home
  // folder; pseudo file systems (proc, sysfs, cgroups, tmpfs under /run, ...)
  // are left out.
  static QStringList MountedDrives();

  // Replaces the list, keeping the drive of the current one where it can.
  void SetDrives(const QStringList& roots);
  QStringList Drives() const;

  // The current drive's folder.
  QString Drive() const;
  // The listed drive that holds path: the one mounted deepest above it.
  QString DriveOf(const QString& path) const;
  // Shows the drive that holds path, without raising DriveChosen.
  void ShowDriveOf(const QString& path);

 signals:
  // The operator chose another drive, by mouse or keyboard.
  void DriveChosen(const QString& root);

 private:
  QString shown_;
};

}  // namespace koriban::ui
