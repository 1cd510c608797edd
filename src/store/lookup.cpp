/*
 * Finds dictionary entries by headword in the attached dictionary schemas, and reads neighbouring
 * headwords and grammar pictures. Lookup checks that the file exists and is attached, sends
 * "Bible" to the scripture reader, and tries the exact headword. It follows redirects through
 * exactMatch, and for "AVA" and "Karaoke" it falls back to the diacritic-free key. LookupAuto runs
 * Lookup over the dictionary list, and HasHeadword asks the same exact question without filling a
 * record.
 */
#include "store/lookup.h"

#include "config/dictionaryNames.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "store/catalogue.h"
#include "store/dictionaryWriter.h"
#include "store/dictPaths.h"
#include "store/entryRedirect.h"
#include "store/nodesDatabase.h"
#include "store/scripture.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

void exactMatch(TNodesDatabase& db, const QString& word, const QString& name, TNodeRec& entry)
{
    // Only the schema spelled "karaoke" reads composer as its twelfth column. Every other
    // dictionary reads related there, so column 11 lands in one field or the other.
    const bool karaoke = name == u"karaoke"_s;
    Statement st =
        db.Prepare(u"SELECT nid, dict, title, body,created, changed, phonetic, synonyms, antonyms, "
                   u"link_id, has_sound"_s +
                   (karaoke ? u",composer "_s : u",related "_s) + u" FROM "_s +
                   SchemaIdentifier(name) + u".nodes WHERE title = ?"_s + u" LIMIT 1"_s);
    st.bindText(1, word);
    // With no row, every field of entry stays as it was, title included.
    if (st.step() != StepResult::Row)
        return;
    entry.nid = st.columnInt(0);
    entry.dict = st.columnText(1);
    entry.title = st.columnText(2);
    entry.body = st.columnText(3);
    entry.created = st.columnInt(4);
    entry.changed = st.columnInt(5);
    entry.phonetic = st.columnText(6);
    entry.synonyms = st.columnText(7);
    entry.antonyms = st.columnText(8);
    entry.link_id = st.columnInt(9);
    entry.has_sound = quint8(st.columnInt(10));
    if (karaoke)
        entry.composer = st.columnText(11);
    else
        entry.related = st.columnText(11);
    entry.dic_name = name;
}

// The headword typed without its diacritics: nodes_kodau maps the folded
// headword to the entry.
void unaccentedMatch(TNodesDatabase& db, const QString& word, const QString& name, TNodeRec& entry)
{
    // The same key the dictionary writer stores for every headword.
    const QString key = KodauKey(word);
    // The first step finds the nid under the folded key. The second reads that nid from nodes and
    // fills only nid, dict, title, body and dic_name.
    const QString id = db.QueryValue(u"SELECT nid FROM "_s + SchemaIdentifier(name) +
                                         u".nodes_kodau WHERE title_kodau=? LIMIT 1"_s,
                                     {key});
    if (id.isEmpty())
        return;
    Statement st = db.Prepare(u"SELECT nid, dict, title, body FROM "_s + SchemaIdentifier(name) +
                              u".nodes WHERE nid = ?"_s);
    st.bindInt64(1, id.toLongLong());
    if (st.step() != StepResult::Row)
        return;
    entry.nid = st.columnInt(0);
    entry.dict = st.columnText(1);
    entry.title = st.columnText(2);
    entry.body = st.columnText(3);
    entry.dic_name = name;
}

QString titleByNid(TNodesDatabase& db, const QString& name, qint64 nid)
{
    Statement st = db.Prepare(u"SELECT title FROM "_s + SchemaIdentifier(name) +
                              u".nodes WHERE nid=? LIMIT 1"_s);
    st.bindInt64(1, nid);
    // A missing nid gives "" even when later nids exist, so a gap in the numbering ends paging
    // there.
    return st.step() == StepResult::Row ? st.columnText(0) : u""_s;
}

} // namespace

