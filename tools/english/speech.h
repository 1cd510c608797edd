#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::english {

// Programs run as processes with argument lists (never through a shell); the
// words reach them on standard input, so no word can act as an option.
struct SpeechTools
{
    QString espeak = QStringLiteral("espeak-ng");
    QString lame = QStringLiteral("lame");
    QString voice = QStringLiteral("en-us");    // the recorded clips
    QString ipaVoice = QStringLiteral("en-gb"); // transcriptions, British as FVDP's
    int jobs = 2;                               // processes run at the same time
};

// True when the program can be started (found in PATH or as a path).
bool ProgramAvailable(const QString& program);

// IPA transcriptions (no slashes) of the words, one per word, in order.
// Words are sent in batches separated by blank lines; a batch whose output
// lines do not pair up with its words is split in halves until they do, and a
// single word takes all its lines joined by a blank. Throws std::runtime_error
// when espeak-ng cannot be started.
QStringList IpaTranscriptions(const QStringList& words, const SpeechTools& tools);

struct ClipRequest
{
    qint32 nid = 0;
    QString word;
};

// MP3 clips keyed by nid: espeak-ng speaks the words in batches (SSML with
// a long break after each word, cut apart at the breaks; a batch that does not
// cut into as many parts as words is spoken word by word), lame encodes each
// part (mono 24 kbit/s) from raw PCM on its stdin. A
// word whose clip cannot be made is left out. Throws std::runtime_error when
// either program cannot be started.
QHash<qint32, QByteArray> MakeSoundClips(const QList<ClipRequest>& requests,
                                         const SpeechTools& tools);

// Writes a new keyed sound file: table snds (nid INTEGER PRIMARY KEY, data
// BLOB), one row per clip. Written beside the target and renamed into place;
// the target must not exist. Throws StoreError.
void WriteSoundStore(const QString& path, const QString& passPhrase,
                     const QHash<qint32, QByteArray>& clips);

} // namespace mivo::english
