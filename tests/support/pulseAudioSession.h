#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace mivo::test {

// A PulseAudio daemon of this test process with one null sink, so that media
// playback and speech run to their end on a machine without sound hardware.
// It lives in a private runtime folder (0700) that the process's environment
// points at (XDG_RUNTIME_DIR, PULSE_SERVER) while the session lasts; the
// daemon is stopped and the environment restored when the object goes, and
// the kernel stops it if the process dies first.
// Start it before the first QMediaPlayer or QTextToSpeech of the process.
class PulseAudioSession
{
public:
    PulseAudioSession();
    ~PulseAudioSession();
    PulseAudioSession(const PulseAudioSession&) = delete;
    PulseAudioSession& operator=(const PulseAudioSession&) = delete;

    bool running() const { return m_running; }
    // Why it is not running (for GTEST_SKIP).
    QString failure() const { return m_failure; }

private:
    void stopDaemon();
    void setEnvironment(const char* name, const QByteArray& value);
    void restoreEnvironment();

    QTemporaryDir m_runtime;
    QString m_program;
    QProcess m_daemon;
    bool m_running = false;
    QString m_failure;
    struct Saved
    {
        const char* name;
        bool present;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

} // namespace mivo::test
