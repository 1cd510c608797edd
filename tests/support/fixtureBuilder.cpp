#include "fixtureBuilder.h"

#include "config/dataDirectory.h"
#include "config/preferences.h"
#include "config/programFolder.h"
#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo::test {

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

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

const QString kNodesStandard =
    u"CREATE TABLE nodes (nid INTEGER PRIMARY KEY, title TEXT, body TEXT, phonetic TEXT, "
    u"created DATETIME, changed DATETIME, dict TEXT, original TEXT, synonyms TEXT, "
    u"antonyms TEXT, related TEXT, picture TEXT, link_id INTEGER, has_sound INTEGER);"_s;
const QString kNodesKaraoke =
    u"CREATE TABLE nodes (nid INTEGER PRIMARY KEY, title TEXT, body TEXT, phonetic TEXT, "
    u"created DATETIME, changed DATETIME, dict TEXT, original TEXT, synonyms TEXT, "
    u"antonyms TEXT, composer TEXT, picture TEXT, link_id INTEGER, has_sound INTEGER, "
    u"favourite TEXT, title_kodau TEXT, composer_kodau TEXT, body_kodau TEXT);"_s;

void writeHistory(const QString& path, const QString& key)
{
    KeyedDatabaseWriter w(path, key);
    w.exec(u"CREATE TABLE histories (id INTEGER, title TEXT, dic_name TEXT, "
           u"searched_on DATETIME, result TEXT, learned TEXT, note TEXT DEFAULT '', "
           u"user TEXT);"
           u"CREATE INDEX histories_title ON histories(title);"_s);
    w.commit();
}

void writeLearned(const QString& path, const QString& key)
{
    KeyedDatabaseWriter w(path, key);
    w.exec(u"CREATE TABLE words (id INTEGER, dic_name TEXT, title TEXT, learned_on TEXT, "
           u"user TEXT, note TEXT);"
           u"CREATE INDEX words_title ON words(title, dic_name);"_s);
    w.commit();
}

void writeVocabulary(const QString& path, const QString& key, const QStringList& words)
{
    KeyedDatabaseWriter w(path, key);
    w.exec(u"CREATE TABLE commons (id INTEGER PRIMARY KEY, title TEXT, learned TEXT);"
           u"CREATE INDEX commons_title ON commons(title);"_s);
    for (const QString& word : words)
        w.run(u"INSERT INTO commons (title, learned) VALUES (?, ?)"_s, {word, u"chưa"_s});
    w.commit();
}

// Empty user files made once per process and key, then copied: each keyed
// file costs a key derivation to create.
QString pristineUserFiles(const QString& key)
{
    static QTemporaryDir cache;
    static QMap<QString, QString> folders;
    const auto found = folders.constFind(key);
    if (found != folders.constEnd())
        return *found;
    const QString folder = cache.path() + u'/' + QString::number(folders.size()) + u'/';
    makeFolder(folder);
    writeHistory(folder + u"history.dat"_s, key);
    writeLearned(folder + u"Learned.dat"_s, key);
    writeVocabulary(folder + u"Vocabulary.dat"_s, key, {});
    folders.insert(key, folder);
    return folder;
}

void copyReplacing(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw FixtureError(u"cannot copy to "_s + to);
}

} // namespace

FixtureBuilder::FixtureBuilder() : m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        throw FixtureError(u"cannot create a temporary folder"_s);
    makeFolder(root() + u"program/dic"_s);
    // Keep the spelling ProgramFolder() gives, so activity checks compare equal.
    SetProgramFolder(root() + u"program/"_s);
    m_programFolder = ProgramFolder();
    m_dataDirectory = m_programFolder;
    ResetDataDirectory();
}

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

QString FixtureBuilder::key() const
{
    requireActive();
    return settings::StoreKey();
}

QString FixtureBuilder::folderOr(const QString& folder, const QString& fallback) const
{
    return folder.isEmpty() ? fallback : withSlash(folder);
}

QString FixtureBuilder::useSeparateDataDirectory()
{
    m_dataDirectory = root() + u"data/Mivo/"_s;
    makeFolder(m_dataDirectory + u"dic"_s);
    writeSetting(u"Preferences"_s, u"DataDir"_s, m_dataDirectory);
    return m_dataDirectory;
}

