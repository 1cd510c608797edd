#pragma once

#include "import/dictionaryReader.h"

#include <QString>

namespace mivo {

// The file chooser filter of the sources the manager imports.
QString ImportSourceFilter();

// The format of a source by its file name: ".ifo" StarDict, ".index" dictd,
// ".dsl"/".dsl.dz" DSL, ".mdx" MDict, ".txt"/".tab" tab-separated (case
// ignored). False
// for any other name.
bool ImportFormatForFile(const QString& path, ImportFormat& format);

// The name offered for the new dictionary: the file name without those endings.
QString DefaultImportName(const QString& path);

} // namespace mivo
