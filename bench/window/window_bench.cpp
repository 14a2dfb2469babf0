#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QStringList>
#include <cstdlib>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "null_port.h"
#include "script/script_loader.h"
#include "script_fixture.h"
#include "ui/main_window.h"

namespace {

using namespace koriban;

template <typename Window>
void Load(script::ScriptLoader& loader, Window& window) {
  loader.PrepareLoad(window);
  loader.LoadScriptFile(bench::Script32k(), window);
  script::ScriptLoader::FinishLoad(window);
}

void BM_LoadScript32k(benchmark::State& state) {
  core::MemoryWindow window;
  script::ScriptLoader loader;
  for (auto _ : state) Load(loader, window);
}
BENCHMARK(BM_LoadScript32k)->Unit(benchmark::kMillisecond);

// The same load into the real window's LstInput, then one paint of the list
// at its end, as the operator sees it after the load.
void BM_FillWindowList32k(benchmark::State& state) {
  bench::NullPort port;
  core::RecordingOperator op;
  ui::MainWindow window(port, op, QStringLiteral("benchmark"));
  window.show();
  QApplication::processEvents();
  script::ScriptLoader loader;
  QListView* list = window.LstInput();
  for (auto _ : state) {
    Load(loader, window);
    // Whatever the view defers to the event loop counts too: events are
    // handled until the list is laid out to its last row.
    for (int passes = 0; passes < 1000; ++passes) {
      QApplication::processEvents();
      if (list->visualRect(list->model()->index(window.InputCount() - 1, 0)).isValid()) break;
    }
    list->scrollToBottom();
    list->viewport()->repaint();
  }
  state.counters["lines"] = window.InputCount();
}
BENCHMARK(BM_FillWindowList32k)->Unit(benchmark::kMillisecond);

// The peer: the same file into a list as Qt's own convenience widget takes it,
// the way a Qt program usually writes it: the file read whole, split into
// lines, QListWidget::addItems, with the widget's default settings. The list
// has LstInput's size and font, and is laid out, scrolled to its end and
// painted as BM_FillWindowList32k's is.
void BM_FillQListWidget32k(benchmark::State& state) {
  QSize size;
  QFont font;
  {
    bench::NullPort port;
    core::RecordingOperator op;
    ui::MainWindow window(port, op, QStringLiteral("benchmark"));
    size = window.LstInput()->size();
    font = window.LstInput()->font();
  }
  QListWidget list;
  list.setFont(font);
  list.resize(size);
  list.show();
  QApplication::processEvents();
  const QString path = QString::fromStdString(bench::Script32k());
  for (auto _ : state) {
    list.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      state.SkipWithError("cannot open the script");
      break;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    list.addItems(lines);
    for (int passes = 0; passes < 1000; ++passes) {
      QApplication::processEvents();
      if (list.visualItemRect(list.item(list.count() - 1)).isValid()) break;
    }
    list.scrollToBottom();
    list.viewport()->repaint();
  }
  state.counters["lines"] = list.count();
}
BENCHMARK(BM_FillQListWidget32k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
