/*
 * Runs espeak-ng and lame as child processes to make IPA transcriptions and MP3 clips, and writes
 * the clips into a keyed SQLite store. IpaTranscriptions groups words into batches and runs up to
 * jobs espeak-ng processes per round. It maps output lines back to word positions, halving any
 * batch whose lines do not pair up with its words. MakeSoundClips first synthesizes PCM for every
 * request: SSML batches are cut apart at silences, with one word-by-word retry round. An event
 * loop then drives lame workers, each taking the next non-empty PCM when its last encode finishes.
 * WriteSoundStore fills a temporary file in one transaction and publishes it only after COMMIT.
 */
#include "speech.h"

#include "store/statement.h"
#include "store/storeError.h"
#include "store/storeFiles.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// Each IPA batch holds at most 400 clause-safe words for one espeak-ng run.
constexpr int kBatchSize = 400;
// Words synthesised by one espeak-ng run, cut apart at the breaks between them.
constexpr qsizetype kSynthesisBatch = 60;
// Samples at or below this magnitude count as silence.
constexpr int kSilence = 8;

// Letters, digits, blanks, apostrophes and hyphens never split a clause.
bool batchSafe(const QString& word)
{
    // A single other character, such as punctuation or a symbol, sends the word to a batch of its
    // own.
    for (QChar c : word) {
        if (!c.isLetterOrNumber() && c != u' ' && c != u'\'' && c != u'-')
            return false;
    }
    // Blank or whitespace-only words are not batch-safe either.
    return !word.trimmed().isEmpty();
}

QStringList ipaArguments(const SpeechTools& tools)
{
    return {u"-q"_s, u"--ipa"_s, u"-v"_s, tools.ipaVoice};
}

[[noreturn]] void cannotStart(const QString& program)
{
    throw std::runtime_error("cannot run " + program.toStdString());
}

// Starts espeak-ng on the words (blank line between two words).
void startIpa(QProcess& process, const QStringList& words, const SpeechTools& tools)
{
    process.start(tools.espeak, ipaArguments(tools));
    QByteArray input;
    for (const QString& w : words)
        input += w.toUtf8() + "\n\n";
    process.write(input);
    // Closing stdin tells espeak-ng the input is complete, so the wait in finishIpa can end.
    process.closeWriteChannel();
}

QStringList finishIpa(QProcess& process, const SpeechTools& tools)
{
    // The wait has no timeout. A failed start throws; a crash or other abnormal end gives no
    // lines, which transcribe treats as a mismatch.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        if (process.error() == QProcess::FailedToStart)
            cannotStart(tools.espeak);
        return {};
    }
    QStringList lines;
    const QStringList raw = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString& line : raw) {
        // Lines are trimmed and blank lines dropped, so the count pairs with the words only when
        // espeak-ng writes one non-blank line per word.
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

// Fills out[first..] for the words; halves a batch whose lines do not pair up.
void transcribe(const QStringList& words, qsizetype first, QStringList& out,
                const SpeechTools& tools, QStringList* ready = nullptr)
{
    if (words.isEmpty())
        return;
    QStringList lines;
    if (ready) {
        // Ready lines are the output of an already finished batch process; recursive halves get no
        // ready lines and always start fresh processes.
        lines = *ready;
    } else {
        QProcess process;
        startIpa(process, words, tools);
        lines = finishIpa(process, tools);
    }
    // A single word takes whatever came back, several lines joined or an empty string for none.
    if (words.size() == 1) {
        out[first] = lines.join(u' ');
        return;
    }
    if (lines.size() == words.size()) {
        for (qsizetype i = 0; i < words.size(); ++i)
            out[first + i] = lines.at(i);
        return;
    }
    // For 400 words and 399 lines, two halves of 200 are run again, and each halves further only
    // on its own mismatch; recursion ends at single words.
    const qsizetype half = words.size() / 2;
    transcribe(words.mid(0, half), first, out, tools);
    transcribe(words.mid(half), first + half, out, tools);
}

} // namespace

