/*
 * Lets the operator pick a file and loads it as a script. FileOpen writes the picked path into a
 * string owned by its caller and closes; FileOpenFlow::Click prepares the load, runs the dialog,
 * then loads what that string names and reports failures to the operator.
 */
#include "ui/file_open.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <new>

#include "core/error_report.h"
#include "core/fault.h"
#include "ui/dialog_support.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/file_browser.h"
#include "ui/file_list.h"
#include "ui/layout_units.h"

namespace koriban::ui {

FileOpen::FileOpen(std::string& open_file_path, QWidget* parent)
    : QDialog(parent), open_file_path_(open_file_path) {
  setWindowTitle(QStringLiteral("File Open"));
  resize(ToPixels(5085, 4680, *this));

  // Must exist before the first call of Dir1(), File1() or Drive1(), which all go through it.
  browser_ = new FileBrowser(*this);
  cmd_file_open_ = new QPushButton(QStringLiteral("Open"), this);
  cmd_file_cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  setObjectName(QStringLiteral("FileOpen"));
  cmd_file_open_->setObjectName(QStringLiteral("CmdFileOpen"));
  cmd_file_cancel_->setObjectName(QStringLiteral("CmdFileCancel"));
  PlaceInUnits(*Dir1(), 120, 240, 2295, 3450);
  PlaceInUnits(*File1(), 2640, 240, 2295, 2970);
  PlaceInUnits(*Drive1(), 2640, 3360, 2295, 300);
  PlaceInUnits(*cmd_file_open_, 720, 3960, 1095, 495);
  PlaceInUnits(*cmd_file_cancel_, 3240, 3960, 1095, 495);

  MakeNoneDefault({cmd_file_open_, cmd_file_cancel_});
  SetTabChain({Dir1(), File1(), Drive1(), cmd_file_open_, cmd_file_cancel_});

  // Picking a file in the list already accepts the dialog; the Open button serves a selection that
  // is still there, and does nothing without one.
  connect(File1(), &FileList::FileClicked, this, &FileOpen::Choose);
  connect(cmd_file_open_, &QPushButton::clicked, this, [this] {
    const QString name = File1()->SelectedName();
    if (!name.isEmpty()) Choose(name);
  });
  connect(cmd_file_cancel_, &QPushButton::clicked, this, &FileOpen::reject);
  Dir1()->setFocus();
}

DirList* FileOpen::Dir1() const { return browser_->Dir1(); }
FileList* FileOpen::File1() const { return browser_->File1(); }
DriveList* FileOpen::Drive1() const { return browser_->Drive1(); }

void FileOpen::Choose(const QString& name) {
  open_file_path_ = ToLocalPath(JoinPath(Dir1()->Path(), name));
  accept();
}

void FileOpen::keyPressEvent(QKeyEvent* event) {
  if (IsDialogKey(*event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

FileOpenFlow::FileOpenFlow(script::ScriptLoader& loader, core::Operator& op,
                           core::WindowOps& window)
    : loader_(loader), op_(op), window_(window) {}

void FileOpenFlow::Click(QWidget* parent) {
  loader_.PrepareLoad(window_);
  {
    // The inner block destroys the dialog before the load begins.
    FileOpen dialog(open_file_path_, parent);
    if (shown_hook_) {
      // Queued before the modal loop starts, so it runs inside it.
      QTimer::singleShot(0, &dialog, [this, &dialog] { shown_hook_(dialog); });
    }
    dialog.exec();
  }
  // The result of exec() is not used: the string alone decides whether a load follows, and in the
  // dialog only Choose writes it.
  if (open_file_path_.empty()) return;
  try {
    // A throw here skips FinishLoad and ends in one of the reports below, so neither of these two
    // exceptions reaches Click's caller from the load.
    loader_.LoadScriptFile(open_file_path_, window_);
    script::ScriptLoader::FinishLoad(window_);
  } catch (const core::Fault& fault) {
    core::ShowErrorReport(op_, fault.what());
  } catch (const std::bad_alloc&) {
    core::ShowErrorReport(op_, core::kOutOfMemory);
  }
}

}  // namespace koriban::ui
