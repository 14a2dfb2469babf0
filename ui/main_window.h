#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/direct_commands.h"
#include "core/operator.h"
#include "core/window_ops.h"
#include "link/chip_link.h"
#include "port/port.h"
#include "script/command_table.h"
#include "script/script_loader.h"
#include "script/script_runner.h"
#include "script/user_buttons.h"
#include "ui/file_open.h"
#include "ui/file_save.h"

class QAction;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;

namespace koriban::ui {

class MainWindowListModel;
class MenuBarLabel;
class RunInputFilter;
class WrappingButton;

// The main window "Main": the operator's one working surface. It owns the
// objects behind its controls and hands every event to the one that owns the
// action; what it does itself is the line previews, Set Start Point, Set Break
// Point, the two Clear buttons and opening the line editor. To the rest of the
// program it is the window's operations on its real lists and fields.
class MainWindow : public QMainWindow, public core::WindowOps {
  Q_OBJECT

 public:
  // port_label names the port in use for the menu bar's corner, as in
  // "simulated chip" or "/dev/parport0". Start-up runs here: the command
  // table's captions, both line fields "0", the protocol in "command". A fault
  // of the table is told to op once the window is first on screen.
  MainWindow(port::Port& port, core::Operator& op, const QString& port_label, QWidget* parent = nullptr);
  ~MainWindow() override;

  // core::WindowOps.
  void ClearInput() override;
  void AppendInput(std::string_view text) override;
  void AppendInputItems(std::span<const std::string> items) override;
  int InputCount() const override;
  std::span<const std::string> InputItems() const override;
  bool ReplaceInput(int index, std::string_view text) override;
  int InputSelected() const override;
  void SelectInput(int index) override;
  void ClearOutput() override;
  void AppendOutput(std::string_view text) override;
  int OutputCount() const override;
  std::string OutputItem(int index) const override;
  std::string StartLineText() const override;
  void SetStartLineText(std::string_view text) override;
  std::string BreakLineText() const override;
  void SetBreakLineText(std::string_view text) override;
  void SetRunButtonEnabled(core::RunButton button, bool enabled) override;
  void SetUserCaption(std::int16_t index, std::string_view caption) override;

  // The controls, by their names; the arrays give nullptr for an index that
  // names no element.
  QListView* LstInput() const { return lst_input_; }
  QListView* LstOutput() const { return lst_output_; }
  QLineEdit* TxtStartLine() const { return txt_start_line_; }
  QLineEdit* TxtStartData() const { return txt_start_data_; }
  QLineEdit* TxtBreakLine() const { return txt_break_line_; }
  QLineEdit* TxtBreakData() const { return txt_break_data_; }
  QPushButton* CmdExecute() const { return cmd_execute_; }
  QPushButton* CmdFileOpen() const { return cmd_file_open_; }
  QPushButton* CmdFileSave() const { return cmd_file_save_; }
  QPushButton* CmdInputClear() const { return cmd_input_clear_; }
  QPushButton* CmdOutputClear() const { return cmd_output_clear_; }
  QPushButton* CmdSetStart() const { return cmd_set_start_; }
  QPushButton* CmdSetBreak() const { return cmd_set_break_; }
  WrappingButton* CmdReset() const { return cmd_reset_; }
  WrappingButton* CmdSet(std::int16_t index) const;
  WrappingButton* CmdSend(std::int16_t index) const;
  QAction* Set_Volume(std::int16_t index) const;
  QAction* Set_CueRew(std::int16_t index) const;
  QAction* Set_Rply(std::int16_t index) const;
  QMenu* VolumeMenu() const { return volume_menu_; }
  QMenu* CueRewMenu() const { return cue_rew_menu_; }
  QMenu* RplyMenu() const { return rply_menu_; }
  QPushButton* RunButtonWidget(core::RunButton button) const;
  MenuBarLabel* PortLabel() const { return port_label_; }

  // The objects behind the controls.
  script::ScriptLoader& loader() { return loader_; }
  script::CommandTable& command_table() { return command_table_; }
  script::UserButtons& user_buttons() { return user_buttons_; }
  link::ChipLink& chip_link() { return chip_link_; }
  script::ScriptRunner& runner() { return runner_; }
  commands::DirectCommands& direct_commands() { return direct_commands_; }
  FileOpenFlow& file_open() { return file_open_; }
  FileSaveButton& file_save() { return file_save_; }
  RunInputFilter& run_input() { return *run_input_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus(const QString& port_label);
  void SetTabOrder();
  void StartUp();

  // The preview rule of a line field and its data field.
  void RunPreview(QLineEdit* line, QLineEdit* data);
  void SetLineField(QLineEdit* line, QLineEdit* data, std::string_view text);

  void CmdSetStartClick();
  void CmdSetBreakClick();
  void CmdInputClearClick();
  void CmdOutputClearClick();
  void LstInputDoubleClick();
  bool eventFilter(QObject* watched, QEvent* event) override;

  script::ScriptLoader loader_;
  script::CommandTable command_table_;
  script::UserButtons user_buttons_;
  link::ChipLink chip_link_;
  script::ScriptRunner runner_;
  commands::DirectCommands direct_commands_;
  FileOpenFlow file_open_;
  FileSaveButton file_save_;

  // The handlers that hold the thread on the port run through it.
  RunInputFilter* run_input_ = nullptr;
  MainWindowListModel* input_model_ = nullptr;
  MainWindowListModel* output_model_ = nullptr;
  QListView* lst_input_ = nullptr;
  QListView* lst_output_ = nullptr;
  QLineEdit* txt_start_line_ = nullptr;
  QLineEdit* txt_start_data_ = nullptr;
  QLineEdit* txt_break_line_ = nullptr;
  QLineEdit* txt_break_data_ = nullptr;
  QPushButton* cmd_execute_ = nullptr;
  QPushButton* cmd_file_open_ = nullptr;
  QPushButton* cmd_file_save_ = nullptr;
  QPushButton* cmd_input_clear_ = nullptr;
  QPushButton* cmd_output_clear_ = nullptr;
  QPushButton* cmd_set_start_ = nullptr;
  QPushButton* cmd_set_break_ = nullptr;
  WrappingButton* cmd_reset_ = nullptr;
  // CmdSet by table entry (0 to 17); CmdSend by index.
  std::array<WrappingButton*, script::kCommandEntries> cmd_set_{};
  std::array<WrappingButton*, 5> cmd_send_{};
  // By item index; the Cue/Rew gaps 6 and 7 and Rply's 0 stay null.
  std::array<QAction*, 8> set_volume_{};
  std::array<QAction*, 14> set_cue_rew_{};
  std::array<QAction*, 19> set_rply_{};
  QMenu* volume_menu_ = nullptr;
  QMenu* cue_rew_menu_ = nullptr;
  QMenu* rply_menu_ = nullptr;
  MenuBarLabel* port_label_ = nullptr;
  bool shown_ = false;
};

}  // namespace koriban::ui
