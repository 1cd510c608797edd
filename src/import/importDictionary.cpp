#include "import/importDictionary.h"

#include "format/escape.h"
#include "import/bodyHtml.h"
#include "import/importError.h"
#include "store/catalogue.h"
#include "store/dictionaryResources.h"
#include "store/dictionaryWriter.h"
#include "store/dictPaths.h"
#include "store/maintenance.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr qint64 kStaleTemporaryAgeSeconds = 10 * 60;

} // namespace

qint64 ConvertDictionary(ImportFormat format, const QString& source, const QString& target,
                         const QString& passPhrase, const ImportProgress& progress,
                         const ImportOptions& options)
{
    if (!QFileInfo(source).isFile())
        throw ImportError(u"Không có file \""_s + source + u"\"."_s);
    std::unique_ptr<DictionaryReader> reader = OpenDictionaryReader(format, source, options);
    DictionaryWriter::Options writerOptions;
    if (format == ImportFormat::Mdict)
        writerOptions.tables |= DictionaryWriter::Resources;
    DictionaryWriter writer(target, passPhrase, writerOptions);
    // MDict bodies: links between entries lead within the new dictionary,
    // pictures, style sheets and sounds into its resources. Other formats
    // keep their bodies as their contracts say.
    const QString dictionary =
        format == ImportFormat::Mdict ? QFileInfo(target).completeBaseName() : QString();
    ImportEntry entry;
    TNodeRec rec;
    qint64 count = 0;
    while (reader->next(entry)) {
        rec.title = entry.headword;
        // The phonetic column holds page text, as the word editor writes it.
        rec.phonetic = entry.phonetic.isEmpty() ? QString() : HtmlEscape(entry.phonetic);
        rec.body = BodyHtml(entry, dictionary);
        writer.addEntry(rec);
        ++count;
        if (progress && (count & 1023) == 0)
            progress(reader->progressDone(), reader->progressTotal(), count);
    }
    if (count == 0)
        throw ImportError(u"File \""_s + source + u"\" không có mục từ nào để nhập."_s);
    // Pictures, sounds and style sheets: only what pages may load is kept,
    // style sheets bound to the dictionary's own resources.
    QString name;
    QByteArray data;
    qint64 resources = 0;
    while (reader->nextResource(name, data)) {
        const QString key = ResourceKey(name);
        if (!key.isEmpty() && !ResourceMimeType(key).isEmpty()) {
            if (key.endsWith(u".css"_s))
                data = SanitizeStyleSheet(QString::fromUtf8(data)).toUtf8();
            writer.addResource(key, data);
        }
        if (progress && (++resources & 63) == 0)
            progress(reader->progressDone(), reader->progressTotal(), count);
    }
    writer.finish();
    try {
        if (progress)
            progress(reader->progressTotal(), reader->progressTotal(), count);
    } catch (...) {
        // The caller stopped the import at the last moment: keep the promise
        // that a failed conversion leaves no file.
        QFile::remove(target);
        throw;
    }
    return count;
}

QString DictionaryNameSkeleton(const QString& name)
{
    // Letters of other scripts drawn like Latin ones (after case folding:
    // Cyrillic "А" is "а" by then).
    static const QHash<char32_t, char16_t> lookAlikes = {
        // Cyrillic
        {U'а', u'a'},
        {U'в', u'b'},
        {U'с', u'c'},
        {U'ԁ', u'd'},
        {U'е', u'e'},
        {U'һ', u'h'},
        {U'н', u'h'},
        {U'і', u'i'},
        {U'ј', u'j'},
        {U'к', u'k'},
        {U'ӏ', u'l'},
        {U'м', u'm'},
        {U'о', u'o'},
        {U'р', u'p'},
        {U'ԛ', u'q'},
        {U'ѕ', u's'},
        {U'т', u't'},
        {U'у', u'y'},
        {U'ү', u'y'},
        {U'ѵ', u'v'},
        {U'ԝ', u'w'},
        {U'х', u'x'},
        {U'ҽ', u'e'},
        // Greek
        {U'α', u'a'},
        {U'β', u'b'},
        {U'ϲ', u'c'},
        {U'ε', u'e'},
        {U'η', u'h'},
        {U'ι', u'i'},
        {U'κ', u'k'},
        {U'μ', u'm'},
        {U'ν', u'n'},
        {U'ο', u'o'},
        {U'ρ', u'p'},
        {U'τ', u't'},
        {U'υ', u'y'},
        {U'χ', u'x'},
        {U'ζ', u'z'},
    };
    QString folded;
    for (const char32_t c :
         name.normalized(QString::NormalizationForm_KC).toCaseFolded().toUcs4()) {
        // Invisible characters (zero-width spaces and joiners, marks of direction).
        if (QChar::category(c) == QChar::Other_Format)
            continue;
        const auto look = lookAlikes.constFind(c);
        if (look != lookAlikes.cend())
            folded += QChar(*look);
        else
            folded += QString::fromUcs4(&c, 1);
    }
    return folded;
}

