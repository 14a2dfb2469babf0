#include "ui/change_data.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "core/line_number.h"
#include "core/utf8.h"
#include "link/hex_text.h"
#include "script/script_loader.h"
#include "ui/dialog_support.h"
#include "ui/layout_units.h"

namespace koriban::ui {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

bool IsKeypadSeparator(const QKeyEvent& event) {
  // The keypad's separator (Key_Comma) and decimal (Key_Period) keys, as the
  // X keyboard mapping reports them; which one a keyboard has depends on the
  // layout, so both count.
  return (event.modifiers() & Qt::KeypadModifier) &&
         (event.key() == Qt::Key_Comma || event.key() == Qt::Key_Period);
}

// Apply's text: padded by PadHex2, then exactly two characters, cut or
// filled with blanks.
std::string TwoCharacters(const std::string& text) {
  std::string two(core::FirstChars(link::PadHex2(text), 2));
  for (std::size_t n = core::CharCount(two); n < 2; ++n) two += ' ';
  return two;
}

}  // namespace

ChangeData::ChangeData(core::WindowOps& window, QWidget* parent)
    : QDialog(parent), window_(window) {
  setWindowTitle(QStringLiteral("Change Data"));
  resize(ToPixels(3300, 1560, *this));

  label1_ = new QLabel(QStringLiteral("Line:"), this);
  label2_ = new QLabel(QStringLiteral("Data:"), this);
  text1_ = new QLineEdit(this);
  text2_ = new QLineEdit(this);
  cmd_apply_ = new QPushButton(QStringLiteral("Apply"), this);
  cmd_ok_ = new QPushButton(QStringLiteral("OK"), this);
  cmd_cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  setObjectName(QStringLiteral("ChangeData"));
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_->setObjectName(QStringLiteral("Label2"));
  text1_->setObjectName(QStringLiteral("Text1"));
  text2_->setObjectName(QStringLiteral("Text2"));
  cmd_apply_->setObjectName(QStringLiteral("CmdApply"));
  cmd_ok_->setObjectName(QStringLiteral("CmdOK"));
  cmd_cancel_->setObjectName(QStringLiteral("CmdCancel"));
  PlaceInUnits(*label1_, 120, 120, 855, 255);
  PlaceInUnits(*label2_, 1320, 120, 1575, 255);
  PlaceInUnits(*text1_, 120, 360, 975, 375);
  PlaceInUnits(*text2_, 1320, 360, 1695, 375);
  PlaceInUnits(*cmd_apply_, 120, 960, 855, 375);
  PlaceInUnits(*cmd_ok_, 1200, 960, 855, 375);
  PlaceInUnits(*cmd_cancel_, 2280, 960, 855, 375);

  // No default button: a focused button must not take Enter either.
  MakeNoneDefault({cmd_apply_, cmd_ok_, cmd_cancel_});
  label1_->setFocusPolicy(Qt::NoFocus);
  label2_->setFocusPolicy(Qt::NoFocus);
  SetTabChain({text1_, text2_, cmd_apply_, cmd_ok_, cmd_cancel_});

  connect(text1_, &QLineEdit::textChanged, this, &ChangeData::OnLineTextChanged);
  connect(cmd_apply_, &QPushButton::clicked, this, &ChangeData::Apply);
  connect(cmd_ok_, &QPushButton::clicked, this, &ChangeData::Ok);
  connect(cmd_cancel_, &QPushButton::clicked, this, &ChangeData::reject);
  text1_->installEventFilter(this);
  text2_->installEventFilter(this);

  // The selected line, or "0" and the empty text with nothing selected.
  ShowSelectedLine();
  text1_->setFocus();
}

void ChangeData::SetLineText(const QString& text) { text1_->setText(text); }

QLineEdit* ChangeData::Text1() { return text1_; }
QLineEdit* ChangeData::Text2() { return text2_; }
QPushButton* ChangeData::CmdApply() { return cmd_apply_; }
QPushButton* ChangeData::CmdOK() { return cmd_ok_; }
QPushButton* ChangeData::CmdCancel() { return cmd_cancel_; }

std::optional<int> ChangeData::LineIndex() const {
  const auto index = core::LineIndexOfText(text1_->text().toStdString());
  if (!index) return std::nullopt;
  return *index;
}

std::optional<int> ChangeData::WritableLineIndex() const {
  const auto index = LineIndex();
  if (!index || *index >= script::kMaxScriptLines) return std::nullopt;
  return index;
}

QString ChangeData::ItemAt(std::optional<int> index) const {
  if (!index) return {};
  return FromUtf8(window_.InputItem(*index));
}

void ChangeData::ShowSelectedLine() {
  text1_->setText(QString::number(window_.InputSelected() + 1));
  text2_->setText(ItemAt(LineIndex()));
}

void ChangeData::OnLineTextChanged(const QString& text) {
  // Only numbers above 1 refresh the data field, not above 0: typing "1"
  // leaves it alone, and so does anything that is no number.
  const auto value = core::ParseLineNumber(text.toStdString());
  if (!value || !(*value > 1)) return;
  text2_->setText(ItemAt(LineIndex()));
}

bool ChangeData::MoveSelection(int key) {
  const int selected = window_.InputSelected();
  if (key == Qt::Key_Up) {
    if (selected <= 0) return false;
    window_.SelectInput(selected - 1);
  } else {
    if (selected + 1 == window_.InputCount()) return false;
    window_.SelectInput(selected + 1);
  }
  ShowSelectedLine();
  return true;
}

void ChangeData::Apply() {
  const auto index = WritableLineIndex();
  // A line field that names no line nor the one after the last, or a line
  // past the fullest script, writes nothing, and the editor stays where it
  // is.
  if (!index || !window_.ReplaceInput(*index, TwoCharacters(text2_->text().toStdString()))) {
    return;
  }
  // The step goes from the selected line, which is the written one unless a
  // line number was typed; the count is taken after the write, so a line
  // just appended is there to step to.
  const int selected = window_.InputSelected();
  if (selected + 1 == window_.InputCount()) return;
  window_.SelectInput(selected + 1);
  ShowSelectedLine();
  text2_->selectAll();
}

void ChangeData::Ok() {
  if (const auto index = WritableLineIndex()) window_.ReplaceInput(*index, text2_->text().toStdString());
  accept();
}

bool ChangeData::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text2_ && event->type() == QEvent::FocusIn) {
    text2_->selectAll();
    return false;
  }
  if (event->type() != QEvent::KeyPress || (watched != text1_ && watched != text2_)) {
    return QDialog::eventFilter(watched, event);
  }
  const auto& key_event = static_cast<const QKeyEvent&>(*event);
  const int key = key_event.key();
  if (watched == text2_ &&
      (key == Qt::Key_Return || key == Qt::Key_Enter || IsKeypadSeparator(key_event))) {
    Apply();
    return true;  // the field never sees the key
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    if (MoveSelection(key) && watched == text2_) text2_->selectAll();
  }
  // Everything else, the arrows too, is the field's ordinary editing.
  return false;
}

void ChangeData::keyPressEvent(QKeyEvent* event) {
  if (IsDialogKey(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace koriban::ui
