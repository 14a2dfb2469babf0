/*
 * Builds the main window in code and acts as the view for the parts it owns: it hands itself to
 * the script runner, the chip link, the user buttons and the file dialogs. A click goes from a
 * widget through a connected lambda to one of those parts, which can come back through the methods
 * that fill the lists, set the line fields and captions and enable buttons. Two list models hold
 * the script and the received data, and a change to a line number refreshes the data field beside
 * it. The controls must exist before the tab order is set and before StartUp writes to them.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "commands/command_tables.h"
#include "core/fault.h"
#include "core/preview_rule.h"
#include "ui/change_data.h"
#include "ui/layout_frame.h"
#include "ui/layout_units.h"
#include "ui/main_window_list_model.h"
#include "ui/menu_bar_label.h"
#include "ui/run_input_filter.h"
#include "ui/wrapping_button.h"

namespace koriban::ui {

namespace {

// The client area, in layout units; the menu bar sits above it.
constexpr int kClientWidth = 5685;
constexpr int kClientHeight = 6810;

constexpr double kWindowFontSize = 8.25;
constexpr double kUserButtonFontSize = 6.75;

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// The lefts of the six buttons in each user frame.
constexpr std::array<int, 6> kUserButtonLefts = {120, 720, 1320, 1920, 2520, 3120};

// Rich text, so the choices line up in a table whatever the font.
constexpr char kPortToolTip[] =
    "<p>The parallel port that the chip is driven through. Choose it when starting the program:</p>"
    "<p style=\"white-space:pre\"><code>  koriban10 --port PORT</code></p>"
    "<table>"
    "<tr><td><code>auto</code></td><td>ppdev when /dev/parport0 exists, else sim (the default)</td></tr>"
    "<tr><td><code>ppdev[:DEVICE]</code></td><td>Linux's parallel-port driver, /dev/parport0 unless "
    "given</td></tr>"
    "<tr><td><code>direct[:BASE]</code></td><td>x86 port I/O at BASE, 0x378 unless given "
    "(root or CAP_SYS_RAWIO)</td></tr>"
    "<tr><td><code>sim</code></td><td>the simulated chip, no hardware</td></tr>"
    "</table>";

// A string_view need not end in a null character, so the length is passed along with the pointer.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A frame draws its caption in WindowText. Its children inherit the role,
// which buttons do not draw with; the labels sit in FraControl's inner
// frames, which take the system's colour back.
void SetCaptionColour(QWidget* frame, const QColor& colour) {
  QPalette palette = frame->palette();
  palette.setColor(QPalette::WindowText, colour);
  frame->setPalette(palette);
}

// The rectangle is relative to the widget's parent, since setGeometry works in the parent's
// coordinates; the widget's own resolution does the scaling.
void Place(QWidget* widget, const UnitRect& rect) { widget->setGeometry(ToPixels(rect, *widget)); }

LayoutFrame* MakeFrame(QWidget* parent, const char* name, const char* caption, const UnitRect& rect) {
  auto* frame = new LayoutFrame(QString::fromLatin1(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  Place(frame, rect);
  return frame;
}

// The caller names the button class, which must derive from QPushButton's interface and take a
// caption and a parent. The parent owns the button, so nobody deletes the returned pointer.
template <typename Button>
Button* MakeButton(QWidget* parent, const QString& name, const QString& caption, const UnitRect& rect) {
  auto* button = new Button(caption, parent);
  button->setObjectName(name);
  // No button is the window's default: Enter in a field presses nothing.
  button->setAutoDefault(false);
  button->setDefault(false);
  Place(button, rect);
  return button;
}

QPushButton* MakePushButton(QWidget* parent, const char* name, const char* caption, const UnitRect& rect) {
  return MakeButton<QPushButton>(parent, QString::fromLatin1(name), QString::fromLatin1(caption), rect);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, const UnitRect& rect) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, rect);
  return label;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const UnitRect& rect) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  // QLineEdit stops at 32,767 characters unless told otherwise, and setText would cut a longer
  // text short without a word.
  field->setMaxLength(std::numeric_limits<int>::max());
  Place(field, rect);
  return field;
}

QListView* MakeList(QWidget* parent, const char* name, MainWindowListModel* model, const UnitRect& rect) {
  auto* list = new QListView(parent);
  list->setObjectName(QString::fromLatin1(name));
  // The view does not take ownership of the model; BuildControls makes the window the parent of
  // both models.
  list->setModel(model);
  // Every row is one line of the same font: the view need not measure
  // 32,767 rows to lay them out.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Place(list, rect);
  return list;
}

template <std::size_t N>
QAction* ActionAt(const std::array<QAction*, N>& actions, std::int16_t index) {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one. An index outside the array gives null, which callers must expect.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return nullptr;
  return actions[static_cast<std::size_t>(index)];
}

}  // namespace

MainWindow::MainWindow(port::Port& port, core::Operator& op, const QString& port_label, QWidget* parent)
    : QMainWindow(parent),
      command_table_(loader_),
      user_buttons_(command_table_, loader_, op, *this),
      chip_link_(port, op, *this),
      runner_(chip_link_, op, *this),
      direct_commands_(chip_link_, op),
      file_open_(loader_, op, *this),
      file_save_(op, *this) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QString::fromLatin1(core::kAppTitle.data(), static_cast<qsizetype>(core::kAppTitle.size())));
  // The handlers connected in BuildControls and BuildMenus read run_input_ when they fire, so it
  // is set before any control exists.
  run_input_ = new RunInputFilter(*this);
  BuildControls();
  BuildMenus(port_label);
  SetTabOrder();
  // This follows BuildMenus because the bar's height hint depends on what the bar holds. At 96 dpi
  // the client area is 379 by 454 pixels (5685 / 15 and 6810 / 15), and the bar's height is added
  // so that it takes nothing from the client.
  const QSize client = ToPixels(kClientWidth, kClientHeight, *this);
  resize(client.width(), client.height() + menuBar()->sizeHint().height());
  txt_start_line_->setFocus(Qt::OtherFocusReason);
  StartUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  // The window font, on the client area only: the menu bar keeps the
  // desktop's menu font.
  client->setFont(LayoutFont(QStringLiteral("MS Sans Serif"), kWindowFontSize));
  setCentralWidget(client);

  // Taken from the application, not from a frame: frames inside FraControl would otherwise inherit
  // the caption colour set on it just below.
  const QPalette system = QApplication::palette();

  // These frames are placed from the client area's corner. The Delay frame ends at 4080 + 855 =
  // 4935 while the Repeat frame starts at 4920, so neighbours overlap by 15 units, one pixel at 96
  // dpi. Moving one means moving the frames below it too.
  auto* fra_control = MakeFrame(client, "FraControl", "Control", {120, 120, 5415, 3735});
  SetCaptionColour(fra_control, kBlack);
  auto* fra_delay = MakeFrame(client, "FraDelayMode", "Delay Mode", {120, 4080, 3735, 855});
  auto* fra_repeat = MakeFrame(client, "FraRepeatMode", "Repeat Mode", {120, 4920, 3735, 855});
  auto* fra_normal = MakeFrame(client, "FraNormalMode", "Normal Mode", {120, 5760, 3735, 855});
  for (auto* frame : {fra_delay, fra_repeat, fra_normal}) SetCaptionColour(frame, kBlue);
  auto* fra_stop_pause = MakeFrame(client, "FraStopPause", "Stop/Pause", {4200, 4080, 1335, 855});
  auto* fra_pdwn = MakeFrame(client, "FraPdwn", "Power Down", {4200, 4920, 1335, 855});
  auto* fra_status_reset = MakeFrame(client, "FraStatusReset", "Status/Reset", {4200, 5760, 1335, 855});
  for (auto* frame : {fra_stop_pause, fra_pdwn, fra_status_reset}) SetCaptionColour(frame, kRed);

  // Children of FraControl, so their positions count from its corner: FraReceivedData at 3840
  // stands 3960 units from the client's left edge.
  auto* fra_send_data = MakeFrame(fra_control, "FraSendData", "Send Data", {240, 240, 1335, 3015});
  auto* fra_starting_line =
      MakeFrame(fra_control, "FraStartingLine", "Starting Line", {1800, 240, 1815, 1215});
  auto* fra_break_point = MakeFrame(fra_control, "FraBreakPoint", "Break Point", {1800, 1560, 1815, 1215});
  auto* fra_received_data =
      MakeFrame(fra_control, "FraReceivedData", "Received Data", {3840, 240, 1335, 3015});
  for (auto* frame : {fra_send_data, fra_starting_line, fra_break_point, fra_received_data})
    SetCaptionColour(frame, system.color(QPalette::WindowText));

  cmd_execute_ = MakePushButton(fra_control, "CmdExecute", "Execute", {2040, 2880, 1335, 255});
  cmd_file_open_ = MakePushButton(fra_control, "CmdFileOpen", "File Open", {240, 3360, 1335, 255});
  cmd_file_save_ = MakePushButton(fra_control, "CmdFileSave", "File Save", {3840, 3360, 1335, 255});

  // The models belong to the window, and the rest of the class reads and writes the lists through
  // them; the views serve for selection, scrolling and focus.
  input_model_ = new MainWindowListModel(this);
  output_model_ = new MainWindowListModel(this);
  lst_input_ = MakeList(fra_send_data, "LstInput", input_model_, {240, 360, 855, 2205});
  cmd_input_clear_ = MakePushButton(fra_send_data, "CmdInputClear", "Clear", {240, 2640, 855, 255});
  lst_output_ = MakeList(fra_received_data, "LstOutput", output_model_, {240, 360, 855, 2205});
  cmd_output_clear_ = MakePushButton(fra_received_data, "CmdOutputClear", "Clear", {240, 2640, 855, 255});

  MakeLabel(fra_starting_line, "Label1", "Line:", {240, 240, 615, 255});
  MakeLabel(fra_starting_line, "Label2", "Data:", {960, 240, 615, 255});
  txt_start_line_ = MakeField(fra_starting_line, "TxtStartLine", {240, 480, 615, 270});
  txt_start_data_ = MakeField(fra_starting_line, "TxtStartData", {960, 480, 615, 270});
  cmd_set_start_ = MakePushButton(fra_starting_line, "CmdSetStart", "Set Start Point", {240, 840, 1335, 255});

  MakeLabel(fra_break_point, "Label3", "Line:", {240, 240, 615, 255});
  MakeLabel(fra_break_point, "Label4", "Data:", {960, 240, 615, 255});
  txt_break_line_ = MakeField(fra_break_point, "TxtBreakLine", {240, 480, 615, 270});
  txt_break_data_ = MakeField(fra_break_point, "TxtBreakData", {960, 480, 615, 270});
  cmd_set_break_ = MakePushButton(fra_break_point, "CmdSetBreak", "Set Break Point", {240, 840, 1335, 255});

  // Indexed by the button's own index: 0 and 1 go to Stop/Pause, 2 and 3 to Power Down, 4 to
  // Status/Reset. An index in kDirectButtons beyond 4 would read past this array, so a new button
  // needs a frame here.
  const std::array<LayoutFrame*, 5> send_frames = {fra_stop_pause, fra_stop_pause, fra_pdwn, fra_pdwn,
                                                   fra_status_reset};
  for (const auto& button : commands::kDirectButtons) {
    const auto i = static_cast<std::size_t>(button.index);
    // Even indexes take the left place and odd ones the right. Index 4 is on the left, which
    // leaves the place at 720 in Status/Reset for CmdReset.
    const int left = i % 2 == 0 ? 120 : 720;
    cmd_send_[i] = MakeButton<WrappingButton>(send_frames[i], QStringLiteral("CmdSend(%1)").arg(button.index),
                                              FromUtf8(button.caption), {left, 240, 495, 495});
    // The index is copied into the closure, because the loop's variable is gone by the time the
    // button is clicked.
    connect(cmd_send_[i], &QPushButton::clicked, this,
            [this, index = button.index] {
              run_input_->Hold([&] { direct_commands_.CmdSendClick(index); });
            });
  }
  cmd_reset_ = MakeButton<WrappingButton>(fra_status_reset, QStringLiteral("CmdReset"),
                                          QStringLiteral("Res    et"), {720, 240, 495, 495});

  const QFont user_font = LayoutFont(QStringLiteral("Small Fonts"), kUserButtonFontSize);
  const std::array<LayoutFrame*, 3> user_frames = {fra_delay, fra_repeat, fra_normal};
  for (int entry = 0; entry < script::kCommandEntries; ++entry) {
    // Two numberings meet here: the entry decides the place on screen and the slot in cmd_set_,
    // while the index names the button and is what its handler receives. CmdSet() turns an index
    // back into an entry.
    const std::int16_t index = script::CommandTable::ButtonForEntry(entry);
    // Six entries fill a frame: entry 8 gives 8 / 6 = 1, the Repeat frame, and 8 % 6 = 2, the
    // third button, at 1320. With three frames there is room for entries 0 to 17.
    auto* button = MakeButton<WrappingButton>(
        user_frames[static_cast<std::size_t>(entry / 6)], QStringLiteral("CmdSet(%1)").arg(index),
        QString::fromStdString(script::CommandTable::DefaultCaption(entry)),
        {kUserButtonLefts[static_cast<std::size_t>(entry % 6)], 240, 495, 495});
    // Set on the button itself, since it would otherwise inherit the client area's larger font.
    button->setFont(user_font);
    cmd_set_[static_cast<std::size_t>(entry)] = button;
    connect(button, &QPushButton::clicked, this,
            [this, index] { run_input_->Hold([&] { user_buttons_.CmdSetClick(index); }); });
  }

  // textChanged fires for typing and for setText alike, so typing refreshes the preview at each
  // change; SetLineField blocks the signal and runs the preview itself.
  connect(txt_start_line_, &QLineEdit::textChanged, this,
          [this] { RunPreview(txt_start_line_, txt_start_data_); });
  connect(txt_break_line_, &QLineEdit::textChanged, this,
          [this] { RunPreview(txt_break_line_, txt_break_data_); });
  connect(cmd_set_start_, &QPushButton::clicked, this, &MainWindow::CmdSetStartClick);
  connect(cmd_set_break_, &QPushButton::clicked, this, &MainWindow::CmdSetBreakClick);
  connect(cmd_input_clear_, &QPushButton::clicked, this, &MainWindow::CmdInputClearClick);
  connect(cmd_output_clear_, &QPushButton::clicked, this, &MainWindow::CmdOutputClearClick);
  connect(cmd_execute_, &QPushButton::clicked, this,
          [this] { run_input_->Hold([this] { runner_.RunScript(); }); });
  connect(cmd_file_open_, &QPushButton::clicked, this, [this] { file_open_.Click(this); });
  connect(cmd_file_save_, &QPushButton::clicked, this, [this] { file_save_.Click(this); });
  connect(cmd_reset_, &QPushButton::clicked, this,
          [this] { run_input_->Hold([this] { chip_link_.ResetChip(); }); });
  // The view gives this signal for a double-click on an item. One on the empty space below the
  // items comes through eventFilter instead, so a double-click opens one editor, not two.
  connect(lst_input_, &QAbstractItemView::doubleClicked, this, &MainWindow::LstInputDoubleClick);
  // An item view gets its mouse events on its viewport, so a filter on the list itself would miss
  // the clicks.
  lst_input_->viewport()->installEventFilter(this);
  lst_output_->viewport()->installEventFilter(this);
}

void MainWindow::BuildMenus(const QString& port_label) {
  // One menu of the bar: its items in table order, each firing the array's
  // handler with its index, from the menu or from its shortcut key.
  auto add_menu = [this](std::string_view title, const QString& name, const auto& items, auto& actions,
                         void (commands::DirectCommands::*handler)(std::int16_t)) {
    QMenu* menu = menuBar()->addMenu(FromUtf8(title));
    menu->setObjectName(name);
    for (const commands::MenuItem& item : items) {
      QAction* action = menu->addAction(FromUtf8(item.caption));
      action->setObjectName(QStringLiteral("Set_%1(%2)").arg(name).arg(item.index));
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(FromUtf8(item.shortcut)));
      // Stored under the item's own index, not its position in the table, so Set_Volume,
      // Set_CueRew and Set_Rply find the right action even if the table is reordered. Each index
      // must fit the array it is stored in.
      actions[static_cast<std::size_t>(item.index)] = action;
      // handler and index are captured by value: both are gone once add_menu returns, long before
      // the action fires.
      connect(action, &QAction::triggered, this,
              [this, handler, index = item.index] {
                run_input_->Hold([&] { (direct_commands_.*handler)(index); });
              });
    }
    return menu;
  };
  volume_menu_ = add_menu(commands::kVolumeTitle, QStringLiteral("Volume"), commands::kVolumeItems,
                          set_volume_, &commands::DirectCommands::SetVolumeClick);
  cue_rew_menu_ = add_menu(commands::kCueRewTitle, QStringLiteral("CueRew"), commands::kCueRewItems,
                           set_cue_rew_, &commands::DirectCommands::SetCueRewClick);
  rply_menu_ = add_menu(commands::kRplyTitle, QStringLiteral("Rply"), commands::kRplyItems, set_rply_,
                        &commands::DirectCommands::SetRplyClick);

  // The port in use, where it costs the layout nothing. Its name comes from
  // the command line: plain text in the label, escaped in the tooltip, which
  // holds it whole when the label has to cut it short.
  const QString text = QStringLiteral("port: ") + port_label;
  port_label_ = new MenuBarLabel(text, *menuBar());
  port_label_->setObjectName(QStringLiteral("PortLabel"));
  port_label_->setContentsMargins(8, 0, 8, 0);
  port_label_->setToolTip(QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
                          QStringLiteral("</p>") + QString::fromLatin1(kPortToolTip));
}

void MainWindow::SetTabOrder() {
  // The user buttons follow in entry order, that is frame by frame from left to right, then the
  // direct buttons by index, with Reset last.
  std::vector<QWidget*> order = {txt_start_line_,  txt_start_data_,   txt_break_line_, txt_break_data_,
                                 lst_input_,       lst_output_,       cmd_set_start_,  cmd_set_break_,
                                 cmd_input_clear_, cmd_output_clear_, cmd_file_open_,  cmd_file_save_,
                                 cmd_execute_};
  order.insert(order.end(), cmd_set_.begin(), cmd_set_.end());
  order.insert(order.end(), cmd_send_.begin(), cmd_send_.end());
  order.push_back(cmd_reset_);
  // Linking each widget to the one before it, from the front, makes a single chain; linking the
  // pairs in another order could break links already made.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::StartUp() {
  // The table's faults wait until the window is on screen (showEvent); a
  // missing table is said once on stderr, not in a box.
  if (user_buttons_.LoadAtStartUp() == script::UserButtons::StartUpTable::kMissing) {
    std::fprintf(stderr, "koriban10: %s\n", user_buttons_.MissingTableNote().c_str());
  }
  SetBreakLineText("0");
  SetStartLineText("0");
  runner_.StartUp();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A show event comes again each time the window is hidden and shown or restored, but the
  // start-up fault is to be reported for the first one alone.
  if (shown_) return;
  shown_ = true;
  // Queued, so the message stands over a window that has been drawn.
  QMetaObject::invokeMethod(
      this, [this] { user_buttons_.ReportStartUpFault(); }, Qt::QueuedConnection);
}

// --- LstInput -------------------------------------------------------------

void MainWindow::ClearInput() { input_model_->Clear(); }

void MainWindow::AppendInput(std::string_view text) { input_model_->Append(text); }

void MainWindow::AppendInputItems(std::span<const std::string> items) { input_model_->AppendItems(items); }

int MainWindow::InputCount() const { return input_model_->Count(); }

// A span owns nothing, so a caller must not keep it across a change to the list.
std::span<const std::string> MainWindow::InputItems() const { return input_model_->Items(); }

bool MainWindow::ReplaceInput(int index, std::string_view text) {
  // The list holds a script's lines and no more.
  if (index >= script::kMaxScriptLines) return false;
  // Just the upper limit is checked above; a negative index, or one past the last item, is passed
  // on for the model to answer.
  return input_model_->Replace(index, text);
}

int MainWindow::InputSelected() const {
  const QModelIndexList selected = lst_input_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void MainWindow::SelectInput(int index) {
  // Accepts -1, which means no selection, up to InputCount() - 1; on an empty list -1 alone
  // passes. The fault is thrown before the selection is touched.
  if (index < -1 || index >= InputCount()) throw core::Fault("Invalid property value");
  QItemSelectionModel* selection = lst_input_->selectionModel();
  if (index == -1) {
    // Drops the current item as well as the selection, so no row stays marked as current.
    selection->clear();
    return;
  }
  const QModelIndex item = input_model_->index(index);
  // Lay the list out before anything holds on to a row: while the selection
  // keeps a persistent index, the view looks every row up among them as it
  // lays out, and after a load that is 32,767 lookups for nothing.
  lst_input_->visualRect(item);
  // The item becomes current as well as selected, so the arrow keys go on from it. ClearAndSelect
  // drops the row chosen before.
  selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
  lst_input_->scrollTo(item);
}

// --- LstOutput ------------------------------------------------------------

void MainWindow::ClearOutput() { output_model_->Clear(); }

void MainWindow::AppendOutput(std::string_view text) { output_model_->Append(text); }

int MainWindow::OutputCount() const { return output_model_->Count(); }

std::string MainWindow::OutputItem(int index) const { return output_model_->Item(index); }

// --- Line fields ----------------------------------------------------------

std::string MainWindow::StartLineText() const { return txt_start_line_->text().toStdString(); }

void MainWindow::SetStartLineText(std::string_view text) {
  // The same path as the break line, each with its own pair of fields: the line number and the
  // data shown beside it.
  SetLineField(txt_start_line_, txt_start_data_, text);
}

std::string MainWindow::BreakLineText() const { return txt_break_line_->text().toStdString(); }

void MainWindow::SetBreakLineText(std::string_view text) {
  SetLineField(txt_break_line_, txt_break_data_, text);
}

void MainWindow::SetLineField(QLineEdit* line, QLineEdit* data, std::string_view text) {
  // setText says nothing when the text stays the same, yet a load that sets
  // the same line number must still refresh the preview. So the field's own
  // signal is held back and the rule runs here, once, whatever the text was.
  {
    // The block ends with this scope, before RunPreview. Without it a changed text would run the
    // rule twice, once from the signal and once below.
    const QSignalBlocker blocker(line);
    line->setText(FromUtf8(text));
  }
  RunPreview(line, data);
}

void MainWindow::RunPreview(QLineEdit* line, QLineEdit* data) {
  // The rule gets the line number as typed and this window to look things up in. When it gives no
  // preview the data field keeps its old text, so an empty optional does not mean an empty field.
  // Writing to the data field sets off no further preview, since only the line fields are
  // connected to one.
  if (const std::optional<std::string> preview = core::PreviewFor(line->text().toStdString(), *this)) {
    data->setText(FromUtf8(*preview));
  }
}

// --- Buttons --------------------------------------------------------------

QPushButton* MainWindow::RunButtonWidget(core::RunButton button) const {
  // There is no default case, so a compiler can warn when a new RunButton is left out.
  switch (button) {
    case core::RunButton::kInputClear:
      return cmd_input_clear_;
    case core::RunButton::kFileOpen:
      return cmd_file_open_;
    case core::RunButton::kFileSave:
      return cmd_file_save_;
    case core::RunButton::kSetStart:
      return cmd_set_start_;
    case core::RunButton::kSetBreak:
      return cmd_set_break_;
    case core::RunButton::kExecute:
      return cmd_execute_;
  }
  // Reached for a value that matches none of the cases; SetRunButtonEnabled then does nothing.
  return nullptr;
}

void MainWindow::SetRunButtonEnabled(core::RunButton button, bool enabled) {
  if (QPushButton* widget = RunButtonWidget(button)) widget->setEnabled(enabled);
}

void MainWindow::SetUserCaption(std::int16_t index, std::string_view caption) {
  // An index that belongs to no user button is ignored.
  if (WrappingButton* button = CmdSet(index)) button->setText(FromUtf8(caption));
}

WrappingButton* MainWindow::CmdSet(std::int16_t index) const {
  // cmd_set_ is ordered by entry, so the button's index is translated first; an index without an
  // entry gives null.
  const std::optional<int> entry = script::CommandTable::EntryForButton(index);
  return entry ? cmd_set_[static_cast<std::size_t>(*entry)] : nullptr;
}

WrappingButton* MainWindow::CmdSend(std::int16_t index) const {
  // Unlike the user buttons, these are stored under their own index, so a range check is enough.
  if (index < 0 || static_cast<std::size_t>(index) >= cmd_send_.size()) return nullptr;
  return cmd_send_[static_cast<std::size_t>(index)];
}

QAction* MainWindow::Set_Volume(std::int16_t index) const { return ActionAt(set_volume_, index); }
QAction* MainWindow::Set_CueRew(std::int16_t index) const { return ActionAt(set_cue_rew_, index); }
QAction* MainWindow::Set_Rply(std::int16_t index) const { return ActionAt(set_rply_, index); }

// Rows count from 0 and lines from 1: with row 4 selected the field gets "5", and with nothing
// selected -1 + 1 gives "0".
void MainWindow::CmdSetStartClick() { SetStartLineText(std::to_string(InputSelected() + 1)); }

void MainWindow::CmdSetBreakClick() { SetBreakLineText(std::to_string(InputSelected() + 1)); }

void MainWindow::CmdInputClearClick() {
  // The list is emptied first, so that the previews run by the two setters see no items.
  ClearInput();
  SetStartLineText("0");
  SetBreakLineText("0");
  // Cleared after the setters, because a preview may write to these fields or leave their old text
  // standing.
  txt_start_data_->clear();
  txt_break_data_->clear();
}

void MainWindow::CmdOutputClearClick() { ClearOutput(); }

void MainWindow::LstInputDoubleClick() {
  ChangeData dialog(*this, this);
  // The editor opens on the selected line, counted from 1, or on 0 when nothing is selected. The
  // dialog lives on the stack, and exec() does not return until it is closed.
  dialog.SetLineText(QString::number(InputSelected() + 1));
  dialog.exec();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Finds which list the event is for. The filter sees all events of both viewports, and anything
  // from another object goes to the base class.
  QListView* list = watched == lst_input_->viewport()    ? lst_input_
                    : watched == lst_output_->viewport() ? lst_output_
                                                         : nullptr;
  if (list == nullptr) return QMainWindow::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  // Returning false lets the view handle the event as usual. This test must also come before the
  // cast below, which holds for mouse events alone.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Other mouse buttons, and clicks that land on an item, are left to the view, which does the
  // selecting.
  if (mouse->button() != Qt::LeftButton || list->indexAt(mouse->position().toPoint()).isValid()) return false;
  // Below the last item. The view would drop the selection on a click here,
  // and report no double-click; a list of one selected item keeps it, and a
  // double-click anywhere in the script list opens the editor on that line.
  list->setFocus(Qt::MouseFocusReason);
  // LstOutput has no editor, so a double-click there just keeps its selection. For LstInput the
  // call returns once the dialog has closed, and the event is swallowed after that.
  if (type == QEvent::MouseButtonDblClick && list == lst_input_) LstInputDoubleClick();
  return true;
}

}  // namespace koriban::ui