void CheckNewDictionaryName(TNodesDatabase& db, const QString& name)
{
    bool valid =
        !name.trimmed().isEmpty() && name == name.trimmed() && name != u"."_s && name != u".."_s;
    for (const QChar c : name) {
        // '|' separates the dictionary from the word in the page's links.
        if (c == u'"' || c == u'\'' || c == u'/' || c == u'\\' || c == u'|' ||
            c.category() == QChar::Other_Control)
            valid = false;
    }
    if (!valid)
        throw ImportError(u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s);
    // The file name and the writer's temporary name beside it must fit the
    // file system's 255 bytes.
    if (name.size() > kMaxDictionaryNameLength ||
        name.toUtf8().size() > kMaxDictionaryNameLength * 2)
        throw ImportError(u"Tên từ điển dài quá (tối đa "_s +
                          QString::number(kMaxDictionaryNameLength) +
                          u" ký tự) - Vui lòng sửa lại"_s);
    if (IsReservedDictionaryName(name) || IsReservedDictionaryName(DictionaryNameSkeleton(name)))
        throw ImportError(u"Tên \""_s + name +
                          u"\" được chương trình dùng riêng. Hãy chọn tên khác."_s);
    const QString path = DictFileName(name);
    if (path.isEmpty())
        throw ImportError(u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s);
    // Taken: the same name ignoring case, or one that looks the same
    // ("АVA" in Cyrillic beside "AVA").
    const QString skeleton = DictionaryNameSkeleton(name);
    QString taken = QFileInfo::exists(path) ? name : QString();
    Statement st = db.Prepare(u"SELECT name FROM dicts"_s);
    while (taken.isEmpty() && st.step() == StepResult::Row) {
        const QString existing = st.columnText(0);
        if (DictionaryNameSkeleton(existing) == skeleton)
            taken = existing;
    }
    if (taken.isEmpty()) {
        const QDir dic(QFileInfo(path).absolutePath());
        for (const QString& file : dic.entryList({u"*.dic"_s}, QDir::Files)) {
            if (DictionaryNameSkeleton(file.chopped(4)) == skeleton) {
                taken = file.chopped(4);
                break;
            }
        }
    }
    if (taken == name)
        throw ImportError(u"Từ điển \""_s + name +
                          u"\" đã có. Hãy chọn tên khác (từ điển cũ không bị ghi đè)."_s);
    if (!taken.isEmpty())
        throw ImportError(u"Tên \""_s + name + u"\" trông giống hệt tên từ điển đã có \""_s +
                          taken + u"\". Hãy chọn tên khác."_s);
}

ImportResult ImportDictionary(TNodesDatabase& db, ImportFormat format, const QString& name,
                              const QString& source, const ImportProgress& progress,
                              const ImportOptions& options)
{
    CheckNewDictionaryName(db, name);
    // A dictionary past the limit would be written and registered but never
    // attached nor listed.
    const int limit = DictionaryLimit(db);
    if (db.LoadCatalogue().size() >= limit)
        throw ImportError(DictionaryLimitMessage(limit));
    ImportResult result;
    result.path = DictFileName(name);
    // Temporary files of an import that was killed would stay for good. A live
    // writer spills its page cache into its file or finishes well within ten
    // minutes, so an older file belongs to no running import.
    RemoveStaleTemporaryFiles(QFileInfo(result.path).absolutePath(), kStaleTemporaryAgeSeconds);
    result.entries = ConvertDictionary(format, source, result.path, QString(), progress, options);
    try {
        db.Exec(u"BEGIN"_s);
        try {
            TDictRec rec;
            rec.did = qint16(MaxDid(db) + 1);
            rec.name = name;
            rec.visible = true;
            if (AddCatalogueEntry(db, rec) == 0)
                throw ImportError(u"Từ điển \""_s + name + u"\" đã có trong danh sách."_s);
            SetEntryCount(db, name, int(result.entries));
            db.Exec(u"COMMIT"_s);
            result.did = rec.did;
        } catch (...) {
            try {
                db.Exec(u"ROLLBACK"_s);
            } catch (const StoreError&) {
                // The transaction is gone already; nothing was committed.
            }
            throw;
        }
    } catch (...) {
        QFile::remove(result.path);
        throw;
    }
    return result;
}

} // namespace mivo