bool ProgramAvailable(const QString& program)
{
    if (program.contains(u'/'))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList IpaTranscriptions(const QStringList& words, const SpeechTools& tools)
{
    // The result has one slot per input word, empty until filled.
    QStringList out(words.size());
    if (words.isEmpty())
        return out;
    // The check runs up front, so a missing program throws before any batch starts.
    if (!ProgramAvailable(tools.espeak))
        cannotStart(tools.espeak);

    // Batches of clause-safe words, run jobs at a time; the other words alone.
    struct Batch
    {
        QStringList words;
        QList<qsizetype> positions;
    };
    QList<Batch> batches;
    Batch current;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!batchSafe(words.at(i))) {
            // An unsafe word becomes its own batch right away while the open batch keeps
            // collecting; positions, not batch order, map results back.
            batches.append({{words.at(i)}, {i}});
            continue;
        }
        current.words.append(words.at(i));
        current.positions.append(i);
        // A batch that reaches kBatchSize is closed; a partial one is appended after the loop.
        if (current.words.size() == kBatchSize) {
            batches.append(current);
            current = Batch();
        }
    }
    if (!current.words.isEmpty())
        batches.append(current);

    // A jobs value below 1 is treated as 1.
    const int jobs = std::max(1, tools.jobs);
    // All processes of a round are started first and then waited for in turn, so the next round
    // starts only after every process of this one has ended.
    for (qsizetype start = 0; start < batches.size(); start += jobs) {
        const qsizetype count = std::min<qsizetype>(jobs, batches.size() - start);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (qsizetype j = 0; j < count; ++j) {
            processes.push_back(std::make_unique<QProcess>());
            startIpa(*processes.back(), batches.at(start + j).words, tools);
        }
        for (qsizetype j = 0; j < count; ++j) {
            const Batch& batch = batches.at(start + j);
            QStringList lines = finishIpa(*processes.at(size_t(j)), tools);
            QStringList part(batch.words.size());
            // part uses local indexes 0..n-1; batch.positions carries each back to its place in
            // out.
            transcribe(batch.words, 0, part, tools, &lines);
            for (qsizetype k = 0; k < part.size(); ++k)
                out[batch.positions.at(k)] = part.at(k);
        }
    }
    return out;
}

namespace {

// 16-bit mono PCM of a WAV stream as espeak-ng writes it.
struct Pcm
{
    // This rate is kept when the stream has no usable header.
    int rate = 22050;
    QByteArray samples; // little-endian int16
};

Pcm parseWav(const QByteArray& wav)
{
    Pcm pcm;
    // A stream too short or not RIFF gives empty samples, which soundingParts turns into zero
    // parts.
    if (wav.size() < 44 || !wav.startsWith("RIFF"))
        return pcm;
    // The sample rate sits at byte 24 of the canonical WAV header.
    pcm.rate = qFromLittleEndian<qint32>(wav.constData() + 24);
    // The search starts past the 12-byte RIFF header; the samples begin 8 bytes after "data", past
    // the tag and its size field.
    const qsizetype data = wav.indexOf("data", 12);
    if (data < 0)
        return pcm;
    // The stream's size fields are not final on a pipe: take everything.
    pcm.samples = wav.mid(data + 8);
    // An odd trailing byte is dropped to keep whole int16 samples.
    if (pcm.samples.size() % 2)
        pcm.samples.chop(1);
    return pcm;
}

qint16 sampleAt(const QByteArray& samples, qsizetype i)
{
    // i counts samples, so the byte offset is 2 * i.
    return qFromLittleEndian<qint16>(samples.constData() + 2 * i);
}

// Sounding stretches of the PCM separated by at least minGap samples of
// near-silence, as [first, last] sample pairs.
QList<std::pair<qsizetype, qsizetype>> soundingParts(const QByteArray& samples, qsizetype minGap)
{
    QList<std::pair<qsizetype, qsizetype>> parts;
    const qsizetype count = samples.size() / 2;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        // A new part starts when the gap since the last loud sample exceeds minGap: with minGap
        // 22050, loud samples at 1000 and 30000 are 29000 apart, so they fall into separate parts.
        if (std::abs(int(sampleAt(samples, i))) > kSilence) {
            if (first < 0)
                first = i;
            else if (i - last > minGap) {
                parts.append({first, last});
                first = i;
            }
            last = i;
        }
    }
    if (first >= 0)
        parts.append({first, last});
    return parts;
}

// The part with a short margin of silence on both sides.
QByteArray clipOf(const Pcm& pcm, std::pair<qsizetype, qsizetype> part)
{
    // The margin is a twelfth of a second (22050 / 12 = 1837 samples), clamped to the buffer; to
    // is exclusive.
    const qsizetype margin = pcm.rate / 12;
    const qsizetype from = std::max<qsizetype>(0, part.first - margin);
    const qsizetype to = std::min<qsizetype>(pcm.samples.size() / 2, part.second + 1 + margin);
    return pcm.samples.mid(2 * from, 2 * (to - from));
}

