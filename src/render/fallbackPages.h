#pragma once

#include "net/vendorService.h"
#include "net/webHosts.h"
#include "render/proposalBlock.h"
#include "store/nodeRec.h"

#include <QString>

// The pages the lookup flow shows when no single entry answers: the not-found
// page, the "did you mean" lists and the exhaustive-search result list. Each is
// an entry with a special headword and body that the result page then shows.
// The lists are proposal blocks (proposalBlock.h, included for the lookup flow).
namespace mivo {

class TNodesDatabase;

// The headword of a "did you mean" page for the dictionary selection (markup:
// the selection in a smaller brown line).
QString DidYouMeanTitle(const QString& selection);

// The body of the not-found page for word, looked up in selection: the message,
// then the exhaustive search, web search, encyclopedia and suggestion items.
QString BuildNotFoundBody(const QString& word, const QString& selection,
                          const VendorService& vendor, const WebHosts& hosts = WebHosts());

// The not-found entry: headword "Rất tiếc", body BuildNotFoundBody. Not a list.
TNodeRec NotFoundEntry(const QString& word, const QString& selection, const VendorService& vendor,
                       const WebHosts& hosts = WebHosts());

// Appends to entry.body the proposal block of word from each visible dictionary
// (only the selected one unless selection is "Auto"); for each block found the
// headword becomes DidYouMeanTitle(selection). True when a block was found (the
// page is then a result list).
bool AddDidYouMean(TNodesDatabase& db, const QString& word, const QString& selection,
                   TNodeRec& entry);

// The exhaustive search for text in dictionary ("Auto": every visible
// dictionary in order): headword "VÉT CẠN tìm thấy:", the result blocks as the
// body, text as the highlight. True when the page is a result list (a block was
// found, or a single dictionary was searched).
bool BuildExhaustiveSearchEntry(TNodesDatabase& db, const QString& text, const QString& dictionary,
                                TNodeRec& entry);

} // namespace mivo
