/*
 * Picks an import format from a source file's name ending and derives the offered dictionary name
 * from the same table. Both public functions go through endingOf, so the format and the name
 * always agree about which ending matched.
 */
#include "ui/manage/importSource.h"

#include <QFileInfo>

#include <array>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

struct SourceEnding
{
    QLatin1StringView ending;
    ImportFormat format;
};

// Longer endings first: ".dsl.dz" before anything shorter could match.
constexpr std::array kEndings = {
    SourceEnding{".dsl.dz"_L1, ImportFormat::Dsl},   SourceEnding{".index"_L1, ImportFormat::Dictd},
    SourceEnding{".ifo"_L1, ImportFormat::StarDict}, SourceEnding{".dsl"_L1, ImportFormat::Dsl},
    SourceEnding{".txt"_L1, ImportFormat::Tab},      SourceEnding{".tab"_L1, ImportFormat::Tab},
    SourceEnding{".mdx"_L1, ImportFormat::Mdict},
};

// The first match in table order wins. The name must be longer than the ending, so a file called
// just ".ifo" matches nothing and gives nullptr.
const SourceEnding* endingOf(const QString& fileName)
{
    for (const SourceEnding& e : kEndings) {
        if (fileName.endsWith(e.ending, Qt::CaseInsensitive) && fileName.size() > e.ending.size())
            return &e;
    }
    return nullptr;
}

} // namespace

QString ImportSourceFilter()
{
    return u"Từ điển khác (*.ifo *.index *.dsl *.dsl.dz *.mdx *.txt *.tab);;"
           u"StarDict (*.ifo);;dictd (*.index);;DSL (*.dsl *.dsl.dz);;MDict (*.mdx);;"
           u"Văn bản: từ<TAB>nghĩa (*.txt *.tab)"_s;
}

bool ImportFormatForFile(const QString& path, ImportFormat& format)
{
    // Only the file name is matched, so the folder part of the path plays no role.
    const SourceEnding* e = endingOf(QFileInfo(path).fileName());
    if (!e)
        return false;
    format = e->format;
    return true;
}

QString DefaultImportName(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const SourceEnding* e = endingOf(fileName);
    // For example, "Lingvo.DSL.dz" becomes "Lingvo". A name with no known ending is returned
    // whole.
    return e ? fileName.chopped(e->ending.size()) : fileName;
}

} // namespace mivo