QByteArray xmlText(const QString& text)
{
    // Escaping &, <, > and quotes keeps a word from breaking the SSML.
    return text.toHtmlEscaped().toUtf8();
}

void startSynthesis(QProcess& process, const QList<ClipRequest>& requests, qsizetype from,
                    qsizetype count, const SpeechTools& tools)
{
    // A single word is spoken as plain text, without SSML.
    if (count == 1) {
        process.start(tools.espeak, {u"-v"_s, tools.voice, u"--stdout"_s});
        process.write(requests.at(from).word.toUtf8() + '\n');
    } else {
        // SSML: a long break after every word marks where to cut.
        process.start(tools.espeak, {u"-m"_s, u"-v"_s, tools.voice, u"--stdout"_s});
        QByteArray ssml = "<speak>";
        for (qsizetype i = from; i < from + count; ++i)
            ssml += xmlText(requests.at(i).word) + "<break time=\"1500ms\"/>";
        process.write(ssml + "</speak>\n");
    }
    process.closeWriteChannel();
}

// Speech of every request as raw PCM clips (same order; empty on failure).
QList<QByteArray> synthesize(const QList<ClipRequest>& requests, const SpeechTools& tools,
                             int& rate)
{
    QList<QByteArray> clips(requests.size());
    const int jobs = std::max(1, tools.jobs);
    QList<std::pair<qsizetype, qsizetype>> batches; // from, count
    // Batches are consecutive ranges of at most 60 requests: 130 requests give (0,60), (60,60) and
    // (120,10).
    for (qsizetype from = 0; from < requests.size(); from += kSynthesisBatch)
        batches.append({from, std::min<qsizetype>(kSynthesisBatch, requests.size() - from)});

    // Round 0 runs every batch and round 1 only the single-word retries, then the loop stops; a
    // single word that still fails keeps an empty clip.
    for (qsizetype round = 0; !batches.isEmpty(); ++round) {
        QList<std::pair<qsizetype, qsizetype>> retry;
        for (qsizetype b = 0; b < batches.size(); b += jobs) {
            const qsizetype n = std::min<qsizetype>(jobs, batches.size() - b);
            std::vector<std::unique_ptr<QProcess>> processes;
            for (qsizetype j = 0; j < n; ++j) {
                processes.push_back(std::make_unique<QProcess>());
                startSynthesis(*processes.back(), requests, batches.at(b + j).first,
                               batches.at(b + j).second, tools);
            }
            for (qsizetype j = 0; j < n; ++j) {
                QProcess& process = *processes.at(size_t(j));
                const auto [from, count] = batches.at(b + j);
                process.waitForFinished(-1);
                if (process.error() == QProcess::FailedToStart)
                    cannotStart(tools.espeak);
                const Pcm pcm = parseWav(process.readAllStandardOutput());
                // Each process's header overwrites rate, so lame is given the rate of the last
                // stream read.
                rate = pcm.rate;
                const auto parts =
                    soundingParts(pcm.samples, count == 1 ? pcm.rate * 60 : pcm.rate);
                // Parts map to words in order only when their count matches exactly.
                if (qsizetype(parts.size()) == count) {
                    for (qsizetype i = 0; i < count; ++i)
                        clips[from + i] = clipOf(pcm, parts.at(i));
                } else if (count > 1) {
                    // A word that fell silent or paused as long as the break:
                    // this batch word by word.
                    for (qsizetype i = 0; i < count; ++i)
                        retry.append({from + i, 1});
                }
            }
        }
        batches = retry;
        if (round > 0)
            break;
    }
    return clips;
}

} // namespace

