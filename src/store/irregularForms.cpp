/*
 * Finds headwords of "AVA" for an English word form through its irregular_forms table. Both
 * functions first read every base listed for the lower-cased form, in rowid order, and then check
 * each base against the "AVA" headwords. IrregularBase stops at the first base that is a headword;
 * InflectionBases keeps every such base once.
 */
#include "store/irregularForms.h"

#include "store/lookup.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"

using namespace Qt::StringLiterals;

namespace mivo {

std::optional<QString> IrregularBase(TNodesDatabase& db, const QString& form)
{
    const QString ava = u"AVA"_s;
    try {
        db.EnsureAttached(ava);
        QStringList bases;
        {
            Statement st =
                db.Prepare(u"SELECT base FROM AVA.irregular_forms WHERE form = ? ORDER BY rowid"_s);
            st.bindText(1, form.toLower());
            while (st.step() == StepResult::Row)
                bases.append(st.columnText(0));
        }
        for (const QString& base : std::as_const(bases)) {
            if (HasHeadword(db, base, ava))
                return base;
        }
    } catch (const StoreError&) {
        // An older AVA without the table, or no readable AVA: no irregular step.
    }
    return std::nullopt;
}

QStringList InflectionBases(TNodesDatabase& db, const QString& form)
{
    const QString ava = u"AVA"_s;
    QStringList out;
    // A blank form, an "AVA" that cannot be attached and one without the table all return the
    // empty list before any query runs.
    if (form.trimmed().isEmpty() || !db.EnsureAttached(ava) ||
        !db.HasTable(ava, u"irregular_forms"_s))
        return out;
    try {
        QStringList bases;
        {
            Statement st =
                db.Prepare(u"SELECT base FROM AVA.irregular_forms WHERE form = ? ORDER BY rowid"_s);
            st.bindText(1, form.trimmed().toLower());
            while (st.step() == StepResult::Row)
                bases.append(st.columnText(0));
        }
        for (const QString& base : std::as_const(bases)) {
            // A form listed as its own base ("Run" → "run") is skipped, and so is a base listed
            // twice, which keeps each result once.
            if (base.compare(form.trimmed(), Qt::CaseInsensitive) == 0 || out.contains(base))
                continue;
            if (HasHeadword(db, base, ava))
                out.append(base);
        }
    } catch (const StoreError&) {
        // An unreadable AVA points nowhere.
    }
    return out;
}

} // namespace mivo
