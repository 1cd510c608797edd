/*
 * Plays pronunciations through a chain of sources: playWord first tries a clip extracted from the
 * sound store, playText tries a cached or downloaded web sound, and both fall back to the
 * text-to-speech voice when the text and context allow English. Every clip file is measured with
 * ReadMp3LengthOfFile before playFile hands it to the single QMediaPlayer, made on first use, and
 * a file that is not a whole MP3 is deleted so that it is fetched again. Results that come after a
 * request returns, such as a finished download or a clip the player rejects, are reported through
 * laterOutcome. After a player error, the m_source fields let onPlayerError copy the same clip
 * under numbered names up to kNumberedRetries times before endNumberedRetries turns to another
 * source.
 */
#include "audio/soundPlayer.h"

#include "audio/voices.h"
#include "net/vendorService.h"
#include "net/webSound.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "text/vietnamese.h"

#include <QAudioOutput>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// After this many numbered retries a clip counts as unplayable.
constexpr int kNumberedRetries = 5;

// The voice is used only for English, with an empty language counting as "en", and never for text
// that IsVietnameseText judges Vietnamese under the context's dictionary.
bool englishVoiceMayRead(const QString& text, const PlayContext& context)
{
    const QString language = context.language.isEmpty() ? u"en"_s : context.language;
    return language == u"en"_s && !IsVietnameseText(text, context.dictionary);
}

} // namespace

TSoundPlayer::TSoundPlayer(Stores& stores, TVoices* voices, QObject* parent,
                           const QString& cacheFolder)
    : Pronunciation(parent), m_stores(stores), m_voices(voices), m_http(new HttpClient(this))
{
    if (cacheFolder.isEmpty()) {
        // QTemporaryDir makes the folder owner-only; the clips go with it.
        m_ownFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/mivo-sounds-XXXXXX"_s);
        // When the temporary folder cannot be made, m_folder stays empty, and PlayFromStore,
        // PlayFromWeb and playResource then return without playing anything.
        if (m_ownFolder->isValid())
            m_folder = m_ownFolder->path();
    } else {
        QDir().mkpath(cacheFolder);
        // A given folder is restricted to its owner, like the temporary one.
        QFile::setPermissions(cacheFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_folder = QDir(cacheFolder).absolutePath();
    }
    if (m_voices) {
        // The handler acts only while speak() has set m_speakingFallback: it clears the flag,
        // reports that playing stopped, and emits finished() only when speakingStopped() is false.
        connect(m_voices, &TVoices::speechFinished, this, [this] {
            if (!m_speakingFallback)
                return;
            m_speakingFallback = false;
            emit playingChanged(false);
            if (!m_voices->speakingStopped())
                emit finished();
        });
    }
}

TSoundPlayer::~TSoundPlayer()
{
    if (m_player)
        m_player->stop();
}

QString TSoundPlayer::storeSoundFile(qint64 id) const
{
    // Store clips are named by entry id, so id 42 gives "<folder>/us42.mp3" and a later play of
    // the same id finds the file already extracted.
    return m_folder + u"/us"_s + QString::number(id) + u".mp3"_s;
}

QString TSoundPlayer::webSoundFile(const QString& text) const
{
    // Web sounds are named by the 32 hex digits of the MD5 of the UTF-8 text, so the same text
    // always maps to the same cache file whatever characters it holds.
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return m_folder + u'/' + QString::fromLatin1(digest.toHex()) + u".mp3"_s;
}

QString TSoundPlayer::numberedSoundFile()
{
    // A fresh name, in case the player holds on to the file it failed on.
    const QString file = m_folder + u"/mivo-snd-%1.mp3"_s.arg(m_numberedCounter);
    // The counter numbers the names, so retries 1 to 5 use mivo-snd-1.mp3 to mivo-snd-5.mp3; an
    // old file of that name is removed because QFile::copy does not overwrite.
    QFile::remove(file);
    return file;
}

void TSoundPlayer::ensurePlayer()
{
    if (m_player)
        return;
    // The player and its output are children of this object.
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_output->setVolume(1.0f);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                emit playingChanged(state == QMediaPlayer::PlayingState);
            });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status != QMediaPlayer::EndOfMedia)
                    return;
                // Reaching the end resets the retry count, so a later error starts a fresh round
                // of retries.
                m_numberedCounter = 0;
                emit finished();
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { onPlayerError(); });
}

