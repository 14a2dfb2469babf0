#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "script/script_loader.h"
#include "ui/dialog_support.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/file_open.h"
#include "ui/file_save.h"
#include "ui/layout_units.h"

namespace koriban::ui {
namespace {

using Message = core::RecordingOperator::Message;
// Paths compared as plain strings read well when a test fails.
std::string S(const QString& text) { return text.toStdString(); }

std::string Slurp(const QString& path) {
  std::ifstream in(ToLocalPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const QString& path, const std::string& bytes) {
  std::ofstream out(ToLocalPath(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The file list reads its folder in the background; these wait for its
// directoryLoaded, then for the names to settle in their sorted order.
::testing::AssertionResult ShowsFiles(FileList* list, const QStringList& names) {
  if (!QTest::qWaitFor([&] { return list->IsLoaded(); }, 10000)) {
    return ::testing::AssertionFailure() << "folder never loaded: " << list->Path().toStdString();
  }
  if (!QTest::qWaitFor([&] { return list->Names() == names; }, 10000)) {
    return ::testing::AssertionFailure()
           << "files: " << list->Names().join(QLatin1Char(',')).toStdString();
  }
  return ::testing::AssertionSuccess();
}

void ClickFile(FileList* list, const QString& name) {
  const int row = static_cast<int>(list->Names().indexOf(name));
  ASSERT_GE(row, 0) << name.toStdString();
  const QRect rect = list->visualRect(list->model()->index(row, 0, list->rootIndex()));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Where a click on a folder lands: scrolled into sight first, as the
// operator would, and near the start of the name, as deep folders are wider
// than the list.
::testing::AssertionResult FolderPoint(DirList* dirs, const QString& path, QPoint& where) {
  if (QTest::qWaitFor(
          [&] {
            const QModelIndex index = dirs->IndexOf(path);
            if (!index.isValid()) return false;
            dirs->scrollTo(index);
            const QRect rect = dirs->visualRect(index);
            where = QPoint(rect.left() + std::min(rect.width() / 2, 8), rect.center().y());
            return !rect.isEmpty() && dirs->viewport()->rect().contains(where);
          },
          10000)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not in sight: " << path.toStdString();
}

void ClickFolder(DirList* dirs, const QString& path) {
  QPoint where;
  ASSERT_TRUE(FolderPoint(dirs, path, where));
  QTest::mouseClick(dirs->viewport(), Qt::LeftButton, Qt::NoModifier, where);
}

void DoubleClickFolder(DirList* dirs, const QString& path) {
  QPoint where;
  ASSERT_TRUE(FolderPoint(dirs, path, where));
  // A double-click is a click and then the second press.
  QTest::mouseClick(dirs->viewport(), Qt::LeftButton, Qt::NoModifier, where);
  QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, Qt::NoModifier, where);
}

// A folder tree of its own, made the working directory for the test:
//   root/top.txt
//   root/work/{a.txt, b.txt, empty.txt}   (the working directory)
//   root/work/sub/c.txt
class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    root_ = QFileInfo(temp_.path()).canonicalFilePath();
    work_ = root_ + "/work";
    ASSERT_TRUE(QDir().mkpath(work_ + "/sub"));
    Write(root_ + "/top.txt", "77\n");
    Write(work_ + "/a.txt", "12\n34\n");
    Write(work_ + "/b.txt", "AB\n");
    Write(work_ + "/empty.txt", "");
    Write(work_ + "/sub/c.txt", "CD\n");
    old_cwd_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work_));
  }

  void TearDown() override {
    QDir::setCurrent(old_cwd_);
    // Dialogs that closed are deleted only when the loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir temp_;
  QString root_;
  QString work_;
  QString old_cwd_;
  core::MemoryWindow window_;
  core::RecordingOperator op_;
  script::ScriptLoader loader_;
};

// ---- File Open -------------------------------------------------------------

class FileOpenTest : public FileDialogsTest {
 protected:
  FileOpenTest() : flow_(loader_, op_, window_) {}

  // Runs the File Open flow, working the dialog with body while it is shown.
  void Run(const std::function<void(FileOpen&)>& body) {
    flow_.SetShownHook([&](FileOpen& dialog) {
      body(dialog);
      if (dialog.isVisible()) {
        ADD_FAILURE() << "the dialog was left open";
        dialog.reject();
      }
    });
    flow_.Click(nullptr);
  }

  void Choose(const QString& name) {
    Run([&](FileOpen& d) {
      ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
      ClickFile(d.File1(), name);
    });
  }

  // Output and line fields from an earlier run.
  void Dirty() {
    window_.AppendInput("FF");
    window_.AppendOutput("12");
    window_.SetStartLineText("5");
    window_.SetBreakLineText("7");
  }

  FileOpenFlow flow_;
};

TEST_F(FileOpenTest, OpensOnTheWorkingDirectoryAndAClickChoosesAndLoads) {
  Dirty();
  Run([&](FileOpen& d) {
    EXPECT_EQ(d.windowTitle(), "File Open");
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(S(d.Dir1()->Path()), S(work_));
    EXPECT_EQ(S(d.File1()->Path()), S(work_));
    EXPECT_EQ(S(d.Drive1()->Drive()), S(d.Drive1()->DriveOf(work_)));
    ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
    EXPECT_EQ(d.File1()->SelectedName(), "");
    // The lists were emptied before the dialog came up.
    EXPECT_EQ(window_.InputCount(), 0);
    EXPECT_EQ(window_.OutputCount(), 0);
    ClickFile(d.File1(), "a.txt");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(flow_.OpenFilePath(), ToLocalPath(work_ + "/a.txt"));
  EXPECT_EQ(window_.input(), (std::vector<std::string>{"12", "34"}));
  EXPECT_EQ(window_.output(), std::vector<std::string>{});
  EXPECT_EQ(window_.StartLineText(), "1");
  EXPECT_EQ(window_.BreakLineText(), "2");
  EXPECT_EQ(window_.InputSelected(), 0);
  EXPECT_EQ(op_.messages, std::vector<Message>{});
}

TEST_F(FileOpenTest, OpenWithNoFileDoesNothingAndAFirstCancelLoadsNothing) {
  Dirty();
  Run([&](FileOpen& d) {
    ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
    d.CmdFileOpen()->click();
    EXPECT_TRUE(d.isVisible());
    // Escape is no cancel key here.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    d.CmdFileCancel()->click();
  });
  EXPECT_EQ(flow_.OpenFilePath(), "");
  EXPECT_EQ(window_.InputCount(), 0);
  EXPECT_EQ(window_.OutputCount(), 0);
  EXPECT_EQ(window_.StartLineText(), "5");
  EXPECT_EQ(window_.BreakLineText(), "7");
  EXPECT_EQ(op_.messages, std::vector<Message>{});
}

TEST_F(FileOpenTest, CancelAfterAChoiceLoadsThatFileAgainAsItNowStands) {
  Choose("a.txt");
  Write(work_ + "/a.txt", "56\n");
  window_.AppendOutput("99");
  Run([](FileOpen& d) { d.close(); });  // the close box
  EXPECT_EQ(flow_.OpenFilePath(), ToLocalPath(work_ + "/a.txt"));
  EXPECT_EQ(window_.input(), std::vector<std::string>{"56"});
  EXPECT_EQ(window_.OutputCount(), 0);
  EXPECT_EQ(window_.BreakLineText(), "1");
}

TEST_F(FileOpenTest, AFolderOpenedByDoubleClickThenAFileChosenByKeyboard) {
  Run([&](FileOpen& d) {
    ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
    DoubleClickFolder(d.Dir1(), work_ + "/sub");
    EXPECT_EQ(S(d.Dir1()->Path()), S(work_ + "/sub"));
    EXPECT_EQ(S(d.File1()->Path()), S(work_ + "/sub"));
    ASSERT_TRUE(ShowsFiles(d.File1(), {"c.txt"}));
    EXPECT_TRUE(d.isVisible());
    // Moving the selection with the keyboard is a click too.
    QTest::keyClick(d.File1(), Qt::Key_Down);
  });
  EXPECT_EQ(flow_.OpenFilePath(), ToLocalPath(work_ + "/sub/c.txt"));
  EXPECT_EQ(window_.input(), std::vector<std::string>{"CD"});
}

// The focus comes into the file list by Tab: nothing is current there yet,
// so the first Down picks the first file.
TEST_F(FileOpenTest, TheFirstDownInTheFileListChoosesTheFirstFile) {
  Run([&](FileOpen& d) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
    EXPECT_FALSE(d.File1()->currentIndex().isValid());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.File1());
    EXPECT_FALSE(d.File1()->currentIndex().isValid());
    EXPECT_EQ(d.File1()->SelectedName(), "");
    QTest::keyClick(d.File1(), Qt::Key_Down);
  });
  EXPECT_EQ(flow_.OpenFilePath(), ToLocalPath(work_ + "/a.txt"));
}

TEST_F(FileOpenTest, AFailedLoadShowsTheErrorReport) {
  Choose("empty.txt");
  ASSERT_EQ(op_.messages.size(), 1u);
  EXPECT_EQ(op_.messages[0].title, core::kErrorReportTitle);
  EXPECT_EQ(op_.messages[0].icon, core::Icon::kError);
  EXPECT_EQ(window_.InputCount(), 0);

  // A file gone from the disk since it was chosen: reported the same way.
  op_.messages.clear();
  ASSERT_TRUE(QFile::remove(work_ + "/empty.txt"));
  Run([](FileOpen& d) { d.CmdFileCancel()->click(); });
  ASSERT_EQ(op_.messages.size(), 1u);
  EXPECT_EQ(op_.messages[0].title, core::kErrorReportTitle);
}

// ---- Both dialogs: paths, drives, focus -----------------------------------

TEST(FileDialogPaths, JoinWithOneSeparator) {
  EXPECT_EQ(JoinPath("/", "a.txt"), "/a.txt");
  EXPECT_EQ(JoinPath("/w", "a.txt"), "/w/a.txt");
  // A typed name is taken as typed, folder part and all.
  EXPECT_EQ(JoinPath("/w", "sub/a.txt"), "/w/sub/a.txt");
}

TEST(FileDialogDrives, TheRootComesFirstAndNoSystemInterfaces) {
  const QStringList drives = DriveList::MountedDrives();
  ASSERT_FALSE(drives.isEmpty());
  EXPECT_EQ(drives.front(), "/");
  EXPECT_EQ(drives.count("/"), 1);
  for (const QString& drive : drives) {
    EXPECT_TRUE(QFileInfo(drive).isDir()) << drive.toStdString();
    for (const char* system : {"/proc", "/sys", "/dev"}) {
      EXPECT_FALSE(drive == system || drive.startsWith(QString(system) + "/"))
          << drive.toStdString();
    }
  }
}

class FileSaveTest : public FileDialogsTest {
 protected:
  FileSaveTest() : button_(op_, window_) {}

  FileSave& Open() {
    button_.Click(&main_);
    FileSave* dialog = button_.dialog();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }

  // Closed and deleted.
  bool Gone() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return button_.dialog() == nullptr;
  }

  QWidget main_;
  FileSaveButton button_;
};

TEST_F(FileSaveTest, ADriveThatCannotBeEnteredPutsTheDriveListBack) {
  FileSave& d = Open();
  ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
  // Stand-in drives: the tree's root folder, and one that is not there, as
  // an empty card reader would be.
  d.Drive1()->SetDrives({"/", root_, root_ + "/gone"});
  d.Drive1()->ShowDriveOf(d.Dir1()->Root());

  ASSERT_EQ(S(d.Drive1()->Drive()), "/");

  // Down from "/" to root_: the lists follow the drive.
  QTest::keyClick(d.Drive1(), Qt::Key_Down);
  EXPECT_EQ(S(d.Dir1()->Path()), S(root_));
  EXPECT_EQ(S(d.Dir1()->Root()), S(root_));
  EXPECT_EQ(S(d.Drive1()->Drive()), S(root_));
  EXPECT_TRUE(ShowsFiles(d.File1(), {"top.txt"}));

  // Picking the drive already shown is no change: the folder stays.
  ASSERT_TRUE(d.Dir1()->Open(root_, work_));
  emit d.Drive1()->activated(d.Drive1()->currentIndex());
  EXPECT_EQ(S(d.Dir1()->Path()), S(work_));
  ASSERT_TRUE(d.Dir1()->Open(root_, root_));

  // Down to the missing drive: everything stays, the drive list comes back.
  QTest::keyClick(d.Drive1(), Qt::Key_Down);
  EXPECT_EQ(S(d.Dir1()->Path()), S(root_));
  EXPECT_EQ(S(d.Drive1()->Drive()), S(root_));
  EXPECT_EQ(S(d.File1()->Path()), S(root_));
  EXPECT_TRUE(ShowsFiles(d.File1(), {"top.txt"}));
  EXPECT_EQ(op_.messages, std::vector<Message>{});
  d.close();
}

TEST_F(FileSaveTest, OpensModelessAtItsPlaceAndASecondPressRaisesTheSameDialog) {
  main_.show();
  FileSave& d = Open();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.isModal());
  EXPECT_EQ(d.windowTitle(), "File Save");
  const QPoint origin = main_.screen()->geometry().topLeft();
  EXPECT_EQ(d.pos(), origin + ToPixels(UnitRect{2205, 1695, 0, 0}, d).topLeft());
  EXPECT_EQ(S(d.Dir1()->Path()), S(work_));
  EXPECT_EQ(d.FileSaveBox()->text(), "");
  ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
  EXPECT_EQ(d.File1()->SelectedName(), "");

  button_.Click(&main_);
  EXPECT_EQ(button_.dialog(), &d);
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<FileSave*>(widget) != nullptr && widget->isVisible()) ++shown;
  }
  EXPECT_EQ(shown, 1);

