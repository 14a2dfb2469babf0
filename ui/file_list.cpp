#include "ui/file_list.h"

#include <QDir>
#include <QFocusEvent>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSortFilterProxyModel>

#include "ui/dialog_support.h"

namespace koriban::ui {

namespace {

// The file-system model shows every folder it has been asked for, whatever
// its filter says; the folders on the way to the listed one must stay for
// the view to find its root, all others go.
class FilesOnly : public QSortFilterProxyModel {
 public:
  FilesOnly(QFileSystemModel& model, QObject* parent)
      : QSortFilterProxyModel(parent), model_(model) {
    setSourceModel(&model_);
  }

  void SetFolder(const QString& path) {
    path_ = path;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override {
    const QModelIndex index = model_.index(source_row, 0, source_parent);
    return !model_.isDir(index) || IsInFolder(path_, model_.filePath(index));
  }

 private:
  QFileSystemModel& model_;
  QString path_;
};

}  // namespace

FileList::FileList(QWidget* parent) : QListView(parent) {
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::Files);
  model_->setReadOnly(true);
  filter_ = new FilesOnly(*model_, this);
  setModel(filter_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);

  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& dir) {
    if (QDir::cleanPath(dir) != path_) return;
    loaded_ = true;
    emit Loaded();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            if (selected.isEmpty()) return;
            const QString name = SelectedName();
            if (!name.isEmpty()) emit FileClicked(name);
          });
}

QModelIndex FileList::SourceIndex(const QModelIndex& index) const {
  return filter_->mapToSource(index);
}

void FileList::SetPath(const QString& dir) {
  clearSelection();
  selectionModel()->clearCurrentIndex();
  path_ = QDir::cleanPath(dir);
  static_cast<FilesOnly*>(filter_)->SetFolder(path_);
  // A folder the model still holds read is not read again, and so brings no
  // directoryLoaded: it is loaded at once.
  const QModelIndex known = model_->index(path_);
  loaded_ = has_root_ && known.isValid() && !model_->canFetchMore(known);
  model_->setRootPath(path_);
  has_root_ = true;
  setRootIndex(filter_->mapFromSource(model_->index(path_)));
  if (loaded_) emit Loaded();
}

QString FileList::SelectedName() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  if (rows.isEmpty() || rows.front().parent() != rootIndex()) return {};
  return model_->fileName(SourceIndex(rows.front()));
}

QStringList FileList::Names() const {
  QStringList names;
  const QModelIndex root = rootIndex();
  for (int row = 0; row < filter_->rowCount(root); ++row) {
    names << model_->fileName(SourceIndex(filter_->index(row, 0, root)));
  }
  return names;
}

void FileList::mousePressEvent(QMouseEvent* event) {
  // A click on the file already selected changes no selection, but is a
  // pick all the same.
  const QModelIndex hit = indexAt(event->position().toPoint());
  const bool again =
      event->button() == Qt::LeftButton && hit.isValid() && selectionModel()->isSelected(hit);
  QListView::mousePressEvent(event);
  if (again) emit FileClicked(SelectedName());
}

void FileList::focusInEvent(QFocusEvent* event) {
  // The view makes the first file current, unselected, when the focus comes
  // by keyboard; the first Down would then pick the second file. With
  // nothing current, Down picks the first.
  const bool had_current = currentIndex().isValid();
  QListView::focusInEvent(event);
  if (!had_current && selectionModel()->selectedIndexes().isEmpty()) selectionModel()->clearCurrentIndex();
}

}  // namespace koriban::ui
