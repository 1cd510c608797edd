#pragma once

#include "keyedDatabaseWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace mivo::test {

// One row of a dictionary's nodes table. Text fields left null are stored as
// NULL, as in shipped dictionaries where a column is unused.
struct NodeEntry
{
    QString title{};
    QString body{};
    QString phonetic{};
    QString dict{};
    QString synonyms{};
    QString antonyms{};
    QString related{};
    QVariant link_id = 0; // an integer, or text (scripture: book name + " " + chapter)
    int has_sound = 0;
    qint32 nid = 0; // 0: one more than the previous entry
    QString original{};
    QString picture{};
    QString created{}; // null: NULL
    qint32 changed = 0;
    QString title_kodau{}; // nodes_kodau and karaoke; null: the title
    // Karaoke layout only.
    QString composer{};
    QString favourite{};
    QString composer_kodau{};
    QString body_kodau{};
};

struct IdiomEntry
{
    QString title{};
    QString body{};
};

struct WordFamilyEntry
{
    qint32 link_id = 0;
    QString n{};
    QString adj{};
    QString v{};
    QString adv{};
};

struct BookEntry
{
    QString title_vi{};
    QString abbr_vi{};
    QString abbr1{};
    QString abbr2{};
    QString abbr3{};
    QString abbr_en{};
    QString tag{};
};

struct PictureEntry
{
    qint32 nid = 0;
    QByteArray img{};
};

struct IrregularFormEntry
{
    QString form{};
    QString base{};
};

// Optional tables of a dictionary file. A table is created when its flag is set
// or when the dictionary fixture holds rows for it.
enum DictionaryTable : unsigned
{
    NoExtraTables = 0,
    KodauTable = 1,           // nodes_kodau (nid, title_kodau)
    IdiomsTable = 2,          // idioms, FTS3 (title, body)
    WordFamiliesTable = 4,    // word_families (link_id, n, adj, v, adv)
    BooksTable = 8,           // books (title_vi, abbr_vi, abbr1, abbr2, abbr3, abbr_en, tag)
    SourceTable = 16,         // source (title)
    PixTable = 32,            // pix (nid, img)
    IrregularFormsTable = 64, // irregular_forms (form, base)
};

enum class NodesLayout
{
    Standard,
    Karaoke, // composer in place of related, plus favourite and the *_kodau texts
};

// A row of table dicts in the main store.
struct CatalogueRow
{
    QString name{};
    int built_in = 0;
    int visible = 1;
    int ord = -1;    // -1: the did
    qint16 did = 0;  // 0: one more than the largest did so far
    qint32 num = -1; // -1: the number of entries written (0 for a row without file)
};

struct DictionaryFixture
{
    QString name{};
    QList<NodeEntry> entries{};
    NodesLayout layout = NodesLayout::Standard;
    unsigned tables = NoExtraTables;
    QList<IdiomEntry> idioms{};
    QList<WordFamilyEntry> wordFamilies{};
    QList<BookEntry> books{};
    QStringList sources{};
    QList<PictureEntry> pictures{};
    QList<IrregularFormEntry> irregularForms{};
    // The catalogue row written by the next writeMainStore(); its name is the
    // dictionary name. listed = false writes the file only.
    bool listed = true;
    int built_in = 0;
    int visible = 1;
    int ord = -1;
    qint16 did = 0;
    // false: a file like those other programs make, without the search index.
    bool fullTextIndex = true;
};

// A temporary program folder with keyed data files, built in code. The builder
// makes its folder the program folder of the process (SetProgramFolder) and
// resets the held data directory; files are keyed with settings::StoreKey() as
// that folder's Mivo.ini gives it, exactly as the program keys its stores, so
// the builder must be the active one while it writes.
//
//   FixtureBuilder fx;
//   fx.addDictionary({.name = u"AVA"_s, .entries = {{.title = u"house"_s}}});
//   fx.addCatalogueRow({.name = u"Old"_s});
//   fx.writeMainStore();
//   fx.writeUserFiles();
class FixtureBuilder
{
public:
    FixtureBuilder();
    ~FixtureBuilder();
    FixtureBuilder(const FixtureBuilder&) = delete;
    FixtureBuilder& operator=(const FixtureBuilder&) = delete;

    // Makes this builder's folders the process's again (after another builder).
    void activate();

    QString root() const;          // the temporary folder, ending with '/'
    QString programFolder() const; // ending with '/'
    QString dataDirectory() const; // the program folder unless moved, ending with '/'
    QString dicFolder() const;     // dataDirectory() + "dic/"
    QString key() const;           // pass phrase the program would use now

    // Points DataDir at a folder outside the program folder (root + "data/Mivo/",
    // kept as is by the data directory rule) and returns the new data directory.
    QString useSeparateDataDirectory();

    // Writes dic/NAME.dic in the data directory and queues its catalogue row.
    // Returns the file's path.
    QString addDictionary(const DictionaryFixture& dictionary);
    // Queues a catalogue row; no file is written.
    void addCatalogueRow(const CatalogueRow& row);
    // Writes dic/mivo.dic (tables dicts and config, config 'dic' = current) with
    // the queued rows into folder (default: the data directory). Replaces an
    // existing file; the queue is kept. Returns the file's path.
    QString writeMainStore(const QString& currentDictionary = QStringLiteral("Auto"),
                           const QString& folder = QString());
    // The queued catalogue rows as they will be written.
    const QList<CatalogueRow>& catalogueRows() const { return m_rows; }

    // Writes empty but valid dic/history.dat (histories), dic/Learned.dat (words)
    // and dic/Vocabulary.dat (commons, one row per common word, learned "chưa")
    // into folder (default: the program folder, where the pristine copies live).
    void writeUserFiles(const QString& folder = QString(),
                        const QStringList& commonWords = QStringList());

    // Any file below the root, for damaged or foreign files. Returns its path.
    QString writeRawFile(const QString& relativePath, const QByteArray& content);

    // Sets key=value in section of the program folder's Mivo.ini through the
    // program's own INI writer (other lines kept) and resets the held data
    // directory.
    void writeSetting(const QString& section, const QString& key, const QString& value);

private:
    void requireActive() const;
    QString folderOr(const QString& folder, const QString& fallback) const;
    qint16 nextDid() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_programFolder;
    QString m_dataDirectory;
    QList<CatalogueRow> m_rows;
};

} // namespace mivo::test
