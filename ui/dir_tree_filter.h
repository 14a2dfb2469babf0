#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QFileSystemModel;

namespace koriban::ui {

// Keeps one drive's tree out of the whole file system: the drive's folder,
// everything below it, and the folders above it that lead there (the view
// starts below those). The open folder, the one the file list shows, is
// marked with a bold name and an open folder's icon, whatever row the
// keyboard or a single click has made current.
class DirTreeFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  DirTreeFilter(QFileSystemModel& model, QObject* parent = nullptr);

  void SetRoot(const QString& root);
  void SetOpenFolder(const QString& path);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

 private:
  QFileSystemModel& model_;
  QModelIndex SourceIndexOf(const QString& path) const;

  QString root_;
  QString open_folder_;
};

}  // namespace koriban::ui
