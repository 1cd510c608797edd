#pragma once

#include "store/nodeRec.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <memory>

namespace mivo {

// The headword key of table nodes_kodau: FoldDiacritics(title) with every
// apostrophe removed — the key the lookup's unaccented try searches for.
QString KodauKey(const QString& title);

// Writes one new keyed dictionary file in one transaction on one connection,
// with prepared statements reused for every row (bulk speed).
//
// The file is written under a temporary name beside the target
// (target + ".part-XXXXXX") and only renamed into place by finish(), so a
// reader never sees a half-made dictionary. Destroying the writer without a
// successful finish() rolls back and deletes the temporary file. The target
// must not exist: the constructor throws StoreError when it does, and finish()
// refuses to replace a file that appeared meanwhile.
//
// Every failure is a StoreError; after one the writer is unusable and its
// temporary file is gone once it is destroyed.
//
//   DictionaryWriter w(DictFileName(u"WordNet"_s));
//   TNodeRec e; e.title = u"house"_s; e.body = u"<p>...</p>"_s;
//   w.addEntry(e);
//   w.finish();
class DictionaryWriter
{
public:
    enum class Layout
    {
        Standard, // nid, title, body, phonetic, created, changed, dict, original,
                  // synonyms, antonyms, related, picture, link_id, has_sound
        Karaoke,  // composer in place of related, plus favourite, title_kodau,
                  // composer_kodau, body_kodau
    };

    // Optional tables, or-ed together.
    enum Table : unsigned
    {
        NoTables = 0,
        Kodau = 1,           // nodes_kodau (nid, title_kodau)
        Idioms = 2,          // idioms, FTS3 (title, body)
        WordFamilies = 4,    // word_families (link_id, n, adj, v, adv)
        Books = 8,           // books (title_vi, abbr_vi, abbr1, abbr2, abbr3, abbr_en, tag)
        Source = 16,         // source (title)
        Pix = 32,            // pix (nid, img)
        IrregularForms = 64, // irregular_forms (form, base), indexed on form
        Resources = 128,     // resources (name PRIMARY KEY, data): pictures, sounds, CSS
    };

    struct Options
    {
        Layout layout = Layout::Standard;
        unsigned tables = Kodau;
        // With Kodau: addEntry/addNodeValues write the nodes_kodau row
        // (nid, KodauKey(title)) themselves. false: only addKodau writes rows.
        bool autoKodau = true;
        // The exhaustive search's trigram index over title and body (see
        // fullTextIndex.h), built by finish() and kept current by triggers.
        bool fullTextIndex = true;
    };

    // path: the final file name (dic/NAME.dic); passPhrase: the store key,
    // settings::StoreKey() when null. Creates the temporary file, keys it,
    // creates the tables and begins the transaction.
    explicit DictionaryWriter(const QString& path, const QString& passPhrase = QString());
    DictionaryWriter(const QString& path, const QString& passPhrase, const Options& options);
    ~DictionaryWriter(); // without finish(): rolls back, deletes the temporary file
    DictionaryWriter(const DictionaryWriter&) = delete;
    DictionaryWriter& operator=(const DictionaryWriter&) = delete;

    // One nodes row from the record: nid (0: one more than the largest nid
    // written so far), title, body, phonetic, created, changed, dict, original,
    // synonyms, antonyms, related (composer in the karaoke layout), picture,
    // link_id, has_sound. Null strings are stored as NULL, empty ones as ''.
    // Returns the nid written.
    qint32 addEntry(const TNodeRec& entry);

    // One nodes row given column by column, in the layout's column order (see
    // Layout), for values a TNodeRec cannot carry (NULL created, text link_id,
    // karaoke columns). Binding: a null QVariant or null QString binds NULL,
    // integers/bools an integer, QByteArray a blob, double a real, anything
    // else its text. Values missing at the end bind NULL. A nid that is null
    // or 0 takes one more than the largest nid so far. Returns the nid written.
    qint32 addNodeValues(const QVariantList& values);

    // An explicit nodes_kodau row (requires the Kodau table).
    void addKodau(qint32 nid, const QString& titleKodau);

    void addIdiom(const QString& title, const QString& body);
    void addWordFamily(qint32 linkId, const QString& n, const QString& adj, const QString& v,
                       const QString& adv);
    void addBook(const QString& titleVi, const QString& abbrVi, const QString& abbr1,
                 const QString& abbr2, const QString& abbr3, const QString& abbrEn,
                 const QString& tag);
    void addSource(const QString& title);
    void addPicture(qint32 nid, const QByteArray& img);
    // One inflected form and its base; rows of one form are read in the
    // order written.
    void addIrregularForm(const QString& form, const QString& base);
    // One resource of the dictionary (store/dictionaryResources.h names it);
    // false when the name is taken already (the first one stays).
    bool addResource(const QString& name, const QByteArray& data);

    // Number of nodes rows written so far.
    qint64 entryCount() const;

    // Creates the indexes (nodes(title), nodes(title COLLATE NOCASE) for
    // prefix LIKE, nodes_kodau(title_kodau), irregular_forms(form), the
    // full-text index unless
    // switched off), commits, closes and renames the
    // temporary file to the target. Throws StoreError (and removes the
    // temporary file) on failure.
    void finish();

    // The final path given to the constructor.
    QString path() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace mivo
