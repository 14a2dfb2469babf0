#include "ui/drive_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>

#include "ui/dialog_support.h"

namespace koriban::ui {

namespace {

// Kernel and system interfaces that show up as mounts but hold nothing an
// operator would save or load.
bool IsPseudo(const QStorageInfo& volume) {
  static const QSet<QByteArray> kPseudoTypes = {
      "proc",       "sysfs",     "devtmpfs", "devpts",  "cgroup",      "cgroup2",
      "securityfs", "pstore",    "debugfs",  "tracefs", "configfs",    "fusectl",
      "mqueue",     "hugetlbfs", "bpf",      "autofs",  "binfmt_misc", "efivarfs",
      "rpc_pipefs", "nsfs",      "ramfs",    "overlay", "nfsd",        "selinuxfs"};
  const QByteArray type = volume.fileSystemType();
  if (kPseudoTypes.contains(type)) return true;
  const QString root = volume.rootPath();
  for (const char* system : {"/proc", "/sys", "/dev", "/snap", "/var/lib", "/boot/efi"}) {
    if (IsInFolder(root, QString::fromLatin1(system))) return true;
  }
  // Under /run only the removable media folders are the operator's.
  if (IsInFolder(root, QStringLiteral("/run")) && !IsInFolder(root, QStringLiteral("/run/media"))) {
    return true;
  }
  // Memory file systems are scratch space of the system, except /tmp.
  if (type == "tmpfs" && root != QStringLiteral("/tmp")) return true;
  return false;
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  SetDrives(MountedDrives());
  // Only a change of drive counts: picking the drive already shown again
  // leaves the directory list where it is.
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString root = itemData(index).toString();
    if (root == shown_) return;
    shown_ = root;
    emit DriveChosen(root);
  });
}

QStringList DriveList::MountedDrives() {
  QStringList roots{QStringLiteral("/")};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady() || volume.isRoot() || IsPseudo(volume)) continue;
    const QString root = QDir::cleanPath(volume.rootPath());
    // Single files bound into place are mounts too, but not drives.
    if (!QFileInfo(root).isDir() || roots.contains(root)) continue;
    roots << root;
  }
  const QString home = QDir::cleanPath(QDir::homePath());
  if (!roots.contains(home) && QFileInfo(home).isDir()) roots << home;
  return roots;
}

void DriveList::SetDrives(const QStringList& roots) {
  const QString current = Drive();
  const QSignalBlocker blocker(this);
  clear();
  for (const QString& root : roots) addItem(root, root);
  if (!current.isEmpty()) ShowDriveOf(current);
  shown_ = Drive();
}

QStringList DriveList::Drives() const {
  QStringList roots;
  for (int i = 0; i < count(); ++i) roots << itemData(i).toString();
  return roots;
}

QString DriveList::Drive() const { return currentData().toString(); }

QString DriveList::DriveOf(const QString& path) const {
  QString best;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemData(i).toString();
    if (IsInFolder(path, root) && root.size() > best.size()) best = root;
  }
  return best;
}

void DriveList::ShowDriveOf(const QString& path) {
  const int index = findData(DriveOf(path));
  if (index < 0) return;
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
  shown_ = Drive();
}

}  // namespace koriban::ui
