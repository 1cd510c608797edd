#pragma once

#include "audio/mp3Length.h"
#include "audio/pronunciation.h"
#include "net/httpClient.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace mivo {

class Stores;
class TVoices;

// The program's pronunciation: recorded clips from the offline sound store,
// the vendor's web sounds, and a text-to-speech voice for what has neither.
//
// Clips are played from files in a private folder (0700, removed with the
// player): a store clip is extracted once and a web sound downloaded once;
// later plays of the same word reuse the file without asking the store or the
// service again. Every file is checked frame by frame before it plays, which
// also gives its length: an empty, cut or foreign file is deleted and never
// reaches the player. One QMediaPlayer, made on first use.
class TSoundPlayer : public Pronunciation
{
    Q_OBJECT

public:
    // stores: "AVA" entry ids and the sound store. voices: the fallback
    // speech (slot 1), may be null. cacheFolder: where clips go; empty makes a
    // private temporary folder.
    TSoundPlayer(Stores& stores, TVoices* voices, QObject* parent = nullptr,
                 const QString& cacheFolder = QString());
    ~TSoundPlayer() override;

    PlayOutcome playWord(const QString& word, const PlayContext& context = {}) override;
    PlayOutcome playText(const QString& text, const PlayContext& context = {}) override;
    // Written to the cache folder under a name from its content, then played
    // (an MP3 checked frame by frame first, as every clip).
    PlayOutcome playResource(const QString& name, const QByteArray& data) override;
    void stop() override;
    bool isPlaying() const override;
    int lastSoundLength() const override { return m_lastLength; }

    // The "AVA" entry id of word when the sound store holds its clip, else 0.
    // Remembered per word until soundStoreChanged().
    qint64 SoundIdFor(const QString& word);
    // Plays clip id of the sound store; Nothing when it has none.
    PlayOutcome PlayFromStore(qint64 id);
    // Plays the cached web sound of text, or starts its download.
    PlayOutcome PlayFromWeb(const QString& text, const PlayContext& context);
    // Closes the player; the voice and a download are left alone.
    void StopPlayer();

    // After the sound store was downloaded or replaced: forget the ids.
    void soundStoreChanged() { m_soundIds.clear(); }

    QString cacheFolder() const { return m_folder; }
    // The cache file of a store clip and of a text's web sound.
    QString storeSoundFile(qint64 id) const;
    QString webSoundFile(const QString& text) const;

    HttpClient& http() { return *m_http; }
    // The media player, for measurements; null before the first clip.
    QMediaPlayer* mediaPlayer() const { return m_player; }

private:
    enum class Source
    {
        None,
        Store,
        Web,
    };

    void ensurePlayer();
    PlayOutcome playFile(const QString& file, const Mp3Length& length);
    // The file's length when it is a whole MP3; otherwise it is deleted.
    Mp3Length usableClip(const QString& file);
    bool DownloadSound(const QString& text, const QString& language, const QString& target);
    void SoundDownloaded(FileDownload* download, const QString& text, const HttpResult& result);
    PlayOutcome speak(const QString& text);
    QString numberedSoundFile();
    void onPlayerError();
    void endNumberedRetries();

    Stores& m_stores;
    TVoices* m_voices;
    std::unique_ptr<QTemporaryDir> m_ownFolder;
    QString m_folder;
    HttpClient* m_http;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QPointer<FileDownload> m_download;
    QHash<QString, qint64> m_soundIds;

    int m_lastLength = 0;
    bool m_speakingFallback = false;
    // What the player holds, for the numbered retries after a player error.
    Source m_source = Source::None;
    qint64 m_sourceId = 0;
    QString m_sourceText;
    QString m_sourceFile;
    PlayContext m_sourceContext;
    int m_numberedCounter = 0;
};

} // namespace mivo
