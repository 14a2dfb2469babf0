#include "ui/dir_list.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "ui/dialog_support.h"
#include "ui/dir_tree_filter.h"

namespace koriban::ui {

namespace {

bool CanEnter(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && info.isExecutable() && info.isReadable();
}

}  // namespace

DirList::DirList(QWidget* parent) : QTreeView(parent) {
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);
  filter_ = new DirTreeFilter(*model_, this);
  setModel(filter_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  setHeaderHidden(true);
  // Deep folders go off to the right; the column grows with them and the
  // list scrolls sideways rather than cutting their names.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setIndentation(12);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double-click opens the folder; it must not fold up what it opens.
  setExpandsOnDoubleClick(false);
  connect(this, &QTreeView::doubleClicked, this, &DirList::OpenIndex);
  // The folders on the way are read in the background, and sorted later
  // still, which moves the open one down; keep it in sight as they arrive,
  // until the operator takes the list in hand.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& dir) {
    if (following_ && IsInFolder(path_, QDir::cleanPath(dir))) ShowCurrent();
  });
  connect(filter_, &QAbstractItemModel::layoutChanged, this, [this] {
    if (following_) ShowCurrent();
  });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { following_ = false; });
}

bool DirList::Open(const QString& root_in, const QString& path_in) {
  const QString root = QDir::cleanPath(root_in);
  const QString path = QDir::cleanPath(path_in);
  if (!IsInFolder(path, root) || !CanEnter(root) || !CanEnter(path)) return false;

  if (root != root_) {
    root_ = root;
    model_->setRootPath(root_);
    filter_->SetRoot(root_);
    setRootIndex(filter_->mapFromSource(model_->index(root_).parent()));
  }
  path_ = path;
  filter_->SetOpenFolder(path_);
  following_ = true;

  // Open every folder from the drive's down to the path.
  QString step = root_;
  expand(IndexOf(step));
  const QString rest = path_.mid(root_.size());
  for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    step = step.endsWith(QLatin1Char('/')) ? step + part : step + QLatin1Char('/') + part;
    expand(IndexOf(step));
  }
  setCurrentIndex(IndexOf(path_));
  ShowCurrent();
  emit PathChanged(path_);
  return true;
}

QModelIndex DirList::IndexOf(const QString& path) const {
  return filter_->mapFromSource(model_->index(path));
}

bool DirList::IsMarkedOpen(const QModelIndex& index) const {
  return model()->data(index, Qt::FontRole).value<QFont>().bold();
}

void DirList::ShowCurrent() {
  // The open folder with as many of its subfolders as fit below it.
  const QModelIndex current = currentIndex();
  const int children = filter_->rowCount(current);
  if (children > 0) scrollTo(filter_->index(children - 1, 0, current));
  scrollTo(current);
}

void DirList::mousePressEvent(QMouseEvent* event) {
  following_ = false;
  QTreeView::mousePressEvent(event);
}

void DirList::keyPressEvent(QKeyEvent* event) {
  following_ = false;
  QTreeView::keyPressEvent(event);
}

void DirList::OpenIndex(const QModelIndex& index) {
  if (!index.isValid()) return;
  Open(root_, model_->filePath(filter_->mapToSource(index)));
}

}  // namespace koriban::ui
