#include "store/wordForms.h"

#include "config/dictionaryNames.h"
#include "store/irregularForms.h"
#include "store/lookup.h"
#include "store/nodesDatabase.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

bool known(TNodesDatabase& db, const QString& candidate)
{
    return HasHeadword(db, candidate, u"AVA"_s);
}

bool isAddOrCall(const QString& stem)
{
    return stem == u"add"_s || stem == u"call"_s;
}

// The suffix rules on w (trimmed, at least 4 characters). Letters are removed
// by blanking them; the caller's trim drops the blanks. Returns the base form,
// or leaves the form reached so far in w when a lookup fails.
QString baseFormOf(TNodesDatabase& db, QString& w)
{
    const qsizetype n = w.size();
    // The letter at position back from the end: 1 is the last letter.
    auto at = [&w, n](qsizetype back) -> QChar& { return w[n - back]; };

    if (w.endsWith(u"'s"_s))
        return w.left(n - 2);

    if (w.endsWith(u's')) {
        at(1) = u' ';
        if (known(db, w.trimmed()))
            return w.trimmed();
        if (at(2) == u'e') {
            const QChar c = at(3);
            const QStringView pair = QStringView(w).mid(n - 4, 2);
            if (c == u'o' || c == u'x' || c == u's' || c == u'z' || pair == u"ch" ||
                pair == u"sh") {
                at(2) = u' '; // potatoes, boxes, buses, churches, dishes
            } else if (c == u'i') {
                at(2) = u' '; // cities
                at(3) = u'y';
            } else if (c == u'v') {
                const QString withFe = w.left(n - 3) + u"fe"_s;
                if (known(db, withFe))
                    return withFe; // knives
                at(2) = u' ';      // wolves
                at(3) = u'f';
            }
        }
        return w.trimmed();
    }

    if (w.endsWith(u"ed"_s) || w.endsWith(u"er"_s)) {
        if (w == u"filled"_s)
            return u"fill"_s;
        const QString lessOne = w.left(n - 1);
        if (known(db, lessOne))
            return lessOne; // used, larger
        at(1) = u' ';
        at(2) = u' ';
        if (known(db, w.trimmed()))
            return w.trimmed(); // played, taller
        if (at(3) == at(4) && !isAddOrCall(w.trimmed()))
            at(3) = u' '; // stopped
        if (at(3) == u'i')
            at(3) = u'y'; // carried, happier
        return w.trimmed();
    }

    if (w.endsWith(u"est"_s)) {
        const QString withE = w.left(n - 3) + u"e"_s;
        if (known(db, withE))
            return withE; // latest
        at(1) = at(2) = at(3) = u' ';
        if (n - 3 >= 2 && at(4) == at(5))
            at(4) = u' '; // biggest
        if (at(4) == u'i')
            at(4) = u'y'; // happiest
        return w.trimmed();
    }

    if (w.endsWith(u"ing"_s)) {
        const QString withE = w.left(n - 3) + u"e"_s;
        if (known(db, withE))
            return withE; // making
        at(1) = at(2) = at(3) = u' ';
        if (n >= 5 && at(4) == at(5) && !isAddOrCall(w.trimmed()))
            at(4) = u' '; // running; calling keeps "call"
        return w.trimmed();
    }

    if (w.endsWith(u'y')) {
        const QString withE = w.left(n - 1) + u"e"_s;
        if (known(db, withE))
            return withE; // gently, simply
    }
    return w;
}

} // namespace

QString BaseForm(TNodesDatabase& db, const QString& word)
{
    if (IsVietnameseText(word, kAuto))
        return word;
    // Irregular forms first, short ones too (had, men): the suffix rules would
    // only guess (better → bet).
    if (std::optional<QString> base = IrregularBase(db, word.trimmed()))
        return *base;
    if (HasSpace(word) || word.size() < 4)
        return word;
    QString w = word.trimmed();
    if (w.size() < 4)
        return w; // only blanks made it long enough
    try {
        return baseFormOf(db, w);
    } catch (const StoreError&) {
        return w.trimmed();
    }
}

WordFamilyRow WordFamily(TNodesDatabase& db, qint32 linkId)
{
    if (linkId <= 0 || !db.HasTable(u"AVA"_s, u"word_families"_s))
        return {};
    Statement st =
        db.Prepare(u"SELECT n,adj,v,adv FROM AVA.word_families WHERE link_id = ? LIMIT 1"_s);
    st.bindInt(1, linkId);
    if (st.step() != StepResult::Row)
        return {};
    return {.n = st.columnText(0),
            .adj = st.columnText(1),
            .v = st.columnText(2),
            .adv = st.columnText(3)};
}

} // namespace mivo
