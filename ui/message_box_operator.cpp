#include "ui/message_box_operator.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace koriban::ui {

namespace {

QMessageBox::Icon BoxIcon(core::Icon icon) {
  switch (icon) {
    case core::Icon::kError:
      return QMessageBox::Critical;
    case core::Icon::kInformation:
      return QMessageBox::Information;
    case core::Icon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void MessageBoxOperator::Show(std::string_view text, std::string_view title, core::Icon icon) {
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr) parent = QApplication::activeWindow();
  if (parent == nullptr) parent = fallback_parent_.data();

  // Messages break their lines with CR LF; a label wants LF alone.
  QString body = FromUtf8(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString caption = title.empty() ? FromUtf8(core::kAppTitle) : FromUtf8(title);

  QMessageBox box(BoxIcon(icon), caption, body, QMessageBox::Ok, parent);
  // Fault descriptions carry file names and such: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace koriban::ui
