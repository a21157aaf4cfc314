// Every visible text goes through tr at every redraw: it must stay a lock and
// a pointer copy, never an allocation.
#include "core/Localization.h"
#include "core/SettingsStore.h"

#include <QDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

static void textSelection(benchmark::State& state) {
  SettingsStore::shared().useFile(QDir::tempPath() + u"/brivora-bench-settings.ini"_s);
  const QString ko = u"녹화 시작"_s;
  const QString en = u"Start Recording"_s;
  for (auto _ : state) benchmark::DoNotOptimize(tr(ko, en));
}
BENCHMARK(textSelection)->Threads(1)->Threads(2);