Mp3Length TSoundPlayer::usableClip(const QString& file)
{
    // A missing file gives a default Mp3Length, status NotMp3, and nothing is deleted.
    if (!QFileInfo::exists(file))
        return {};
    const Mp3Length length = ReadMp3LengthOfFile(file);
    if (!length.ok())
        QFile::remove(file); // empty, cut or no sound at all: fetched again next time
    return length;
}

PlayOutcome TSoundPlayer::playFile(const QString& file, const Mp3Length& length)
{
    ensurePlayer();
    m_sourceFile = file;
    const QUrl url = QUrl::fromLocalFile(file);
    // When the player already holds this file it is stopped and rewound, so the clip starts again
    // from its beginning.
    if (m_player->source() == url) {
        m_player->stop();
        m_player->setPosition(0);
    } else {
        m_player->setSource(url);
    }
    m_player->play();
    // The length is clamped into int; a resource that is not MP3 arrives with the default
    // Mp3Length and so reports 0.
    m_lastLength = int(std::min<qint64>(length.ms, std::numeric_limits<int>::max()));
    return {.kind = PlayOutcome::Kind::Played, .lengthMs = m_lastLength, .message = {}};
}

PlayOutcome TSoundPlayer::playResource(const QString& name, const QByteArray& data)
{
    const PlayOutcome failed{.kind = PlayOutcome::Kind::Failed,
                             .lengthMs = 0,
                             .message = u"Không phát được âm thanh \""_s + name + u"\"."_s};
    const QString suffix = QFileInfo(name).suffix().toLower();
    // The suffix must be 1 to 5 lowercase letters or digits, so "mp3" or "wav" pass while a name
    // without a dot fails, and the suffix can add no separators or dots to the cache file name.
    static const QRegularExpression plain(u"^[a-z0-9]{1,5}$"_s);
    if (m_folder.isEmpty() || data.isEmpty() || !plain.match(suffix).hasMatch())
        return failed;
    stop();
    // With no source recorded, onPlayerError does not retry a resource.
    m_source = Source::None;
    // Naming by the SHA-1 of the content means identical data reuses the written file, and
    // different data under one name never share a file.
    const QString file =
        m_folder + u"/resource-"_s +
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()) +
        u'.' + suffix;
    if (!QFileInfo::exists(file)) {
        QSaveFile out(file);
        // QSaveFile replaces the target only on commit, so a failed write leaves no partial file
        // under the final name.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
            return failed;
    }
    Mp3Length length;
    // Only MP3 data is checked frame by frame; other formats reach the player with length 0.
    if (suffix == u"mp3"_s) {
        length = usableClip(file);
        if (!length.ok())
            return failed;
    }
    return playFile(file, length);
}

qint64 TSoundPlayer::SoundIdFor(const QString& word)
{
    if (!m_stores.soundsAvailable())
        return 0;
    // Results of 0 are remembered too, so a word without a clip is not looked up again until
    // soundStoreChanged clears the cache.
    if (const auto known = m_soundIds.constFind(word); known != m_soundIds.constEnd())
        return *known;
    TNodeRec entry;
    try {
        Lookup(m_stores.nodes(), word, u"AVA"_s, entry);
    } catch (const MivoError&) {
        return 0; // AVA unreadable now; ask again next time
    }
    // The id is the entry's nid only when the lookup found a titled entry with a positive nid
    // whose clip the sound store holds.
    const qint64 id =
        !entry.title.isEmpty() && entry.nid > 0 && m_stores.sounds().HasSound(entry.nid) ? entry.nid
                                                                                         : 0;
    m_soundIds.insert(word, id);
    return id;
}

PlayOutcome TSoundPlayer::PlayFromStore(qint64 id)
{
    // The default outcome, Nothing, makes playWord fall through to playText.
    if (!m_stores.soundsAvailable() || id <= 0 || m_folder.isEmpty())
        return {};
    const QString file = storeSoundFile(id);
    Mp3Length length = usableClip(file);
    // A bad file has already been deleted by usableClip, so the extraction writes a fresh one,
    // which is then checked again.
    if (!length.ok()) {
        try {
            m_stores.sounds().ExtractSoundToFile(file, id);
        } catch (const StoreError&) {
            return {}; // no clip after all: the web sound is next
        }
        length = usableClip(file);
        if (!length.ok())
            return {};
    }
    // Recorded so that a player error retries this clip and endNumberedRetries knows a store clip
    // failed.
    m_source = Source::Store;
    m_sourceId = id;
    return playFile(file, length);
}

