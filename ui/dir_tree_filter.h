#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QFileSystemModel;

namespace koriban::ui {

// Keeps one drive's tree out of the whole file system: the drive's folder,
// everything below it, and the folders above it that lead there (the view
// starts below those).
class DirTreeFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  DirTreeFilter(QFileSystemModel& model, QObject* parent = nullptr);

  void SetRoot(const QString& root);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

 private:
  QFileSystemModel& model_;
  QString root_;
};

}  // namespace koriban::ui