  // Closing the main window takes the dialog with it.
  main_.close();
  EXPECT_TRUE(Gone());
}

TEST_F(FileSaveTest, FocusStartsInTheDirectoryListAndTabsInOrder) {
  FileSave& d = Open();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  EXPECT_EQ(QApplication::focusWidget(), d.Dir1());
  const std::vector<QWidget*> order = {d.File1(),       d.Drive1(),        d.FileSaveBox(),
                                       d.CmdFileSave(), d.CmdFileCancel(), d.Dir1()};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  d.close();
}

TEST_F(FileOpenTest, FocusStartsInTheDirectoryListAndTabsInOrder) {
  Run([](FileOpen& d) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), d.Dir1());
    const std::vector<QWidget*> order = {d.File1(), d.Drive1(), d.CmdFileOpen(), d.CmdFileCancel(),
                                         d.Dir1()};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    d.reject();
  });
}

// ---- File Save -------------------------------------------------------------

struct SaveCase {
  const char* name;
  std::vector<std::string> output;
  QString typed;    // typed into the file-name box, or
  QString clicked;  // picked in the file list
  QString target;   // relative to the working directory
  std::string bytes;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

const std::vector<SaveCase> kSaveCases = {
    {"example bytes",
     {"12", "AB", "00"},
     "out.txt",
     "",
     "out.txt",
     "\x31\x32\x0D\x0A\x41\x42\x0D\x0A\x30\x30\x0D\x0A"},
    {"empty list gives an empty file", {}, "none.txt", "", "none.txt", ""},
    {"a picked file is replaced", {"7F"}, "", "b.txt", "b.txt", "7F\r\n"},
    {"a typed folder part is taken as typed", {"01"}, "sub/c.txt", "", "sub/c.txt", "01\r\n"},
};

class FileSaveCaseTest : public FileSaveTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FileSaveCaseTest, SavesTheReceivedDataAndCloses) {
  const SaveCase& c = GetParam();
  FileSave& d = Open();
  ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
  if (!c.clicked.isEmpty()) {
    ClickFile(d.File1(), c.clicked);
    EXPECT_EQ(d.FileSaveBox()->text(), c.clicked);
  } else {
    QTest::keyClicks(d.FileSaveBox(), c.typed);
  }
  // LstOutput is read when Save is pressed, not when the dialog opened.
  for (const auto& item : c.output) window_.AppendOutput(item);
  d.CmdFileSave()->click();