PlayOutcome TSoundPlayer::PlayFromWeb(const QString& text, const PlayContext& context)
{
    // DownloadSound reads m_sourceContext.dictionary, so the context is stored before anything
    // else.
    m_sourceText = text;
    m_sourceContext = context;
    // A page address skips the Vietnamese test, so a translation is fetched whatever language it
    // looks like.
    if (!context.pageAddress && IsVietnameseText(text, context.dictionary))
        return {};
    if (m_folder.isEmpty())
        return {};
    const QString file = webSoundFile(text);
    const Mp3Length length = usableClip(file);
    if (length.ok()) {
        m_source = Source::Web;
        return playFile(file, length);
    }
    // The rest of a Downloading request arrives through SoundDownloaded.
    if (DownloadSound(text, context.language, file))
        return {.kind = PlayOutcome::Kind::Downloading, .lengthMs = 0, .message = {}};
    return {};
}

bool TSoundPlayer::DownloadSound(const QString& text, const QString& language,
                                 const QString& target)
{
    const QString lang = language.isEmpty() ? u"en"_s : language;
    // No web sound is fetched for Japanese, nor for English text that looks Vietnamese.
    if (lang == u"ja"_s)
        return false;
    if (lang == u"en"_s && IsVietnameseText(text, m_sourceContext.dictionary))
        return false;
    const VendorService vendor = VendorService::FromSettings();
    if (!vendor.serviceConfigured())
        return false;
    if (m_download) {
        // One web sound at a time: the newest request wins.
        FileDownload* old = m_download;
        // m_download is cleared before abort, so the old download's finished signal, whenever it
        // comes, fails the check in SoundDownloaded and is ignored.
        m_download = nullptr;
        old->abort();
    }
    FileDownload* download =
        m_http->StartDownload(QUrl(WebSoundUrl(vendor, lang, text)), target, LooksLikeMp3);
    m_download = download;
    connect(download, &FileDownload::finished, this,
            [this, download, text](const HttpResult& result) {
                SoundDownloaded(download, text, result);
            });
    return true;
}

void TSoundPlayer::SoundDownloaded(FileDownload* download, const QString& text,
                                   const HttpResult& result)
{
    // deleteLater, because this runs from the download's own finished signal.
    download->deleteLater();
    if (download != m_download)
        return; // replaced by a newer request, or stopped
    m_download = nullptr;
    // Reset so that a download ending without a clip leaves lastSoundLength at 0.
    m_lastLength = 0;
    PlayOutcome outcome;
    if (result.ok()) {
        const QString file = download->target();
        const Mp3Length length = usableClip(file);
        if (length.ok()) {
            m_source = Source::Web;
            outcome = playFile(file, length);
        }
    }
    // Without a played clip the voice reads the text when allowed; otherwise the message says the
    // sound was bad when the transfer succeeded, or gives the HTTP failure.
    if (!outcome.played()) {
        outcome = englishVoiceMayRead(text, m_sourceContext)
                      ? speak(text)
                      : PlayOutcome{.kind = PlayOutcome::Kind::Failed,
                                    .lengthMs = 0,
                                    .message = result.ok() ? u"Âm thanh bị lỗi!"_s
                                                           : HttpFailureMessage(result.failure)};
    }
    // Emitted once for every download that was still current when it ended.
    emit laterOutcome(outcome);
}

PlayOutcome TSoundPlayer::speak(const QString& text)
{
    if (!m_voices || !m_voices->available())
        return {.kind = PlayOutcome::Kind::Failed,
                .lengthMs = 0,
                .message = TVoices::unavailableMessage()};
    // The voice of slot 1 reads the text.
    if (!m_voices->SpeakText(text, 1))
        return {.kind = PlayOutcome::Kind::Failed,
                .lengthMs = 0,
                .message = u"Giọng lỗi. Vui lòng chọn giọng đọc khác."_s};
    // The flag marks this speech as the fallback one, which isPlaying, stop and the speechFinished
    // handler rely on.
    m_speakingFallback = true;
    emit playingChanged(true);
    return {.kind = PlayOutcome::Kind::Spoken, .lengthMs = 0, .message = {}};
}

