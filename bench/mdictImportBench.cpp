// MDict import figures on generated files: an .mdx of 100,000 entries and an
// .mdd of about 200 MB of resources (incompressible 100 KB sounds), written by
// the tests' MDict writer, then imported as mivo-cli imports them:
//   mivo_bench_mdict [entries] [mdd-megabytes]
// Prints the import's wall-clock time, entries and resource megabytes per
// second, and the peak resident memory of the import alone (the peak is reset
// after the files are written), against the sizes of the files.
// Figures of this machine, for comparison between builds only.

#include "fixtureBuilder.h"
#include "mdictWriter.h"

#include "import/importDictionary.h"
#include "store/dictionaryResources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

qint64 peakResidentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeak()
{
    // Linux: 5 resets the peak resident size of the process.
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int mddMegabytes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;

    test::FixtureBuilder fx;
    fx.writeUserFiles();
    QTemporaryDir dir;
    const QString mdx = dir.filePath(u"Lớn.mdx"_s);
    QElapsedTimer timer;
    timer.start();
    {
        test::MdictWriter w(mdx, {});
        for (int i = 0; i < entries; ++i) {
            const QString word = u"word%1"_s.arg(i, 7, 10, QChar(u'0'));
            w.add(word, (u"<div class=\"entry\"><b>"_s + word + u"</b> <img src=\"img/"_s +
                         QString::number(i % 1000) +
                         u".png\"> nghĩa thứ nhất của từ, một câu ví dụ dài vừa phải."
                         u" <a href=\"entry://word0000001\">xem thêm</a>"
                         u" <a href=\"sound://s/"_s +
                         QString::number(i % 2000) + u".mp3\">♪</a></div>\r\n"_s)
                            .toUtf8());
        }
        w.finish();
    }
    {
        test::MdictWriter w(dir.filePath(u"Lớn.mdd"_s),
                            {.kind = test::MdictWriter::Kind::Mdd, .compress = false});
        const int count = mddMegabytes * 10;
        QRandomGenerator random(42);
        QByteArray sound(100 * 1024, Qt::Uninitialized);
        for (int i = 0; i < count; ++i) {
            random.fillRange(reinterpret_cast<quint32*>(sound.data()), sound.size() / 4);
            w.add(u"\\s\\"_s + QString::number(i) + u".mp3"_s, sound);
        }
        w.finish();
    }
    const qint64 mdxBytes = QFileInfo(mdx).size();
    const qint64 mddBytes = QFileInfo(dir.filePath(u"Lớn.mdd"_s)).size();
    std::printf("files written in %.1f s: .mdx %.1f MB (%d entries), .mdd %.1f MB\n",
                double(timer.elapsed()) / 1000, double(mdxBytes) / 1e6, entries,
                double(mddBytes) / 1e6);

    resetPeak();
    const qint64 before = peakResidentKiB();
    timer.restart();
    qint64 reports = 0;
    const qint64 written = ConvertDictionary(ImportFormat::Mdict, mdx, dir.filePath(u"Lớn.dic"_s),
                                             QString(), [&](qint64, qint64, qint64) { ++reports; });
    const double seconds = double(timer.elapsed()) / 1000;
    const qint64 peak = peakResidentKiB();
    std::printf("import: %.1f s, %lld entries (%.0f entries/s), %.1f MB of resources (%.1f MB/s "
                "overall), %lld progress reports\n",
                seconds, static_cast<long long>(written), double(written) / seconds,
                double(mddBytes) / 1e6, double(mdxBytes + mddBytes) / 1e6 / seconds,
                static_cast<long long>(reports));
    std::printf("peak resident memory: %.1f MB during the import (%.1f MB before it)\n",
                double(peak) / 1024, double(before) / 1024);
    return 0;
}
