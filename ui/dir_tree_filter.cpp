#include "ui/dir_tree_filter.h"

#include <QFileSystemModel>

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

bool DirTreeFilter::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
  if (root_.isEmpty()) return false;
  const QString path = model_.filePath(model_.index(source_row, 0, source_parent));
  return IsInFolder(path, root_) || IsInFolder(root_, path);
}

}  // namespace koriban::ui
