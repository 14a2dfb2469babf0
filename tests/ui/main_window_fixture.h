#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/recording_operator.h"
#include "support/recording_port.h"
#include "ui/main_window.h"

namespace koriban::ui {

// Every window test runs in a folder of its own, made the current directory,
// as "KORIBAN10.ini" is looked for there; the folder starts with an empty
// table so that the start-up finds nothing to report.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    old_cwd_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "koriban10-ui-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    WriteFile("KORIBAN10.ini", "");
  }

  ~MainWindowTest() override {
    window_.reset();
    std::filesystem::current_path(old_cwd_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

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

  koriban::testing::RecordingPort port_;
  core::RecordingOperator op_;
  std::filesystem::path old_cwd_;
  std::filesystem::path dir_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace koriban::ui
