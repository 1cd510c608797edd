#pragma once

#include "import/importEntry.h"

#include <QString>

#include <memory>

namespace mivo {

enum class ImportFormat
{
    StarDict, // .ifo + .idx/.idx.gz + .dict/.dict.dz (+ .syn)
    Dictd,    // .index + .dict/.dict.dz
    Dsl,      // ABBYY Lingvo .dsl/.dsl.dz, UTF-16 or UTF-8
    Tab,      // word TAB definition per line, \n escapes
    Fvdp,     // the @-text format of the Free Vietnamese Dictionary Project
    Mdict,    // MDict .mdx (1.2, 2.0, 3.0)
};

// What some sources need besides the file: an MDict dictionary encrypted for
// its registered user opens with the registration code and the e-mail (or
// device id) it was issued to.
struct ImportOptions
{
    QString regCode;
    QString userId;
};

// "stardict", "dictd", "dsl", "tab", "fvdp", "mdict"; false for anything else.
bool ParseImportFormat(const QString& text, ImportFormat& format);

// Reads one source dictionary entry by entry. Opening checks what can be
// checked up front (files present, headers, index consistency); next() throws
// ImportError on broken data met on the way.
class DictionaryReader
{
public:
    virtual ~DictionaryReader() = default;

    // The next entry with a headword and a definition; false at the end.
    virtual bool next(ImportEntry& entry) = 0;

    // After the last entry: the next resource the dictionary brings along
    // (a picture, sound or style sheet; name as in the source), false at the
    // end. Most formats have none.
    virtual bool nextResource(QString& name, QByteArray& data)
    {
        Q_UNUSED(name);
        Q_UNUSED(data);
        return false;
    }

    // Progress in units of the reader's choice (entries or bytes).
    virtual qint64 progressTotal() const = 0;
    virtual qint64 progressDone() const = 0;
};

// The reader for format on source (for StarDict the .ifo file, for dictd the
// .index file, otherwise the file itself). Throws ImportError.
std::unique_ptr<DictionaryReader> OpenDictionaryReader(ImportFormat format, const QString& source,
                                                       const ImportOptions& options = {});

// One factory per format, each in its reader's source file.
std::unique_ptr<DictionaryReader> OpenStarDictReader(const QString& ifoPath);
std::unique_ptr<DictionaryReader> OpenDictdReader(const QString& indexPath);
std::unique_ptr<DictionaryReader> OpenDslReader(const QString& path);
std::unique_ptr<DictionaryReader> OpenTabReader(const QString& path);
std::unique_ptr<DictionaryReader> OpenFvdpReader(const QString& path);
std::unique_ptr<DictionaryReader> OpenMdictReader(const QString& mdxPath,
                                                  const ImportOptions& options);

} // namespace mivo
