/*
 * A proxy over the file system model that drops the rows outside one root's branch and draws one
 * folder as open. SetRoot runs the row filter again, while SetOpenFolder only announces changed
 * rows, because the mark is made in data().
 */
#include "ui/dir_tree_filter.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QFont>
#include <QIcon>
#include <QStyle>

#include "ui/dialog_support.h"

namespace koriban::ui {

DirTreeFilter::DirTreeFilter(QFileSystemModel& model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
  setSourceModel(&model_);
  // Folders the model reads later are filtered as they arrive.
  setDynamicSortFilter(true);
}

void DirTreeFilter::SetRoot(const QString& root) {
  root_ = root;
  invalidateFilter();
}

void DirTreeFilter::SetOpenFolder(const QString& path) {
  if (path == open_folder_) return;
  // Looked up before open_folder_ changes, so that the old row is redrawn without its mark as well
  // as the new one with it.
  const QModelIndex before = mapFromSource(SourceIndexOf(open_folder_));
  open_folder_ = path;
  const QModelIndex after = mapFromSource(SourceIndexOf(open_folder_));
  for (const QModelIndex& changed : {before, after}) {
    if (changed.isValid()) emit dataChanged(changed, changed, {Qt::FontRole, Qt::DecorationRole});
  }
}

QModelIndex DirTreeFilter::SourceIndexOf(const QString& path) const {
  return path.isEmpty() ? QModelIndex() : model_.index(path);
}

QVariant DirTreeFilter::data(const QModelIndex& index, int role) const {
  const bool marks = role == Qt::FontRole || role == Qt::DecorationRole;
  // The match is by exact text, so the open folder must be spelled as filePath() returns it.
  if (marks && index.column() == 0 && !open_folder_.isEmpty() &&
      model_.filePath(mapToSource(index)) == open_folder_) {
    if (role == Qt::FontRole) {
      // Bold alone: the view's own family and size stay.
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return QIcon::fromTheme(QStringLiteral("folder-open"),
                            QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
  }
  return QSortFilterProxyModel::data(index, role);
}

bool DirTreeFilter::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  if (root_.isEmpty()) return false;
  const QString path = model_.filePath(model_.index(source_row, 0, source_parent));
  // The second test keeps the ancestors: with root "/run/media", "/run" passes because the root
  // lies in it, while "/home" fails both tests.
  return IsInFolder(path, root_) || IsInFolder(root_, path);
}

}  // namespace koriban::ui
