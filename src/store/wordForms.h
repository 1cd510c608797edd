#pragma once

#include <QString>

namespace mivo {

class TNodesDatabase;

// The word an inflected English word comes from (plural, possessive, past
// tense, comparative, superlative, -ing form, -ly adverb), confirmed against the
// headwords of "AVA" where the rules allow a choice; the word itself when no
// rule applies (it has a space, is Vietnamese or is shorter than 4 characters).
// Never throws: a store failure returns the form reached so far.
QString BaseForm(TNodesDatabase& db, const QString& word);

// Links to the idioms of "AVA" whose title contains word (full-text match),
// except an idiom titled exactly word, separated by ", ". Empty when count is not
// positive, for a did-you-mean heading, for no match and for a word the full-text
// engine rejects as a query.
QString IdiomLinks(TNodesDatabase& db, const QString& word, int count);

// The word family lines (n, adj, v, adv) of an "AVA" entry; empty when linkId is
// not positive or has no family.
QString WordFamily(TNodesDatabase& db, qint32 linkId);

} // namespace mivo
