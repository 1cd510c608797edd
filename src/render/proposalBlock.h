#pragma once

#include "store/entrySearch.h"

#include <QString>
#include <QStringList>

#include <optional>

// Proposal lists: the entries the wildcard and exhaustive searches find in one
// dictionary, as the collapsible group the result pages show, or as text.
namespace mivo {

class TNodesDatabase;

// A collapsible group headed by the dictionary name, listing each entry up to
// the first empty title as a link showing "title|name" that looks title up in
// name through the page file (the word command with the apostrophe marker);
// "" when the first title is empty.
QString BuildProposalBlock(const TFuzzyTotal& list, const QString& name);

// The same list as text: "title|name" per entry, up to the first empty title.
QStringList ProposalLines(const TFuzzyTotal& list, const QString& name);

// WildcardMatches as a proposal block, or "".
QString WildcardSearch(TNodesDatabase& db, const QString& text, const QString& name);

// FullTextMatches as a proposal block or ""; std::nullopt when not searched.
std::optional<QString> FullTextSearch(TNodesDatabase& db, const QString& text, const QString& name,
                                      FullTextMethod method = FullTextMethod::Auto);

} // namespace mivo
