#pragma once

#include <QString>
#include <QTreeView>

class QFileSystemModel;

namespace koriban::ui {

class DirTreeFilter;

// The directory list: the folder tree of one drive, opened down to the
// current folder. A double-click on a folder opens it and makes it the
// list's path. The open folder stays marked while a single click or the
// keyboard moves the highlight elsewhere.
class DirList : public QTreeView {
  Q_OBJECT

 public:
  explicit DirList(QWidget* parent = nullptr);

  // Shows the tree below root with path opened. Returns false, changing
  // nothing, when root or path is no folder that can be entered, or path
  // does not lie under root.
  bool Open(const QString& root, const QString& path);

  QString Root() const { return root_; }
  QString Path() const { return path_; }
  // The view's index of a folder, for the tests; invalid when not shown.
  QModelIndex IndexOf(const QString& path) const;
  // True for the open folder's row, which the list marks.
  bool IsMarkedOpen(const QModelIndex& index) const;

 signals:
  void PathChanged(const QString& path);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenIndex(const QModelIndex& index);
  void ShowCurrent();

  QFileSystemModel* model_ = nullptr;
  DirTreeFilter* filter_ = nullptr;
  QString root_;
  QString path_;
  // Keeps the open folder in sight while the tree is still being read.
  bool following_ = false;
};

}  // namespace koriban::ui
