#include "render/wordFamilyLines.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString WordFamilyLines(const WordFamilyRow& family)
{
    // The forms are the dictionary's own markup, like its bodies.
    QString out;
    if (!family.n.isEmpty())
        out += u"<b>n: </b>"_s + family.n;
    if (!family.adj.isEmpty())
        out += u"<br /><b>adj: </b>"_s + family.adj;
    if (!family.v.isEmpty())
        out += u"<br /><b>v: </b>"_s + family.v;
    if (!family.adv.isEmpty())
        out += u"<br /><b>adv: </b>"_s + family.adv;
    return out;
}

} // namespace mivo
