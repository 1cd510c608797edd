#include "render/drillRecord.h"

#include "render/bodyMarkup.h"
#include "text/htmlText.h"
#include "text/textHelpers.h"

using namespace Qt::StringLiterals;

namespace mivo {

TPravoNodeRec DrillRecordFor(const TNodeRec& entry)
{
    TPravoNodeRec r;
    r.title = entry.title.trimmed();
    r.pos = PartOfSpeechAbbreviation(entry.body);
    r.phonetic = entry.phonetic.trimmed();
    // The short form: the first meaning only. Bodies hold escaped text; the
    // drill program shows plain text.
    QString meaning = DecodeHtmlEntities(StripTags(SummarizeMeanings(entry.body, 2))).trimmed();
    if (meaning.size() > kDrillMeaningLength)
        meaning = QString(meaning.left(kDrillMeaningLength) + u"..."_s).trimmed();
    r.meaning = meaning;
    r.example = DecodeHtmlEntities(FirstExample(entry.body));
    return r;
}

} // namespace mivo
