/*
 * Presents a vector of UTF-8 strings to Qt views as a flat list. Changes in length happen between
 * a begin and an end call, while a replaced text is announced afterwards through dataChanged.
 */
#include "ui/main_window_list_model.h"

#include <QString>

namespace koriban::ui {

int MainWindowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QModelIndex MainWindowListModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0 || row >= Count() || parent.isValid()) return {};
  return createIndex(row, 0);
}

QVariant MainWindowListModel::data(const QModelIndex& index, int role) const {
  // An index kept from before Clear() can name a row that is gone, so the row is checked against
  // the present count.
  if (!index.isValid() || index.row() >= Count()) return {};
  if (role != Qt::DisplayRole) return {};
  const std::string& item = items_[static_cast<std::size_t>(index.row())];
  return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
}

std::string MainWindowListModel::Item(int row) const {
  if (row < 0 || row >= Count()) return {};
  return items_[static_cast<std::size_t>(row)];
}

void MainWindowListModel::Clear() {
  beginResetModel();
  items_.clear();
  endResetModel();
}

void MainWindowListModel::Append(std::string_view text) {
  beginInsertRows(QModelIndex(), Count(), Count());
  items_.emplace_back(text);
  endInsertRows();
}

void MainWindowListModel::AppendItems(std::span<const std::string> items) {
  // An empty span would announce a last row below the first; two items after three announce rows 3
  // to 4.
  if (items.empty()) return;
  beginInsertRows(QModelIndex(), Count(), Count() + static_cast<int>(items.size()) - 1);
  items_.insert(items_.end(), items.begin(), items.end());
  endInsertRows();
}

bool MainWindowListModel::Replace(int row, std::string_view text) {
  // One past the end goes through Append, since dataChanged covers only existing rows.
  if (row == Count()) {
    Append(text);
    return true;
  }
  if (row < 0 || row > Count()) return false;
  items_[static_cast<std::size_t>(row)] = text;
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
  return true;
}

}  // namespace koriban::ui
