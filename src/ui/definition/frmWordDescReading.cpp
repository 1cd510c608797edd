// The definition window's read-aloud controls: play icons, Space, read-all.

#include "audio/pronunciation.h"
#include "config/settings.h"
#include "format/pageCommand.h"
#include "store/dictionaryResources.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/readAloud.h"

#include <QLineEdit>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace mivo {

// Replaces any earlier reader. A null pronunciation leaves the window without one, which
// readAloudCommand and playResource answer with a tip.
void TfrmWordDesc::setPronunciation(Pronunciation* pronunciation,
                                    std::function<QStringList()> words)
{
    delete m_readAloud;
    m_readAloud = nullptr;
    m_pronunciation = pronunciation;
    if (!pronunciation)
        return;
    // The host gets lambdas over this window's state, so each call reads the current mode,
    // headword and selection rather than values fixed here.
    ReadAloudHost host;
    host.runScript = [this](const QString& script) { ExecuteScript(script); };
    host.tip = [this](const QString& text, StatusTone tone) { emit statusRequested(text, tone); };
    host.headword = [this] { return m_context.entry.title; };
    host.readList = std::move(words);
    host.multiWordPage = [this] { return m_mode == kModeMultiWord; };
    host.entryPage = [this] { return m_mode == kModeEntry; };
    host.pageAddress = [this] { return !m_pageAddress.isEmpty(); };
    host.currentText = [this] { return m_mainInputText ? m_mainInputText() : QString(); };
    host.selection = [this] { return m_context.selection; };
    host.inputHasText = [this] { return m_input->isVisible() && !m_input->text().isEmpty(); };
    host.scrollToWord = [this](const QString& word) {
        // Each word of the multi-word page carries a hidden marker: word + "aaaa".
        m_browser->page()->findText(word + u"aaaa"_s);
    };
    m_readAloud = new ReadAloud(*pronunciation, std::move(host), this);
}

// Returns true for every reading command, whether handled or answered with a tip; false means the
// command is not one of these.
bool TfrmWordDesc::readAloudCommand(const PageCommand& command)
{
    // Resource sounds play through the pronunciation directly, without going through the reader.
    if (command.kind == PageCommandKind::PlayResource) {
        playResource(command.word);
        return true;
    }
    // This first switch only sorts: the six reading kinds fall through to the check below, and any
    // other kind is refused.
    switch (command.kind) {
    case PageCommandKind::Play:
    case PageCommandKind::Stop:
    case PageCommandKind::PlayAll:
    case PageCommandKind::StopAll:
    case PageCommandKind::OriginalWordPlay:
    case PageCommandKind::OriginalWordStop:
        break;
    default:
        return false;
    }
    if (!m_readAloud) {
        tip(u"Phát âm chưa dùng được trên máy này."_s);
        return true;
    }
    switch (command.kind) {
    case PageCommandKind::Play:
        m_readAloud->playCommand(command.word);
        break;
    case PageCommandKind::Stop:
        m_readAloud->stopCommand();
        break;
    case PageCommandKind::PlayAll:
        m_readAloud->playAllCommand();
        break;
    case PageCommandKind::StopAll:
        m_readAloud->stopAllCommand();
        break;
    case PageCommandKind::OriginalWordPlay:
        m_readAloud->originalPlayCommand(command.word);
        break;
    // After the filter above, only OriginalWordStop can reach this default.
    default:
        m_readAloud->originalStopCommand();
        break;
    }
    return true;
}

// Example: "dict/sounds/hello.mp3" splits at its first slash into the dictionary "dict" and the
// rest "sounds/hello.mp3", which ResourceKey turns into the key.
void TfrmWordDesc::playResource(const QString& argument)
{
    // "dictionary/resource", as the sanitiser writes it into the sound link.
    const QString dictionary = argument.section(u'/', 0, 0);
    const QString key = ResourceKey(argument.section(u'/', 1));
    if (!m_pronunciation) {
        tip(u"Phát âm chưa dùng được trên máy này."_s);
        return;
    }
    const QByteArray sound = DictionaryResource(m_stores.nodes(), dictionary, key);
    // An absent resource and a non-audio one get the same tip, naming both the dictionary and the
    // key.
    if (sound.isEmpty() || !ResourceMimeType(key).startsWith("audio/")) {
        tip(u"Từ điển \""_s + dictionary + u"\" không có âm thanh \""_s + key + u"\"."_s);
        return;
    }
    const PlayOutcome outcome = m_pronunciation->playResource(key, sound);
    if (outcome.kind == PlayOutcome::Kind::Failed)
        tip(outcome.message);
}

} // namespace mivo