qint16 FixtureBuilder::nextDid() const
{
    qint16 most = 0;
    for (const CatalogueRow& r : m_rows)
        most = std::max(most, r.did);
    return qint16(most + 1);
}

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
    KeyedDatabaseWriter w(path, key());
    w.exec((karaoke ? kNodesKaraoke : kNodesStandard) +
           u"CREATE INDEX nodes_title ON nodes(title);"_s);

    const bool kodau = (dictionary.tables & KodauTable) != 0;
    if (kodau) {
        w.exec(u"CREATE TABLE nodes_kodau (nid INTEGER, title_kodau TEXT);"
               u"CREATE INDEX nodes_kodau_title ON nodes_kodau(title_kodau);"_s);
    }

    const QString insertNode =
        u"INSERT INTO nodes (nid, title, body, phonetic, created, changed, dict, original, "
        u"synonyms, antonyms, "_s +
        (karaoke ? u"composer, picture, link_id, has_sound, favourite, title_kodau, "
                   u"composer_kodau, body_kodau) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   u"?, ?, ?, ?, ?, ?)"_s
                 : u"related, picture, link_id, has_sound) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   u"?, ?, ?, ?, ?)"_s);
    qint32 nid = 0;
    for (const NodeEntry& e : dictionary.entries) {
        nid = e.nid != 0 ? e.nid : nid + 1;
        const QString titleKodau = e.title_kodau.isNull() ? e.title : e.title_kodau;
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
        if (karaoke) {
            values << text(e.favourite) << text(titleKodau) << text(e.composer_kodau)
                   << text(e.body_kodau);
        }
        w.run(insertNode, values);
        if (kodau) {
            w.run(u"INSERT INTO nodes_kodau (nid, title_kodau) VALUES (?, ?)"_s,
                  {nid, text(titleKodau)});
        }
    }

    if ((dictionary.tables & IdiomsTable) || !dictionary.idioms.isEmpty()) {
        w.exec(u"CREATE VIRTUAL TABLE idioms USING fts3(title, body);"_s);
        for (const IdiomEntry& i : dictionary.idioms)
            w.run(u"INSERT INTO idioms (title, body) VALUES (?, ?)"_s,
                  {text(i.title), text(i.body)});
    }
    if ((dictionary.tables & WordFamiliesTable) || !dictionary.wordFamilies.isEmpty()) {
        w.exec(u"CREATE TABLE word_families (link_id INTEGER, n TEXT, adj TEXT, v TEXT, "
               u"adv TEXT);"_s);
        for (const WordFamilyEntry& f : dictionary.wordFamilies)
            w.run(u"INSERT INTO word_families (link_id, n, adj, v, adv) VALUES (?, ?, ?, ?, ?)"_s,
                  {f.link_id, text(f.n), text(f.adj), text(f.v), text(f.adv)});
    }
    if ((dictionary.tables & BooksTable) || !dictionary.books.isEmpty()) {
        w.exec(u"CREATE TABLE books (title_vi TEXT, abbr_vi TEXT, abbr1 TEXT, abbr2 TEXT, "
               u"abbr3 TEXT, abbr_en TEXT, tag TEXT);"_s);
        for (const BookEntry& b : dictionary.books)
            w.run(u"INSERT INTO books (title_vi, abbr_vi, abbr1, abbr2, abbr3, abbr_en, tag) "
                  u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                  {text(b.title_vi), text(b.abbr_vi), text(b.abbr1), text(b.abbr2), text(b.abbr3),
                   text(b.abbr_en), text(b.tag)});
    }
    if ((dictionary.tables & SourceTable) || !dictionary.sources.isEmpty()) {
        w.exec(u"CREATE TABLE source (title TEXT);"_s);
        for (const QString& s : dictionary.sources)
            w.run(u"INSERT INTO source (title) VALUES (?)"_s, {text(s)});
    }
    if ((dictionary.tables & PixTable) || !dictionary.pictures.isEmpty()) {
        w.exec(u"CREATE TABLE pix (nid INTEGER, img BLOB);"_s);
        for (const PictureEntry& p : dictionary.pictures)
            w.run(u"INSERT INTO pix (nid, img) VALUES (?, ?)"_s, {p.nid, p.img});
    }
    w.commit();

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
    w.run(u"INSERT INTO config (id, name, value) VALUES (1, 'dic', ?)"_s, {currentDictionary});
    w.commit();
    return path;
}

void FixtureBuilder::writeUserFiles(const QString& folder, const QStringList& commonWords)
{
    const QString dic = folderOr(folder, m_programFolder) + u"dic/"_s;
    makeFolder(dic);
    const QString pristine = pristineUserFiles(key());
    copyReplacing(pristine + u"history.dat"_s, dic + u"history.dat"_s);
    copyReplacing(pristine + u"Learned.dat"_s, dic + u"Learned.dat"_s);
    if (commonWords.isEmpty())
        copyReplacing(pristine + u"Vocabulary.dat"_s, dic + u"Vocabulary.dat"_s);
    else
        writeVocabulary(dic + u"Vocabulary.dat"_s, key(), commonWords);
}

QString FixtureBuilder::writeRawFile(const QString& relativePath, const QByteArray& content)
{
    const QString path = root() + relativePath;
    makeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw FixtureError(u"cannot write "_s + path);
    return path;
}

void FixtureBuilder::writeSetting(const QString& section, const QString& key, const QString& value)
{
    requireActive();
    WriteSetting(section, key, value);
    ResetDataDirectory();
}

} // namespace mivo::test