void Lookup(TNodesDatabase& db, const QString& word, const QString& name, TNodeRec& entry)
{
    const QString file = DictFileName(name);
    // A dictionary with no file leaves entry untouched, and no attach is tried.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (!db.EnsureAttached(name))
        return;
    if (name == u"Bible"_s) {
        ScriptureLookup(db, word, entry);
        return;
    }
    // Clearing the title first makes a non-empty title mean that this call found the entry, not
    // that the caller passed one in.
    entry.title.clear();
    exactMatch(db, word, name, entry);
    // A redirect is the lookup of its target; a chain ends after a few hops
    // (a loop or a missing target finds nothing).
    for (int hop = 0; !entry.title.isEmpty(); ++hop) {
        const QString target = RedirectTarget(entry.body);
        if (target.isEmpty())
            break;
        entry.title.clear();
        // Once past eight hops, the title stays cleared and the loop ends. For example, a → b → a
        // finds each entry again until hop 8 and then ends with no title. A target with no entry
        // ends the loop the same way.
        if (hop < 8)
            exactMatch(db, target, name, entry);
    }
    // Only these two files carry nodes_kodau; the catalogue name "karaoke" is
    // a different spelling and has none.
    if (entry.title.isEmpty() && (name == u"AVA"_s || name == u"Karaoke"_s))
        unaccentedMatch(db, word, name, entry);
}

void LookupAuto(TNodesDatabase& db, const QString& word, TNodeRec& entry)
{
    // No dictionary holding the word means no title, whatever the caller passed.
    entry.title.clear();
    const TDictTotal list = DictionaryList();
    // Lookup clears the title itself once the file is attached, and a skipped or missing
    // dictionary leaves the empty title set above. So the first non-empty title marks the
    // dictionary that holds the word.
    for (const TDictRec& rec : list) {
        if (rec.name == kAuto || rec.name == u"Vocabulary"_s)
            continue;
        Lookup(db, word, rec.name, entry);
        if (!entry.title.isEmpty()) {
            entry.dic_name = rec.name;
            return;
        }
    }
}

bool HasHeadword(TNodesDatabase& db, const QString& word, const QString& name)
{
    if (!db.EnsureAttached(name))
        return false;
    Statement st = db.Prepare(u"SELECT nid FROM "_s + SchemaIdentifier(name) +
                              u".nodes WHERE title = ? LIMIT 1"_s);
    st.bindText(1, word);
    return st.step() == StepResult::Row && st.columnInt64(0) != 0;
}

QString NextTitle(TNodesDatabase& db, const QString& name, qint32 nid)
{
    // Widening to qint64 before adding keeps nid + 1 from overflowing at the largest qint32.
    return titleByNid(db, name, qint64(nid) + 1);
}

QString PreviousTitle(TNodesDatabase& db, const QString& name, qint32 nid)
{
    return titleByNid(db, name, qint64(nid) - 1);
}

QByteArray GrammarPictureData(TNodesDatabase& db, qint32 nid)
{
    if (!db.EnsureAttached(u"grammar"_s))
        return QByteArray();
    Statement st = db.Prepare(u"SELECT img FROM grammar.pix WHERE nid =  ?"_s);
    st.bindInt(1, nid);
    return st.step() == StepResult::Row ? st.columnBlob(0) : QByteArray();
}

bool GrammarPicture(TNodesDatabase& db, qint32 nid)
{
    const QByteArray img = GrammarPictureData(db, nid);
    if (img.isEmpty())
        return false;
    // A page showing the old picture never sees a half-written file.
    QSaveFile file(ProgramFolder() + u"themes/"_s + settings::Theme() + u"/grammar.gif"_s);
    // Each step must succeed. A short write leaves commit uncalled, and QSaveFile then discards
    // its temporary file, so grammar.gif keeps its old content.
    return file.open(QIODevice::WriteOnly) && file.write(img) == img.size() && file.commit();
}

} // namespace mivo