PlayOutcome TSoundPlayer::playText(const QString& text, const PlayContext& context)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (m_speakingFallback) {
        // The flag is cleared before StopSpeaking, so the speechFinished handler ignores the
        // interrupted speech and emits no finished().
        m_speakingFallback = false;
        m_voices->StopSpeaking();
    }
    m_lastLength = 0;
    m_sourceText = trimmed;
    m_sourceContext = context;
    // A new request starts with a fresh count of numbered retries.
    m_numberedCounter = 0;
    PlayOutcome outcome = PlayFromWeb(trimmed, context);
    // The voice is tried only when the web gave Nothing; a Downloading request gets its fallback
    // later in SoundDownloaded.
    if (outcome.kind == PlayOutcome::Kind::Nothing && englishVoiceMayRead(trimmed, context))
        outcome = speak(trimmed);
    return outcome;
}

PlayOutcome TSoundPlayer::playWord(const QString& word, const PlayContext& context)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (m_stores.soundsAvailable()) {
        m_lastLength = 0;
        m_sourceText = trimmed;
        m_sourceContext = context;
        m_numberedCounter = 0;
        if (m_speakingFallback) {
            m_speakingFallback = false;
            m_voices->StopSpeaking();
        }
        // When the store clip does not play, playText runs next and repeats these resets.
        const PlayOutcome stored = PlayFromStore(SoundIdFor(trimmed));
        if (stored.played())
            return stored;
    }
    return playText(trimmed, context);
}

void TSoundPlayer::onPlayerError()
{
    // Errors without a recorded source, such as those of a resource or after stop(), are not
    // retried.
    if (m_source == Source::None || m_sourceFile.isEmpty())
        return;
    // The count starts at 0, so errors one to five retry and the sixth ends the retries.
    if (++m_numberedCounter > kNumberedRetries) {
        endNumberedRetries();
        return;
    }
    // The same clip again under a fresh name.
    const QString file = numberedSoundFile();
    if (!QFile::copy(m_sourceFile, file)) {
        endNumberedRetries();
        return;
    }
    const Mp3Length length = usableClip(file);
    if (!length.ok()) {
        endNumberedRetries();
        return;
    }
    // The outcome is dropped: the request was already reported Played, and m_source stays set so
    // further errors keep counting.
    playFile(file, length);
}

void TSoundPlayer::endNumberedRetries()
{
    // The source is saved before being cleared, to choose the fallback.
    const Source failed = m_source;
    m_numberedCounter = 0;
    m_source = Source::None;
    m_lastLength = 0;
    if (m_player)
        m_player->stop();
    if (failed == Source::Store) {
        // The recorded clip does not play: the web sound or the voice instead.
        const PlayOutcome outcome = playText(m_sourceText, m_sourceContext);
        // A Downloading outcome is not emitted here, because SoundDownloaded emits its end later.
        if (outcome.kind != PlayOutcome::Kind::Downloading)
            emit laterOutcome(outcome);
        return;
    }
    // The bad web sound is removed so that the next request downloads it again; any outcome but
    // Spoken, speak's own failure included, becomes the generic Failed message.
    QFile::remove(webSoundFile(m_sourceText));
    PlayOutcome outcome =
        englishVoiceMayRead(m_sourceText, m_sourceContext) ? speak(m_sourceText) : PlayOutcome{};
    if (outcome.kind != PlayOutcome::Kind::Spoken)
        outcome = {
            .kind = PlayOutcome::Kind::Failed, .lengthMs = 0, .message = u"Âm thanh bị lỗi!"_s};
    emit laterOutcome(outcome);
}

void TSoundPlayer::StopPlayer()
{
    if (m_player && m_player->playbackState() != QMediaPlayer::StoppedState)
        m_player->stop();
}

void TSoundPlayer::stop()
{
    if (m_download) {
        FileDownload* pending = m_download;
        m_download = nullptr;
        // The same clear-before-abort order as in DownloadSound makes SoundDownloaded ignore the
        // aborted download.
        pending->abort();
    }
    // With no source recorded, no retry follows the stop.
    m_source = Source::None;
    StopPlayer();
    if (m_speakingFallback) {
        m_speakingFallback = false;
        m_voices->StopSpeaking();
        // Only the voice's stop is announced here; the player announces its own through
        // playbackStateChanged.
        emit playingChanged(false);
    }
}

bool TSoundPlayer::isPlaying() const
{
    // A paused or loading player counts as not playing.
    return m_speakingFallback ||
           (m_player && m_player->playbackState() == QMediaPlayer::PlayingState);
}

} // namespace mivo
