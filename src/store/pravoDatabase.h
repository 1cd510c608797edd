#pragma once

#include "store/mivoDatabase.h"

#include <QString>

namespace mivo {

// One word of a drill lesson (a row of nodes).
struct TPravoNodeRec
{
    qint64 id = 0;
    QString title{};
    QString meaning{};
    QString phonetic{};
    QString pos{}; // part-of-speech abbreviation: "n.", "v.", "adj.", "adv." or empty
    QString synonyms{};
    QString antonyms{};
    QString unit{};
    int level = 0;
    int is_be = 0;
    int is_name = 0;
    QString note{};
    int loop_ = 0; // drill stage
    QString example{};
    int remote = 0;
};

// A lesson file of the drill program: nodes (the words) and wods (which word
// was taken up on which day, "yyyy-MM-dd"). Keyed with the sound pass phrase
// (settings::SoundKey()) through TMivoDatabase's keyed opening, so a file
// opened before is keyed with its remembered derived key, not derived again.
// Every value goes into the SQL as a bound parameter.
class TPravoDatabase
{
public:
    TPravoDatabase();
    explicit TPravoDatabase(const QString& fileName);

    void setFileName(const QString& fileName) { m_db.setFileName(fileName); }
    QString fileName() const { return m_db.fileName(); }

    // Opens the existing file (never creates one) and keys it; never throws.
    void Open();
    void Close();
    bool isOpen() const { return m_db.isOpen(); }
    bool openedWithCachedKey() const { return m_db.openedWithCachedKey(); }

    // Column 0 of the first row as text, the texts bound to ?1, ?2, ...; empty
    // when there is no row or the statement fails.
    QString QueryValue(const QString& sql, const QStringList& textArgs = {});

    // The largest word id; 0 for an empty or unreadable lesson.
    qint64 MaxNodeId();
    // The word with this title (NormalizeQuery applied), part of speech, unit
    // and level (a NULL pos or unit counts as empty); 0 when there is none or
    // the lesson cannot be read.
    qint64 FindNode(const QString& title, const QString& pos, const QString& unit, int level);
    // Inserts the word, created today; its id, or the new row's id when
    // record.id is not above 0. Throws StoreError.
    qint64 AddNode(const TPravoNodeRec& record);
    // loved_on = now (local "yyyy-MM-dd HH:mm:ss"). False when it failed.
    bool MarkLoved(qint64 id);
    // One wods row for the word today, unless it has one; false when it failed.
    bool AddDayWord(qint64 id);
    // Words in the lesson and words with loved_on, as decimal text; "0" when
    // unreadable.
    QString CountNodes();
    QString CountLoved();

    // Several writes as one: false when the transaction cannot start.
    bool Begin();
    bool Commit();
    void Rollback();

private:
    bool exec(const QString& sql);

    TMivoDatabase m_db;
};

} // namespace mivo
