#pragma once

#include <QAbstractListModel>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace koriban::ui {

// The items of LstInput or LstOutput: plain texts in order. The texts stay in
// UTF-8 as the rest of the program holds them and become QStrings only when a
// row is drawn, so that a script of 32,767 lines goes in as one insertion and
// one copy.
class MainWindowListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The view lays out a long script by asking for every row's index; this
  // answers without the base class's round of virtual checks.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  int Count() const { return static_cast<int>(items_.size()); }
  // The empty text for a row that has no item.
  std::string Item(int row) const;
  std::span<const std::string> Items() const { return items_; }

  void Clear();
  void Append(std::string_view text);
  void AppendItems(std::span<const std::string> items);
  // Replaces the item at row; row == Count() appends. False for any other row.
  bool Replace(int row, std::string_view text);

 private:
  std::vector<std::string> items_;
};

}  // namespace koriban::ui
