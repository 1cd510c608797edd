#pragma once

#include <QString>

namespace mivo {

class TNodesDatabase;

// The word an inflected English word comes from: first an irregular form of
// AVA's table (IrregularBase: went → go, had → have), then the suffix rules
// (plural, possessive, past tense, comparative, superlative, -ing form, -ly
// adverb), confirmed against the headwords of "AVA" where the rules allow a
// choice; the word itself when nothing applies (it is Vietnamese, or it is no
// listed form and has a space or is shorter than 4 characters). Never throws: a
// store failure returns the form reached so far.
QString BaseForm(TNodesDatabase& db, const QString& word);

// The word family (n, adj, v, adv) of an "AVA" entry, each the dictionary's own
// text; all empty when linkId is not positive or has no family.
struct WordFamilyRow
{
    QString n{};
    QString adj{};
    QString v{};
    QString adv{};

    bool isEmpty() const { return n.isEmpty() && adj.isEmpty() && v.isEmpty() && adv.isEmpty(); }
    bool operator==(const WordFamilyRow&) const = default;
};
WordFamilyRow WordFamily(TNodesDatabase& db, qint32 linkId);

} // namespace mivo
