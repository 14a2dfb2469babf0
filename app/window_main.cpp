#include "app/window_main.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/cli.h"
#include "port/tracing_operator.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/message_box_operator.h"

namespace koriban::app {

int RunWindow(int argc, char** argv, port::Port& port, const std::string& port_label,
              port::TraceWriter* trace) {
  // Without a display Qt aborts with a core dump; say what is wrong instead.
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM")) {
    std::cerr << "koriban10: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are\n"
                 "not set). Give a command to work from the terminal instead; koriban10 --help lists them.\n";
    return kExitUsage;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("koriban10");
  QApplication::setDesktopFileName("koriban10");
  // Built in, so the window has its icon without a theme or an SVG plugin.
  QApplication::setWindowIcon(ui::AppIcon());

  ui::MessageBoxOperator boxes;
  std::unique_ptr<port::TracingOperator> tracing;
  core::Operator* op = &boxes;
  if (trace != nullptr) {
    tracing = std::make_unique<port::TracingOperator>(boxes, *trace);
    op = tracing.get();
  }
  ui::MainWindow window(port, *op, QString::fromStdString(port_label));
  // A message raised before the window is active (the start-up table
  // report) still belongs to it.
  boxes.SetFallbackParent(&window);
  window.show();
  return QApplication::exec();
}

}  // namespace koriban::app
