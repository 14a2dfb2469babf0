#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/recording_operator.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace koriban::ui {

// Every window test runs in a folder of its own, made the current directory,
// as "KORIBAN10.ini" is looked for there; the folder starts with an empty
// table so that the start-up finds nothing to report.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { WriteFile("KORIBAN10.ini", ""); }

  void WriteFile(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }

  MainWindow& Window() {
    if (!window_) window_ = std::make_unique<MainWindow>(port_, op_, QStringLiteral("simulated chip"));
    return *window_;
  }

  // Shown and active, as keys reach only the active window.
  MainWindow& ShownWindow() {
    MainWindow& window = Window();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    return window;
  }

  void LoadLines(const std::vector<std::string>& lines) {
    Window().ClearInput();
    Window().AppendInputItems(lines);
  }

  std::vector<std::string> InputItems() {
    std::vector<std::string> items;
    for (int i = 0; i < Window().InputCount(); ++i) items.push_back(Window().InputItem(i));
    return items;
  }

  koriban::testing::TempFolder folder_;
  koriban::testing::InFolder in_folder_{folder_.path()};
  koriban::testing::RecordingPort port_;
  core::RecordingOperator op_;
  std::unique_ptr<MainWindow> window_;  // last: it goes before what it uses
};

}  // namespace koriban::ui
