/*
 * Maps a format name to its ImportFormat and hands a source path to the matching per-format
 * factory. Callers parse the name first, then open the reader with the parsed value.
 */
#include "import/dictionaryReader.h"

using namespace Qt::StringLiterals;

namespace mivo {

// The match is exact and case-sensitive: "StarDict" or " tab" return false. On failure format is
// left as it was.
bool ParseImportFormat(const QString& text, ImportFormat& format)
{
    static const struct
    {
        QString name;
        ImportFormat format;
    } kFormats[] = {{u"stardict"_s, ImportFormat::StarDict}, {u"dictd"_s, ImportFormat::Dictd},
                    {u"dsl"_s, ImportFormat::Dsl},           {u"tab"_s, ImportFormat::Tab},
                    {u"fvdp"_s, ImportFormat::Fvdp},         {u"mdict"_s, ImportFormat::Mdict}};
    for (const auto& f : kFormats) {
        if (f.name == text) {
            format = f.format;
            return true;
        }
    }
    return false;
}

// Only the MDict factory receives options; every other format opens from the path alone.
std::unique_ptr<DictionaryReader> OpenDictionaryReader(ImportFormat format, const QString& source,
                                                       const ImportOptions& options)
{
    switch (format) {
    case ImportFormat::StarDict:
        return OpenStarDictReader(source);
    case ImportFormat::Dictd:
        return OpenDictdReader(source);
    case ImportFormat::Dsl:
        return OpenDslReader(source);
    case ImportFormat::Tab:
        return OpenTabReader(source);
    case ImportFormat::Fvdp:
        return OpenFvdpReader(source);
    case ImportFormat::Mdict:
        return OpenMdictReader(source, options);
    }
    // Reached only for an ImportFormat value outside the listed enumerators, since each one
    // returns above.
    return nullptr;
}

} // namespace mivo