  EXPECT_EQ(Slurp(work_ + "/" + c.target), c.bytes);
  EXPECT_EQ(op_.messages,
            (std::vector<Message>{{std::string(kFileSaved), std::string(core::kAppTitle),
                                   core::Icon::kInformation}}));
  EXPECT_TRUE(Gone());
}

INSTANTIATE_TEST_SUITE_P(FileSave, FileSaveCaseTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

TEST_F(FileSaveTest, TheFirstDownInTheFileListPicksTheFirstFile) {
  FileSave& d = Open();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
  EXPECT_FALSE(d.File1()->currentIndex().isValid());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), d.File1());
  EXPECT_FALSE(d.File1()->currentIndex().isValid());
  QTest::keyClick(d.File1(), Qt::Key_Down);
  EXPECT_EQ(S(d.FileSaveBox()->text()), "a.txt");
  QTest::keyClick(d.File1(), Qt::Key_Down);
  EXPECT_EQ(S(d.FileSaveBox()->text()), "b.txt");

  // Another folder starts again with nothing current.
  ASSERT_TRUE(d.Dir1()->Open(d.Dir1()->Root(), work_ + "/sub"));
  ASSERT_TRUE(ShowsFiles(d.File1(), {"c.txt"}));
  EXPECT_FALSE(d.File1()->currentIndex().isValid());
  EXPECT_EQ(S(d.File1()->SelectedName()), "");
  d.close();
}

