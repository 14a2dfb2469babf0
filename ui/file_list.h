#pragma once

#include <QListView>
#include <QString>
#include <QStringList>

class QFileSystemModel;
class QFocusEvent;
class QMouseEvent;
class QSortFilterProxyModel;

namespace koriban::ui {

// The file list: the files of one folder, no name filter, at most one
// selected.
class FileList : public QListView {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);

  // Lists the files of dir; nothing is selected or current afterwards.
  void SetPath(const QString& dir);
  QString Path() const { return path_; }

  // The selected file's name without its folder; empty with none selected.
  QString SelectedName() const;
  // The names in the order shown.
  QStringList Names() const;
  // True once the folder's files have been read; Loaded() says when.
  bool IsLoaded() const { return loaded_; }

 signals:
  // The operator picked a file: by a click, also on the file already
  // picked, or by moving the selection with the keyboard.
  void FileClicked(const QString& name);
  void Loaded();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  QModelIndex SourceIndex(const QModelIndex& index) const;

  QFileSystemModel* model_ = nullptr;
  QSortFilterProxyModel* filter_ = nullptr;
  QString path_;
  bool loaded_ = false;
  bool has_root_ = false;
};

}  // namespace koriban::ui
