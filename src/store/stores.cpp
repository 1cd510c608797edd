#include "store/stores.h"

#include "config/dataDirectory.h"
#include "config/log.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "store/dictPaths.h"
#include "store/pravoSettings.h"
#include "store/shippedDictionaries.h"
#include "store/storeError.h"
#include "store/storeFiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// An installed program's catalogue follows the package (added and dropped
// dictionaries) before the list is loaded.
void followPackage(TNodesDatabase& nodes, const std::optional<QString>& shared)
{
    try {
        SyncShippedDictionaries(nodes, shared.value_or(InstalledSharedFolder()), ProgramFolder());
    } catch (const StoreError& e) {
        // A read-only catalogue: tried again at the next start.
        WriteLog(u"Catalogue not brought up to the package: "_s + e.message());
    }
}

} // namespace

Stores::~Stores()
{
    CloseStores();
}

void Stores::openKeyed(TMivoDatabase& store)
{
    store.setKey(settings::StoreKey());
    store.Open();
}

void Stores::registerFullText()
{
    // Idiom search on AVA.idioms needs FTS3; without it only that search fails.
    if (!m_nodes.RegisterFullText())
        WriteLog(u"The SQLite library has no FTS3 full-text module"_s);
}

void Stores::loadAndAttach(Notices& notices)
{
    followPackage(m_nodes, m_packageFolder);
    ScanDicFolder();
    notices += m_nodes.LoadDictionaryList();
    try {
        notices += m_nodes.AttachDictionaries();
    } catch (const StoreError&) {
        // A user file that cannot be attached only disables what needs it.
    }
}

OpenReport Stores::OpenStores(Attach attach)
{
    OpenReport report;
    const StartupPaths paths = CheckDataDirectoryAtStartup();
    report.notices = paths.notices;
    if (!paths.ok)
        return report;

    // What a writer killed halfway left (even by SIGKILL) goes now, not at
    // the next import.
    RemoveAbandonedTemporaryFiles(QFileInfo(paths.mainStoreFile).absolutePath());
    m_nodes.setFileName(paths.mainStoreFile);
    m_histories.setFileName(paths.historyFile);
    m_histories.setKey(settings::StoreKey());
    if (attach == Attach::All) {
        m_histories.Open();
        // An empty or damaged history is set aside now, not at the first lookup.
        m_histories.RenewIfUnreadable(report.notices);
    }
    openKeyed(m_nodes);
    registerFullText();

    OpenSoundStore(attach == Attach::All);
    if (attach == Attach::All && PravoInstalled()) {
        // Only the drill link needs the folder: the dictionary goes on without it.
        if (!CreatePravoAppFolder())
            report.notices.append({.kind = NoticeKind::PravoFolderMissing});
        InPravoLesson(QString());
    }

    // Checked before the list is loaded, which would report the file missing too.
    if (!QFileInfo(DictFileName(u"Cá nhân"_s)).isFile()) {
        report.notices.append({.kind = NoticeKind::PersonalDictionaryMissing});
        return report;
    }

    m_nodes.setAttachOnDemand(attach == Attach::OnDemand);
    if (attach == Attach::All) {
        loadAndAttach(report.notices);
    } else {
        followPackage(m_nodes, m_packageFolder);
        ScanDicFolder();
        report.notices += m_nodes.LoadDictionaryList();
    }
    report.ok = true;
    return report;
}

Notices Stores::ReopenStores()
{
    Notices notices;
    m_nodes.DetachAll();
    m_histories.Close();
    m_nodes.setFileName(MainStoreFileName());
    m_histories.setFileName(HistoryFileName());
    openKeyed(m_nodes);
    openKeyed(m_histories);
    m_histories.RenewIfUnreadable(notices);
    registerFullText();
    loadAndAttach(notices);
    return notices;
}

bool Stores::OpenSoundStore(bool connect)
{
    m_sounds.Close();
    m_sounds.setFileName(SoundFileName(u"us"_s));
    m_soundsAvailable = QFileInfo(m_sounds.fileName()).isFile();
    if (m_soundsAvailable && connect)
        m_sounds.Open();
    return m_soundsAvailable;
}

bool Stores::openCurrentLesson()
{
    if (!PravoInstalled())
        return false;
    const QString file = CurrentLessonFile();
    if (m_lesson.fileName() != file || !m_lesson.isOpen()) {
        m_lesson.Close();
        m_lesson.setFileName(file);
        m_lesson.Open();
    }
    return true;
}

bool Stores::InPravoLesson(const QString& word)
{
    return openCurrentLesson() && !word.isEmpty() && m_lesson.FindWordId(word) != 0;
}

std::function<bool(const QString&)> Stores::PravoLessonTest()
{
    if (!openCurrentLesson())
        return [](const QString&) { return false; };
    return
        [this](const QString& word) { return !word.isEmpty() && m_lesson.FindWordId(word) != 0; };
}

void Stores::CloseStores()
{
    try {
        m_nodes.DetachAll();
    } catch (const StoreError&) {
        // DetachAll has closed the store anyway; nothing else is left to do.
    }
    m_histories.Close();
    m_sounds.Close();
    m_lesson.Close();
}

} // namespace mivo
