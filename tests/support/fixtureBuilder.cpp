/*
 * Builds a throwaway program folder for tests, holding keyed dictionary files, the main store
 * catalogue and the user files, all keyed with the store key the program would derive from that
 * folder's settings. The constructor makes the builder's folder the process's program folder, and
 * key() and writeSetting() throw once another builder has taken that role, so a builder only
 * writes while it is active. addDictionary() and addCatalogueRow() queue catalogue rows in m_rows,
 * and writeMainStore() writes them all at once. User files are copied from per-key pristine
 * templates, because creating keyed files is slow.
 */
#include "fixtureBuilder.h"

#include "config/dataDirectory.h"
#include "config/preferences.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "store/dictionaryWriter.h"
#include "store/storeError.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo::test {

namespace {

// Appends '/' only when it is missing, so "/x" and "/x/" both give "/x/".
QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// mkpath also makes missing parent folders; a failure becomes a FixtureError so a test stops at
// the setup step.
void makeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw FixtureError(u"cannot create "_s + folder);
}

// A null text stays NULL in the file.
QVariant text(const QString& s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

void writeVocabulary(const QString& path, const QString& key, const QStringList& words)
{
    QFile::remove(path);
    CreateVocabularyFile(path, key, words);
}

// Empty user files made once per process and key, then copied: each keyed
// file costs a key derivation to create.
QString pristineUserFiles(const QString& key)
{
    // The cache folder lives until the process ends, so templates outlive every builder. Each key
    // gets a numbered subfolder: the first key cached gets "0/", the second "1/".
    static QTemporaryDir cache;
    static QMap<QString, QString> folders;
    const auto found = folders.constFind(key);
    if (found != folders.constEnd())
        return *found;
    // folders.size() is read before the insert below, so each new key gets the next unused number.
    const QString folder = cache.path() + u'/' + QString::number(folders.size()) + u'/';
    makeFolder(folder);
    CreateHistoryFile(folder + u"history.dat"_s, key);
    CreateLearnedFile(folder + u"Learned.dat"_s, key);
    CreateVocabularyFile(folder + u"Vocabulary.dat"_s, key);
    folders.insert(key, folder);
    return folder;
}

// QFile::copy does not overwrite an existing target, so the old file is removed first.
void copyReplacing(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw FixtureError(u"cannot copy to "_s + to);
}

} // namespace

// The temporary folder is removed with the builder. Construction throws if the folder or
// program/dic cannot be made.
FixtureBuilder::FixtureBuilder() : m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        throw FixtureError(u"cannot create a temporary folder"_s);
    makeFolder(root() + u"program/dic"_s);
    // Keep the spelling ProgramFolder() gives, so activity checks compare equal.
    SetProgramFolder(root() + u"program/"_s);
    m_programFolder = ProgramFolder();
    // The data directory starts out as the program folder until useSeparateDataDirectory() moves
    // it.
    m_dataDirectory = m_programFolder;
    // Drops any data directory held for the previous program folder.
    ResetDataDirectory();
}

// The global program folder is cleared only while it is still this builder's, so destroying an
// inactive builder leaves the active one's folder in place.
FixtureBuilder::~FixtureBuilder()
{
    if (ProgramFolder() == m_programFolder) {
        SetProgramFolder(QString());
        ResetDataDirectory();
    }
}

void FixtureBuilder::activate()
{
    SetProgramFolder(m_programFolder);
    ResetDataDirectory();
}

// Compares against the exact spelling ProgramFolder() returned in the constructor.
void FixtureBuilder::requireActive() const
{
    if (ProgramFolder() != m_programFolder)
        throw FixtureError(u"FixtureBuilder used while another program folder is active"_s);
}

QString FixtureBuilder::root() const
{
    return withSlash(m_dir->path());
}

QString FixtureBuilder::programFolder() const
{
    return m_programFolder;
}

QString FixtureBuilder::dataDirectory() const
{
    return m_dataDirectory;
}

QString FixtureBuilder::dicFolder() const
{
    return m_dataDirectory + u"dic/"_s;
}

// StoreKey() follows the active program folder's settings, so a key read while another builder is
// active would key files wrongly; requireActive() throws first.
QString FixtureBuilder::key() const
{
    requireActive();
    return settings::StoreKey();
}

