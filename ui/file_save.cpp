#include "ui/file_save.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <new>

#include "core/error_report.h"
#include "core/fault.h"
#include "core/received_data_file.h"
#include "ui/dialog_support.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/file_browser.h"
#include "ui/file_list.h"
#include "ui/layout_units.h"

namespace koriban::ui {

FileSave::FileSave(core::Operator& op, core::WindowOps& window, QWidget* parent)
    : QDialog(parent), op_(op), window_(window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("File Save"));
  setFont(LayoutFont(QStringLiteral("MS Sans Serif"), 8.25));
  resize(ToPixels(5100, 4755, *this));
  // Placed on the screen, not over the main window.
  const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
  move(origin + ToPixels(UnitRect{2205, 1695, 0, 0}, *this).topLeft());

  browser_ = new FileBrowser(*this);
  file_save_ = new QLineEdit(this);
  cmd_file_save_ = new QPushButton(QStringLiteral("Save"), this);
  cmd_file_cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  setObjectName(QStringLiteral("FileSave"));
  file_save_->setObjectName(QStringLiteral("FileSave"));
  cmd_file_save_->setObjectName(QStringLiteral("CmdFileSave"));
  cmd_file_cancel_->setObjectName(QStringLiteral("CmdFileCancel"));
  PlaceInUnits(*Dir1(), 120, 240, 2415, 3465);
  PlaceInUnits(*File1(), 2760, 240, 2175, 2235);
  PlaceInUnits(*Drive1(), 2760, 2760, 2175, 315);
  PlaceInUnits(*file_save_, 2760, 3240, 2175, 375);
  PlaceInUnits(*cmd_file_save_, 720, 3960, 1095, 495);
  PlaceInUnits(*cmd_file_cancel_, 3240, 3960, 1095, 495);

  MakeNoneDefault({cmd_file_save_, cmd_file_cancel_});
  SetTabChain({Dir1(), File1(), Drive1(), file_save_, cmd_file_save_, cmd_file_cancel_});

  connect(File1(), &FileList::FileClicked, file_save_, &QLineEdit::setText);
  connect(cmd_file_save_, &QPushButton::clicked, this, &FileSave::Save);
  connect(cmd_file_cancel_, &QPushButton::clicked, this, &FileSave::close);
  if (parent != nullptr) parent->installEventFilter(this);
  Dir1()->setFocus();
}

DirList* FileSave::Dir1() const { return browser_->Dir1(); }
FileList* FileSave::File1() const { return browser_->File1(); }
DriveList* FileSave::Drive1() const { return browser_->Drive1(); }

void FileSave::Save() {
  const QString name = file_save_->text();
  // Only emptiness is refused; blanks or a folder in the name are taken as
  // typed, and the file system has the last word on them.
  if (name.isEmpty()) {
    op_.Show(kBadFileName, core::kAppTitle, core::Icon::kError);
    return;
  }
  const std::string path = ToLocalPath(JoinPath(Dir1()->Path(), name));
  try {
    core::ReplaceFile(path, core::ReceivedDataText(window_));
  } catch (const core::Fault& fault) {
    // The old file is still whole; the dialog stays for another name.
    core::ShowErrorReport(op_, fault.what());
    return;
  } catch (const std::bad_alloc&) {
    core::ShowErrorReport(op_, core::kOutOfMemory);
    return;
  }
  op_.Show(kFileSaved, core::kAppTitle, core::Icon::kInformation);
  close();
}

bool FileSave::eventFilter(QObject* watched, QEvent* event) {
  // The main window closing (a hide the program made, not a minimise) takes
  // the dialog with it.
  if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous()) close();
  return QDialog::eventFilter(watched, event);
}

void FileSave::keyPressEvent(QKeyEvent* event) {
  if (IsDialogKey(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

FileSaveButton::FileSaveButton(core::Operator& op, core::WindowOps& window)
    : op_(op), window_(window) {}

void FileSaveButton::Click(QWidget* parent) {
  // A dialog that has closed is only waiting to be deleted.
  if (dialog_ == nullptr || !dialog_->isVisible()) {
    dialog_ = new FileSave(op_, window_, parent);
    dialog_->show();
    return;
  }
  dialog_->showNormal();
  dialog_->raise();
  dialog_->activateWindow();
}

}  // namespace koriban::ui