// A single click moves the highlight; the folder the file list shows, which
// Save writes into, stays marked until a double-click opens another.
TEST_F(FileSaveTest, TheOpenFolderStaysMarkedApartFromTheHighlight) {
  FileSave& d = Open();
  DirList* dirs = d.Dir1();
  ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
  const QString sub = work_ + "/sub";
  ClickFolder(dirs, sub);
  EXPECT_EQ(dirs->currentIndex(), dirs->IndexOf(sub));
  EXPECT_TRUE(dirs->IsMarkedOpen(dirs->IndexOf(work_)));
  EXPECT_FALSE(dirs->IsMarkedOpen(dirs->IndexOf(sub)));
  EXPECT_EQ(S(dirs->Path()), S(work_));
  EXPECT_EQ(S(d.File1()->Path()), S(work_));
  QTest::keyClicks(d.FileSaveBox(), "out.txt");
  d.CmdFileSave()->click();
  EXPECT_TRUE(QFileInfo::exists(work_ + "/out.txt"));
  EXPECT_TRUE(Gone());

  FileSave& again = Open();
  dirs = again.Dir1();
  DoubleClickFolder(dirs, sub);
  EXPECT_EQ(S(dirs->Path()), S(sub));
  EXPECT_TRUE(dirs->IsMarkedOpen(dirs->IndexOf(sub)));
  EXPECT_FALSE(dirs->IsMarkedOpen(dirs->IndexOf(work_)));
  again.close();
}