// An empty folder selects the fallback, which already ends with '/'; any other folder gets a
// trailing slash.
QString FixtureBuilder::folderOr(const QString& folder, const QString& fallback) const
{
    return folder.isEmpty() ? fallback : withSlash(folder);
}

QString FixtureBuilder::useSeparateDataDirectory()
{
    // The DataDir setting is written through writeSetting(), which needs this builder active and
    // resets the data directory afterwards.
    m_dataDirectory = root() + u"data/Mivo/"_s;
    makeFolder(m_dataDirectory + u"dic"_s);
    writeSetting(u"Preferences"_s, u"DataDir"_s, m_dataDirectory);
    return m_dataDirectory;
}

// Gives the largest queued did plus one, or 1 when no row is queued: rows with dids 3 and 7 give
// 8.
qint16 FixtureBuilder::nextDid() const
{
    qint16 most = 0;
    for (const CatalogueRow& r : m_rows)
        most = std::max(most, r.did);
    return qint16(most + 1);
}

// Fills the defaults in order: did first, because ord falls back to it. With dids 1 and 2 already
// queued, {.name = "Old"} becomes did 3, ord 3, num 0.
void FixtureBuilder::addCatalogueRow(const CatalogueRow& row)
{
    CatalogueRow r = row;
    if (r.did == 0)
        r.did = nextDid();
    if (r.ord < 0)
        r.ord = r.did;
    if (r.num < 0)
        r.num = 0;
    m_rows.append(r);
}

QString FixtureBuilder::addDictionary(const DictionaryFixture& dictionary)
{
    const QString path = dicFolder() + dictionary.name + u".dic"_s;
    const bool karaoke = dictionary.layout == NodesLayout::Karaoke;
    DictionaryWriter::Options options;
    options.layout =
        karaoke ? DictionaryWriter::Layout::Karaoke : DictionaryWriter::Layout::Standard;
    options.autoKodau = false; // title_kodau comes from the fixture
    options.fullTextIndex = dictionary.fullTextIndex;
    options.tables = DictionaryWriter::NoTables;
    // The nodes_kodau table comes only from its flag. The other tables are also created when the
    // fixture holds rows for them.
    const bool kodau = (dictionary.tables & KodauTable) != 0;
    if (kodau)
        options.tables |= DictionaryWriter::Kodau;
    if ((dictionary.tables & IdiomsTable) || !dictionary.idioms.isEmpty())
        options.tables |= DictionaryWriter::Idioms;
    if ((dictionary.tables & WordFamiliesTable) || !dictionary.wordFamilies.isEmpty())
        options.tables |= DictionaryWriter::WordFamilies;
    if ((dictionary.tables & BooksTable) || !dictionary.books.isEmpty())
        options.tables |= DictionaryWriter::Books;
    if ((dictionary.tables & SourceTable) || !dictionary.sources.isEmpty())
        options.tables |= DictionaryWriter::Source;
    if ((dictionary.tables & PixTable) || !dictionary.pictures.isEmpty())
        options.tables |= DictionaryWriter::Pix;
    if ((dictionary.tables & IrregularFormsTable) || !dictionary.irregularForms.isEmpty())
        options.tables |= DictionaryWriter::IrregularForms;

    // Any earlier file of the same name is removed before the writer creates it.
    QFile::remove(path);
    try {
        // key() throws here if the builder is not active, before any file is written.
        DictionaryWriter w(path, key(), options);
        qint32 nid = 0;
        for (const NodeEntry& e : dictionary.entries) {
            // A zero nid continues from the previous one: entries with nids 0, 10, 0 are written
            // as 1, 10, 11.
            nid = e.nid != 0 ? e.nid : nid + 1;
            const QString titleKodau = e.title_kodau.isNull() ? e.title : e.title_kodau;
            // The karaoke layout puts composer in the slot that related takes in the standard
            // layout. changed, link_id and has_sound pass as they are, so link_id can be an
            // integer or text.
            QVariantList values{nid,
                                text(e.title),
                                text(e.body),
                                text(e.phonetic),
                                text(e.created),
                                e.changed,
                                text(e.dict),
                                text(e.original),
                                text(e.synonyms),
                                text(e.antonyms),
                                text(karaoke ? e.composer : e.related),
                                text(e.picture),
                                e.link_id,
                                e.has_sound};
            // The karaoke layout adds four more text values after the shared ones.
            if (karaoke) {
                values << text(e.favourite) << text(titleKodau) << text(e.composer_kodau)
                       << text(e.body_kodau);
            }
            w.addNodeValues(values);
            // The kodau row reuses the node's nid and the same title text, so a null title_kodau
            // indexes the title.
            if (kodau)
                w.addKodau(nid, titleKodau);
        }
        for (const IdiomEntry& i : dictionary.idioms)
            w.addIdiom(i.title, i.body);
        for (const WordFamilyEntry& f : dictionary.wordFamilies)
            w.addWordFamily(f.link_id, f.n, f.adj, f.v, f.adv);
        for (const BookEntry& b : dictionary.books)
            w.addBook(b.title_vi, b.abbr_vi, b.abbr1, b.abbr2, b.abbr3, b.abbr_en, b.tag);
        for (const QString& s : dictionary.sources)
            w.addSource(s);
        for (const PictureEntry& p : dictionary.pictures)
            w.addPicture(p.nid, p.img);
        for (const IrregularFormEntry& f : dictionary.irregularForms)
            w.addIrregularForm(f.form, f.base);
        w.finish();
    } catch (const StoreError& e) {
        throw FixtureError(path + u": "_s + e.message());
    }

    // num counts every entry, and a zero did or negative ord in the fixture is resolved by
    // addCatalogueRow().
    if (dictionary.listed) {
        CatalogueRow row;
        row.name = dictionary.name;
        row.built_in = dictionary.built_in;
        row.visible = dictionary.visible;
        row.ord = dictionary.ord;
        row.did = dictionary.did;
        row.num = qint32(dictionary.entries.size());
        addCatalogueRow(row);
    }
    return path;
}

