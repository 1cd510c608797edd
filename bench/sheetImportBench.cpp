// Spreadsheet import figures: a generated 100,000-row workbook imported into
// "Cá nhân" through the dictionary manager (offscreen unless QT_QPA_PLATFORM
// says otherwise):
//   mivo_bench_sheet [xls|xlsx|ods ...]
// Prints, per format, the import's wall-clock time and rows per second, the
// longest gap between two progress-bar updates, the time from the last update
// (saving: the search index is rebuilt, the bar runs as a busy bar) to the
// end, and the longest time the window's event loop went without running (a
// 5 ms timer's largest gap). The
// .xls workbook holds two sheets of 50,000 rows (the format stops at 65,536).
// Figures of this machine, for comparison between builds only.

#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "workbookWriter.h"

#include "store/catalogue.h"
#include "store/stores.h"
#include "ui/manage/frmDictMgmt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

constexpr int kRows = 100000;

QString wordOf(int i)
{
    // Distinct words, letters only.
    QString letters;
    do {
        letters.prepend(QChar(u'a' + i % 26));
        i /= 26;
    } while (i > 0);
    return u"từ "_s + letters;
}

QList<test::TestSheet> workbook(const QString& format)
{
    const int sheets = format == u"xls"_s ? 2 : 1;
    QList<test::TestSheet> result;
    for (int s = 0; s < sheets; ++s) {
        test::TestSheet sheet{u"Chủ đề "_s + QChar(u'A' + s), {}};
        sheet.rows.append({u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s, u"sample"_s});
        for (int i = s * kRows / sheets; i < (s + 1) * kRows / sheets; ++i)
            sheet.rows.append({QJsonValue(wordOf(i)), u"nghĩa của từ\ndòng hai"_s, u"/fəˈnet/"_s,
                               u"n"_s, u"An example sentence.\nMột câu ví dụ."_s});
        result.append(sheet);
    }
    return result;
}

void runFormat(const QString& format)
{
    test::FixtureBuilder fx;
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1});
    fx.writeMainStore();
    fx.writeUserFiles();
    const QString path = fx.root() + u"big."_s + format;
    const QString error = test::WriteWorkbook(format, path, workbook(format));
    if (!error.isEmpty()) {
        std::printf("%s: workbook not written: %s\n", qPrintable(format), qPrintable(error));
        return;
    }
    test::RecordingDialogs dialogs;
    Stores stores;
    if (!stores.OpenStores().ok) {
        std::printf("%s: stores not opened\n", qPrintable(format));
        return;
    }
    {
        TDMForm form(stores, dialogs);
        form.show();

        QElapsedTimer clock;
        qint64 lastUpdate = 0;
        qint64 longestUpdateGap = 0;
        qint64 lastTick = 0;
        qint64 longestTickGap = 0;
        int updates = 0;
        bool done = false;
        QObject::connect(&form, &TDMForm::sheetImportProgressed, &form, [&] {
            const qint64 now = clock.elapsed();
            longestUpdateGap = std::max(longestUpdateGap, now - lastUpdate);
            lastUpdate = now;
            ++updates;
        });
        qint64 savingMs = 0;
        QObject::connect(&form, &TDMForm::importFinished, &form, [&] {
            done = true;
            savingMs = clock.elapsed() - lastUpdate;
        });
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestTickGap = std::max(longestTickGap, now - lastTick);
            lastTick = now;
        });
        tick.start(5);

        clock.start();
        form.StartSheetImport(path);
        QEventLoop loop;
        QObject::connect(&form, &TDMForm::importFinished, &loop, &QEventLoop::quit);
        if (!done)
            loop.exec();
        const qint64 ms = std::max<qint64>(clock.elapsed(), 1);
        std::printf("%-5s %7d rows  %7lld ms  %8.0f rows/s  %5d bar updates, longest gap %4lld "
                    "ms, then saving (busy bar) %4lld ms  window loop longest gap %4lld ms  "
                    "messages %lld\n",
                    qPrintable(format), kRows, static_cast<long long>(ms), kRows * 1000.0 / ms,
                    updates, static_cast<long long>(longestUpdateGap),
                    static_cast<long long>(savingMs), static_cast<long long>(longestTickGap),
                    static_cast<long long>(dialogs.messages.size()));
    }
    stores.CloseStores();
    DictionaryList().clear();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList formats = app.arguments().mid(1);
    if (formats.isEmpty())
        formats = {u"xls"_s, u"xlsx"_s, u"ods"_s};
    for (const QString& format : std::as_const(formats))
        runFormat(format);
    return 0;
}