TEST_F(FileSaveTest, AClickOnTheFileAlreadyPickedCopiesItsNameAgain) {
  FileSave& d = Open();
  ASSERT_TRUE(ShowsFiles(d.File1(), {"a.txt", "b.txt", "empty.txt"}));
  ClickFile(d.File1(), "a.txt");
  d.FileSaveBox()->setText("other.txt");
  ClickFile(d.File1(), "a.txt");
  EXPECT_EQ(d.FileSaveBox()->text(), "a.txt");
  d.close();
}

TEST_F(FileSaveTest, AnEmptyNameIsRefusedAndTheDialogStays) {
  window_.AppendOutput("12");
  FileSave& d = Open();
  d.CmdFileSave()->click();
  EXPECT_EQ(op_.messages,
            (std::vector<Message>{
                {std::string(kBadFileName), std::string(core::kAppTitle), core::Icon::kError}}));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(QDir(work_).entryList(QDir::Files), (QStringList{"a.txt", "b.txt", "empty.txt"}));
  d.close();
}

TEST_F(FileSaveTest, CancelWritesNothingAndCloses) {
  window_.AppendOutput("12");
  FileSave& d = Open();
  QTest::keyClicks(d.FileSaveBox(), "out.txt");
  d.CmdFileCancel()->click();
  EXPECT_TRUE(Gone());
  EXPECT_FALSE(QFileInfo::exists(work_ + "/out.txt"));
  EXPECT_EQ(op_.messages, std::vector<Message>{});
}

// Root ignores permissions, so the targets fail in ways that do not depend
// on them: a folder that is not there, a folder in the file's place, a
// device that is always full.
struct FailCase {
  const char* name;
  QString dir;  // the directory list's path; empty for the working directory
  QString typed;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FileSaveFailTest : public FileSaveTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FileSaveFailTest, AnUnwritableTargetIsReportedAndNothingIsLost) {
  const FailCase& c = GetParam();
  if (!c.dir.isEmpty() && !QFileInfo(c.dir).isDir()) GTEST_SKIP() << "no " << c.dir.toStdString();
  window_.AppendOutput("12");
  FileSave& d = Open();
  if (!c.dir.isEmpty()) {
    ASSERT_TRUE(d.Dir1()->Open("/", c.dir));
  }
  QTest::keyClicks(d.FileSaveBox(), c.typed);
  d.CmdFileSave()->click();

  ASSERT_EQ(op_.messages.size(), 1u);
  EXPECT_EQ(op_.messages[0].title, core::kErrorReportTitle);
  EXPECT_EQ(op_.messages[0].icon, core::Icon::kError);
  EXPECT_TRUE(d.isVisible());
  // The tree is as it was: the folder in the way still holds its file.
  EXPECT_EQ(Slurp(work_ + "/sub/c.txt"), "CD\n");
  EXPECT_FALSE(QFileInfo::exists(work_ + "/missing"));
  EXPECT_EQ(QDir(work_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{"a.txt", "b.txt", "empty.txt", "sub"}));
  d.close();
}

INSTANTIATE_TEST_SUITE_P(FileSave, FileSaveFailTest,
                         ::testing::Values(FailCase{"MissingFolder", "", "missing/out.txt"},
                                           FailCase{"FolderInTheWay", "", "sub"},
                                           FailCase{"FullDevice", "/dev", "full"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace koriban::ui
