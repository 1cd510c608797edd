// Lookup, search and history figures on a generated 150,000-entry data set.
//   mivo_bench_lookup [--data DIR] [benchmark flags]
// DIR (default: bench-data beside the executable) keeps the generated folder
// between runs.

#include "benchData.h"

#include "dispatch/noticeText.h"
#include "render/proposalBlock.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "store/wordForms.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::bench;

namespace {

// What opening the stores reported, for whoever runs the benchmark.
bool opened(const OpenReport& report)
{
    for (const Notice& notice : report.notices)
        qWarning("%s", qPrintable(NoticeText(notice)));
    return report.ok;
}

// main fills g_data and opens g_stores before any benchmark runs; every benchmark reads through
// them.
BenchData g_data;
std::unique_ptr<Stores> g_stores;

TNodesDatabase& nodes()
{
    return g_stores->nodes();
}

// lastOnlyWord exists only in the last catalogue dictionary. The check flags a result named after
// any other dictionary.
void BM_LookupAutoLastDictionary(benchmark::State& state)
{
    for (auto _ : state) {
        TNodeRec entry;
        LookupAuto(nodes(), g_data.lastOnlyWord, entry);
        if (entry.dic_name != g_data.dictionaries.last())
            state.SkipWithError("the word was not found in the last dictionary");
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_LookupAutoLastDictionary)->Unit(benchmark::kMicrosecond);

void BM_Suggest(benchmark::State& state)
{
    for (auto _ : state) {
        // value(0) returns an empty string on an empty list, so an empty result is reported rather
        // than indexed.
        const TAutoTotal list = Suggest(nodes(), u"sta"_s, u"AVA"_s);
        if (list.value(0).isEmpty())
            state.SkipWithError("no suggestion");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_Suggest)->Unit(benchmark::kMicrosecond);

void BM_Wildcard(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        const QString block = WildcardSearch(nodes(), text, u"AVA"_s);
        if (block.isEmpty())
            state.SkipWithError("no match");
        benchmark::DoNotOptimize(block);
    }
}
// Covers three cases: "?" matching one letter, "*" matching a run of letters, and a plain prefix.
BENCHMARK_CAPTURE(BM_Wildcard, question, u"st?r"_s)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Wildcard, star, u"st*ng"_s)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Wildcard, prefix, u"sta"_s)->Unit(benchmark::kMicrosecond);

// Every dictionary in turn, as an exhaustive search under "Auto" does.
void BM_FullTextAllDictionaries(benchmark::State& state, const QString& text)
{
    // Counts dictionaries that return a non-empty block; a nullopt and an empty string both count
    // zero. The rare word is found in one dictionary, "the" in many.
    for (auto _ : state) {
        int blocks = 0;
        for (const QString& name : std::as_const(g_data.dictionaries)) {
            const std::optional<QString> block = FullTextSearch(nodes(), text, name);
            blocks += block && !block->isEmpty() ? 1 : 0;
        }
        if (blocks == 0)
            state.SkipWithError("nothing found");
        benchmark::DoNotOptimize(blocks);
    }
}
BENCHMARK_CAPTURE(BM_FullTextAllDictionaries, rare, u"qqrareword"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullTextAllDictionaries, common, u"the"_s)->Unit(benchmark::kMillisecond);

void BM_BaseForm(benchmark::State& state)
{
    for (auto _ : state) {
        // "stations" should reduce to "station", an AVA headword written by the generator.
        const QString base = BaseForm(nodes(), g_data.inflected);
        if (base != u"station"_s)
            state.SkipWithError("wrong base form");
        benchmark::DoNotOptimize(base);
    }
}
BENCHMARK(BM_BaseForm)->Unit(benchmark::kMicrosecond);

// Includes the close after the insert and the reopen by the next statement.
void BM_AddHistory(benchmark::State& state)
{
    THistoryRec rec;
    rec.title = u"station"_s;
    rec.dic_name = u"AVA"_s;
    rec.result = u"có"_s;
    rec.learned = u"chưa"_s;
    // Every iteration adds a real row, so the history grows for as long as the benchmark runs.
    for (auto _ : state) {
        const qint64 id = g_stores->histories().AddHistory(rec).id;
        if (id == 0)
            state.SkipWithError("not recorded");
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_AddHistory)->Unit(benchmark::kMillisecond);

// What the program does at start: every store opened, every dictionary and
// user file attached (their keys known from an earlier start), then closed.
void BM_OpenAllStores(benchmark::State& state)
{
    // Each iteration uses a fresh Stores and closes it, so every pass opens from a closed state.
    for (auto _ : state) {
        Stores stores;
        if (!opened(stores.OpenStores()))
            state.SkipWithError("the stores did not open");
        benchmark::DoNotOptimize(stores.nodes().isOpen());
        stores.CloseStores();
    }
}
BENCHMARK(BM_OpenAllStores)->Unit(benchmark::kMillisecond);

void BM_PreviousEntry(benchmark::State& state)
{
    THistoriesDatabase& history = g_stores->histories();
    // The newest id is read once, and the position is reset each iteration, so every PreviousEntry
    // steps back from the same row.
    const qint64 newest = history.MaxHistoryId();
    for (auto _ : state) {
        history.setHistoryPosition(newest);
        TNodeRec entry;
        history.PreviousEntry(nodes(), entry);
        if (entry.title.isEmpty())
            state.SkipWithError("no earlier entry");
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_PreviousEntry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString dir = QCoreApplication::applicationDirPath() + u"/bench-data"_s;
    // Removes --data and its value by shifting the later arguments down two places, so
    // benchmark::Initialize never sees them. {prog, --data, D, --benchmark_filter=x} becomes
    // {prog, --benchmark_filter=x}, with argc going from 4 to 2.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--data") == 0) {
            dir = QString::fromLocal8Bit(argv[i + 1]);
            for (int j = i; j + 2 < argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    // Generating the data set, if needed, happens here, before any timing starts.
    g_data = EnsureBenchData(dir);
    g_stores = std::make_unique<Stores>();
    if (!opened(g_stores->OpenStores()))
        return 1;
    // Two history rows so that going back has somewhere to go.
    THistoryRec rec;
    rec.title = u"station"_s;
    rec.dic_name = u"AVA"_s;
    g_stores->histories().AddHistory(rec);
    g_stores->histories().AddHistory(rec);

    // Initialize reads the benchmark library's flags from the remaining arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared stores are closed only after every benchmark has finished.
    g_stores->CloseStores();
    return 0;
}