// KeyedDatabaseWriter replaces an existing file, and m_rows is not cleared, so a second call
// writes every queued row again.
QString FixtureBuilder::writeMainStore(const QString& currentDictionary, const QString& folder)
{
    const QString dic = folderOr(folder, m_dataDirectory) + u"dic/"_s;
    makeFolder(dic);
    const QString path = dic + u"mivo.dic"_s;
    KeyedDatabaseWriter w(path, key());
    w.exec(u"CREATE TABLE dicts (did INTEGER, name TEXT, built_in INTEGER, num INTEGER, "
           u"visible INTEGER, ord INTEGER);"
           u"CREATE TABLE config (id INTEGER, name TEXT, value TEXT);"_s);
    for (const CatalogueRow& r : std::as_const(m_rows)) {
        w.run(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
              u"VALUES (?, ?, ?, ?, ?, ?)"_s,
              {r.did, r.name, r.built_in, r.num, r.visible, r.ord});
    }
    // The current dictionary is stored as the config row with id 1 and name 'dic'.
    w.run(u"INSERT INTO config (id, name, value) VALUES (1, 'dic', ?)"_s, {currentDictionary});
    w.commit();
    return path;
}

void FixtureBuilder::writeUserFiles(const QString& folder, const QStringList& commonWords)
{
    const QString dic = folderOr(folder, m_programFolder) + u"dic/"_s;
    makeFolder(dic);
    // One template set exists per key, so the key in force now picks the matching template set.
    const QString pristine = pristineUserFiles(key());
    copyReplacing(pristine + u"history.dat"_s, dic + u"history.dat"_s);
    copyReplacing(pristine + u"Learned.dat"_s, dic + u"Learned.dat"_s);
    // An empty word list copies the empty template. A non-empty list needs a fresh keyed file,
    // which costs a key derivation.
    if (commonWords.isEmpty())
        copyReplacing(pristine + u"Vocabulary.dat"_s, dic + u"Vocabulary.dat"_s);
    else
        writeVocabulary(dic + u"Vocabulary.dat"_s, key(), commonWords);
}

QString FixtureBuilder::writeRawFile(const QString& relativePath, const QByteArray& content)
{
    // relativePath is appended to root() as given, and the parent folders are made first.
    const QString path = root() + relativePath;
    makeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write is treated like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw FixtureError(u"cannot write "_s + path);
    return path;
}

void FixtureBuilder::writeSetting(const QString& section, const QString& key, const QString& value)
{
    requireActive();
    WriteSetting(section, key, value);
    // The reset makes a changed DataDir take effect in the next data directory lookup.
    ResetDataDirectory();
}

} // namespace mivo::test