QHash<qint32, QByteArray> MakeSoundClips(const QList<ClipRequest>& requests,
                                         const SpeechTools& tools)
{
    QHash<qint32, QByteArray> clips;
    // Empty input returns before the programs are checked.
    if (requests.isEmpty())
        return clips;
    for (const QString& program : {tools.espeak, tools.lame}) {
        if (!ProgramAvailable(program))
            cannotStart(program);
    }
    int rate = 22050;
    const QList<QByteArray> pcm = synthesize(requests, tools, rate);
    // lame is told the input is raw: the rate in kHz with three decimals (22050 gives "22.050"),
    // 16-bit signed little-endian mono, encoded at 24 kbit/s from stdin to stdout.
    const QStringList lameArguments = {
        u"--quiet"_s,    u"-r"_s, u"-s"_s,       QString::number(rate / 1000.0, 'f', 3),
        u"--bitwidth"_s, u"16"_s, u"--signed"_s, u"--little-endian"_s,
        u"-m"_s,         u"m"_s,  u"-b"_s,       u"24"_s,
        u"-"_s,          u"-"_s};

    // lame reads the PCM on stdin and writes the MP3 to stdout; jobs at once.
    struct Worker
    {
        QProcess process;
        qsizetype request = -1;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    QEventLoop loop;
    qsizetype next = 0;
    int busy = 0;
    bool failedToStart = false;
    // Requests without PCM are skipped. When none remain, or a start failed, the worker retires,
    // and the last worker to retire quits the loop.
    std::function<void(Worker&)> startNext = [&](Worker& worker) {
        while (next < requests.size() && pcm.at(next).isEmpty())
            ++next;
        if (failedToStart || next >= requests.size()) {
            worker.request = -1;
            if (--busy == 0)
                loop.quit();
            return;
        }
        worker.request = next++;
        worker.process.start(tools.lame, lameArguments);
        worker.process.write(pcm.at(worker.request));
        worker.process.closeWriteChannel();
    };
    // There are no more workers than requests.
    const int jobs = int(std::min<qsizetype>(std::max(1, tools.jobs), requests.size()));
    for (int j = 0; j < jobs; ++j) {
        workers.push_back(std::make_unique<Worker>());
        Worker* worker = workers.back().get();
        QObject::connect(
            &worker->process, &QProcess::finished, &loop,
            [worker, &clips, &requests, &startNext](int code, QProcess::ExitStatus st) {
                const QByteArray mp3 = worker->process.readAllStandardOutput();
                // A clip is kept only for exit code 0 with output; otherwise its nid is left out.
                // worker->request is read before startNext reassigns it.
                if (st == QProcess::NormalExit && code == 0 && !mp3.isEmpty())
                    clips.insert(requests.at(worker->request).nid, mp3);
                startNext(*worker);
            });
        QObject::connect(&worker->process, &QProcess::errorOccurred, &loop,
                         [worker, &failedToStart, &startNext](QProcess::ProcessError error) {
                             // A start failure emits no finished(), so this handler must retire
                             // the worker itself.
                             if (error != QProcess::FailedToStart)
                                 return; // a crash also ends in finished()
                             failedToStart = true;
                             startNext(*worker);
                         });
    }
    // busy is set before the first startNext because startNext decrements it; if every worker
    // retires at once it reaches 0, and the check skips a loop that nothing would quit.
    busy = jobs;
    for (auto& worker : workers)
        startNext(*worker);
    if (busy > 0)
        loop.exec();
    // The start failure is thrown only after every worker has retired.
    if (failedToStart)
        cannotStart(tools.lame);
    return clips;
}

void WriteSoundStore(const QString& path, const QString& passPhrase,
                     const QHash<qint32, QByteArray>& clips)
{
    // An existing target is refused before anything is written.
    if (QFile::exists(path))
        throw StoreError(u"the file exists: "_s + path, SQLITE_CANTOPEN);
    const QString temporary = TemporaryPathBeside(path);
    sqlite3* db = CreateKeyedConnection(temporary, passPhrase);
    try {
        // The table is created and a transaction begun in one script; all inserts commit together
        // below.
        ExecScript(db, u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB); BEGIN;"_s);
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v2(db, "INSERT INTO snds (nid, data) VALUES (?, ?)", -1, &raw, nullptr);
        if (rc != SQLITE_OK)
            throw MakeStoreError(db, rc);
        {
            Statement insert(raw);
            QList<qint32> nids = clips.keys();
            // Sorting writes the rows in ascending nid order, whatever the hash order.
            std::sort(nids.begin(), nids.end());
            for (qint32 nid : std::as_const(nids)) {
                // The statement is reset before each new binding.
                insert.reset();
                insert.bindInt64(1, nid).bindBlob(2, clips.value(nid));
                insert.step();
            }
        }
        ExecScript(db, u"COMMIT;"_s);
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(temporary);
        throw;
    }
    sqlite3_close(db);
    // The file is published only after the connection is closed.
    PublishFile(temporary, path);
}

} // namespace mivo::english
