// History browser figures on a generated 50,000-row history (offscreen unless
// QT_QPA_PLATFORM says otherwise):
//   mivo_bench_history [runs]
// Prints the time to open the window (shown, first screen painted), to
// filter, to scroll to the end and to export, with the row fetches each
// caused. The figures are wall-clock times of this machine, for comparison
// between builds only.

#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "store/catalogue.h"
#include "store/stores.h"
#include "store/vocabularyExport.h"
#include "ui/browse/frmHistory.h"
#include "ui/browse/historyModel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// 50,000 rows over 5,000 words: each word appears in exactly ten rows.
constexpr int kRows = 50000;
constexpr int kWords = 5000; // distinct words, each in AVA

QString wordOf(int i)
{
    // Zero-pads to five digits, e.g. i = 1234 gives "w01234". The filter "w0123" therefore matches
    // w01230 to w01239, ten words of ten rows each, which is the hundred rows named below.
    return u"w%1"_s.arg(i % kWords, 5, 10, QChar(u'0'));
}

void fillHistory(THistoriesDatabase& h)
{
    // All inserts share one transaction and one prepared statement, which is reset after each row.
    h.Exec(u"BEGIN"_s);
    Statement st =
        h.Prepare(u"INSERT INTO histories (id, title, dic_name, searched_on, result, "
                  u"learned, note, user) VALUES (?, ?, 'AVA', ?, 'có', ?, ?, 'bench')"_s);
    for (int i = 1; i <= kRows; ++i) {
        // Every tenth row gets an older searched_on value, every fourth row is marked "rồi", and
        // every fiftieth row gets a note: 1,000 notes in all.
        st.bindInt64(1, i)
            .bindText(2, wordOf(i))
            .bindText(3, i % 10 == 0 ? u"2019-06-15 08:00:00"_s : u"2024-01-02 08:00:00"_s)
            .bindText(4, i % 4 == 0 ? u"rồi"_s : u"chưa"_s)
            .bindText(5, i % 50 == 0 ? u"ghi chú %1"_s.arg(i) : QString());
        st.step();
        st.reset();
    }
    // Releasing the statement before COMMIT leaves no prepared statement open on the connection
    // when the transaction ends.
    st = Statement();
    h.Exec(u"COMMIT"_s);
}

struct Figure
{
    double ms;
    int fetches;
};

// Runs step runs times; prints the median and the fastest run.
void report(const char* name, int runs, const std::function<Figure()>& step)
{
    std::vector<double> times;
    int fetches = 0;
    for (int r = 0; r < runs; ++r) {
        const Figure f = step();
        times.push_back(f.ms);
        fetches = f.fetches;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %8.1f ms   min %8.1f ms   row fetches %d\n", name,
                times[times.size() / 2], times.front(), fetches);
}

double elapsedMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Uses offscreen rendering unless the caller has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A zero, negative or non-numeric argument gives 0 or less, which max raises to 1 run.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;

    mivo::test::FixtureBuilder fx;
    QList<mivo::test::NodeEntry> entries;
    for (int i = 0; i < kWords; ++i)
        entries.append({.title = wordOf(i), .body = u"<p>nghĩa %1</p><p>nghĩa khác</p>"_s.arg(i)});
    fx.addDictionary({.name = u"AVA"_s, .entries = entries, .built_in = 1, .ord = 1});
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
    fx.writeMainStore();
    fx.writeUserFiles();
    mivo::test::RecordingDialogs dialogs;
    auto stores = std::make_unique<Stores>();
    if (!stores->OpenStores().ok) {
        std::fprintf(stderr, "the generated program folder did not open\n");
        return 1;
    }
    QElapsedTimer fillClock;
    fillClock.start();
    fillHistory(stores->histories());
    std::printf("history of %d rows written in one transaction: %.1f ms\n\n", kRows,
                elapsedMs(fillClock));

    std::unique_ptr<TFormHistory> form;
    // Destroys the previous window before the clock starts, so only construction is timed. grab()
    // forces the first screen to be painted.
    report("open (constructed, shown, first screen)", runs, [&] {
        form.reset();
        QElapsedTimer clock;
        clock.start();
        form = std::make_unique<TFormHistory>(*stores, dialogs);
        form->show();
        form->grab();
        const double ms = elapsedMs(clock);
        return Figure{ms, form->model()->fetchCount()};
    });
    std::printf("  rows listed: %d, status: %s\n", form->model()->rowCount(),
                qPrintable(form->statusText()));

    struct Filter
    {
        const char* name;
        QString text;
        int learnedIndex;
    };
    const Filter filters[] = {
        {"filter \"2019\" (one row in ten)", u"2019"_s, 0},
        {"filter \"w0123\" (a hundred rows)", u"w0123"_s, 0},
        {"filter \"không có\" (no row)", u"không có"_s, 0},
        {"learned filter \"Chưa biết\"", QString(), 2},
    };
    for (const Filter& f : filters) {
        report(f.name, runs, [&] {
            // Resets the search conditions and clears the row cache, so each run filters the full
            // list with nothing cached.
            form->ResetSearchCond();
            form->model()->cache().clear();
            QElapsedTimer clock;
            clock.start();
            form->cmbLearned()->setCurrentIndex(f.learnedIndex);
            form->EditFullSearch()->setText(f.text);
            form->grab();
            const double ms = elapsedMs(clock);
            return Figure{ms, form->model()->fetchCount()};
        });
        std::printf("  rows listed: %d\n", form->model()->rowCount());
    }

    form->ResetSearchCond();
    // Scrolls to the top and paints first, then clears the cache and the fetch counter, so only
    // the jump to the bottom is timed and counted.
    report("scroll to the end (nothing cached)", runs, [&] {
        form->grid()->scrollToTop();
        form->grab();
        form->model()->cache().clear();
        form->model()->resetFetchCount();
        QElapsedTimer clock;
        clock.start();
        form->grid()->scrollToBottom();
        form->grab();
        const double ms = elapsedMs(clock);
        return Figure{ms, form->model()->fetchCount()};
    });

    QTemporaryDir out;
    int cards = 0;
    // Export runs at most three times, whatever runs is.
    report("export the whole list (one card a word)", std::min(runs, 3), [&] {
        QElapsedTimer clock;
        clock.start();
        cards = form->ExportList(out.filePath(u"history.txt"_s));
        return Figure{elapsedMs(clock), 0};
    });
    std::printf("  cards written: %d\n", cards);

    // The form holds a reference to *stores, so it is destroyed first, then the stores, then the
    // dictionary list.
    form.reset();
    stores.reset();
    DictionaryList().clear();
    return 0;
}
