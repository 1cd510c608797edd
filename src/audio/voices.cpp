#include "audio/voices.h"

#include "config/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextToSpeech>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Longest wait for a stopped reading to end when the voices go, and the time
// the engine's worker gets after that to release its audio.
constexpr int kWindDownMs = 3000;
constexpr int kSettleMs = 300;
// How long a held reading waits before it is stopped.
constexpr int kHoldMs = 250;

} // namespace

QString AccentCode(const QLocale& locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
        return u"us"_s;
    case QLocale::UnitedKingdom:
        return u"uk"_s;
    case QLocale::Australia:
        return u"au"_s;
    case QLocale::Canada:
        return u"ca"_s;
    default:
        return u"??"_s;
    }
}

QString VoiceDisplayName(const QString& name, QVoice::Gender gender, const QLocale& locale)
{
    QString shortName = name;
    for (const QString& word :
         {u"Microsoft"_s, u"ScanSoft"_s, u"_Full_22kHz"_s, u"Desktop"_s, u"VW"_s})
        shortName.remove(word);
    const QString genderName = gender == QVoice::Female ? u"Female"_s : u"Male"_s;
    return shortName.trimmed() + u" - "_s + genderName + u" - "_s + AccentCode(locale);
}

VoiceSlotLabels SlotLabels(const QString& storedName)
{
    VoiceSlotLabels labels;
    const QString namePart = storedName.section(u'-', 0, 0).trimmed();
    labels.label = (namePart.isEmpty() ? u"chọn..."_s : namePart) + u"   "_s;
    labels.accent = storedName.right(2);
    labels.female = storedName.contains(u"Female"_s);
    return labels;
}

TVoices::TVoices(QObject* parent, QStringList engines)
    : QObject(parent), m_engines(std::move(engines))
{
    m_haltTimer.setSingleShot(true);
    connect(&m_haltTimer, &QTimer::timeout, this, [this] {
        if (m_speech)
            m_speech->stop();
    });
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, [this] { startQueued(); });
}

TVoices::~TVoices()
{
    // Qt 6.4's flite engine crashes when it is destroyed while its worker
    // thread still tears down the audio of a reading (stopped, failed or just
    // ended): let the reading end, then give the worker a moment.
    if (!m_speech || !m_used)
        return;
    if (m_active)
        StopSpeaking();
    QDeadlineTimer deadline(kWindDownMs);
    while (m_active && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    deadline.setRemainingTime(kSettleMs);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

QString TVoices::unavailableMessage()
{
    return u"Rất tiếc! Máy bạn cần cài giọng đọc (speech-dispatcher hoặc flite) để nghe đọc "
           u"đoạn văn!"_s;
}

bool TVoices::ensureEngine()
{
    if (m_chosen)
        return m_speech != nullptr;
    m_chosen = true;
    const QStringList installed = QTextToSpeech::availableEngines();
    for (const QString& engine : m_engines) {
        if (!installed.contains(engine))
            continue;
        // speechd without its daemon is in the error state with no voices.
        auto speech = std::make_unique<QTextToSpeech>(engine);
        if (speech->state() == QTextToSpeech::Error)
            continue;
        const QList<QVoice> voices = speech->availableVoices();
        if (voices.isEmpty())
            continue;
        m_voices = voices;
        m_speech = std::move(speech);
        connect(m_speech.get(), &QTextToSpeech::stateChanged, this,
                [this](QTextToSpeech::State state) { onStateChanged(state); });
        return true;
    }
    return false;
}

void TVoices::onStateChanged(int state)
{
    // Qt 6.4's flite engine ends some short readings in the error state after
    // speaking them: any state but speaking ends a reading.
    if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused)
        return;
    m_sinceEnd.restart();
    // Only the reading this object started is its own; one still waiting to
    // start has not begun in the engine.
    if (!m_active || m_startTimer.isActive())
        return;
    if (m_stopPending) {
        // The end of the stopped reading; the one asked for since starts now.
        m_stopPending = false;
        if (m_restarted) {
            m_restarted = false;
            m_startTimer.start(kSettleMs);
            return;
        }
    }
    m_active = false;
    emit speechFinished();
}

void TVoices::haltEngine()
{
    // Qt 6.4's flite engine crashes when its sound output is torn down while
    // the sound server still plays it: the reading is held first, and
    // stopped once the sound is held.
    m_speech->pause();
    m_stopPending = true;
    m_haltTimer.start(kHoldMs);
}

bool TVoices::available()
{
    return ensureEngine();
}

QString TVoices::engineName()
{
    return ensureEngine() ? m_speech->engine() : QString();
}

QStringList TVoices::displayNames()
{
    QStringList names;
    if (!ensureEngine())
        return names;
    for (const QVoice& voice : std::as_const(m_voices))
        names.append(VoiceDisplayName(voice.name(), voice.gender(), voice.locale()));
    return names;
}

bool TVoices::SpeakText(const QString& text, int slot)
{
    if (!ensureEngine())
        return false;
    m_stopped = false;
    m_used = true;
    m_spokenText = text;
    m_queuedText = text;
    m_queuedSlot = slot;
    const QTextToSpeech::State state = m_speech->state();
    if (!m_stopPending && (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused))
        haltEngine(); // a reading over one still speaking
    m_restarted = m_stopPending;
    m_active = true;
    // A new reading waits for the end of a stopped one and a short pause
    // after any end (the engine's worker is still releasing its sound).
    if (m_stopPending)
        return true;
    const qint64 since = m_sinceEnd.isValid() ? m_sinceEnd.elapsed() : kSettleMs;
    if (since < kSettleMs) {
        m_startTimer.start(int(kSettleMs - since));
        return true;
    }
    return startQueued();
}

bool TVoices::startQueued()
{
    if (!m_active || m_queuedText.isNull())
        return false;
    const QString text = std::exchange(m_queuedText, QString());
    const QString wanted = settings::Voice(m_queuedSlot);
    if (!wanted.isEmpty()) {
        for (const QVoice& voice : std::as_const(m_voices)) {
            if (VoiceDisplayName(voice.name(), voice.gender(), voice.locale()) == wanted) {
                if (!(m_speech->voice() == voice))
                    m_speech->setVoice(voice);
                break;
            }
        }
    }
    m_speech->setVolume(1.0);
    m_speech->say(text);
    return m_speech->state() != QTextToSpeech::Error;
}

void TVoices::StopSpeaking()
{
    m_stopped = true;
    // The reading stays active until the engine says it is idle (speechFinished).
    if (!m_speech || !m_active)
        return;
    if (!m_queuedText.isNull()) {
        // Asked for but not begun: nothing of it reaches the engine.
        m_queuedText.clear();
        m_startTimer.stop();
        if (m_stopPending) {
            m_restarted = false; // the stopped reading's end ends this one too
        } else {
            m_active = false;
            emit speechFinished();
        }
        return;
    }
    if (m_stopPending)
        return;
    const QTextToSpeech::State state = m_speech->state();
    if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) {
        haltEngine();
        m_restarted = false;
    } else {
        // The engine never began this reading, so it sends no state change.
        m_active = false;
        emit speechFinished();
    }
}

bool TVoices::isSpeaking() const
{
    return m_active;
}

} // namespace mivo
