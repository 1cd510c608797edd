#pragma once

#include "store/nodeRec.h"

#include <QByteArray>
#include <QString>

namespace mivo {

class TNodesDatabase;

// Fills entry with the entry of dictionary name whose headword is exactly word
// (SQLite '=': case and diacritics count). "AVA" and "Karaoke" then try the
// headword without diacritics (nodes_kodau); "Bible" reads scripture references
// (ScriptureLookup). Writes nothing when the dictionary file is missing; found
// means a non-empty entry.title afterwards. Fields not read from the store keep
// the caller's values; so does a dictionary found damaged when it was attached
// (EnsureAttached). Throws StoreError when the dictionary file exists but the
// store cannot read it otherwise (not attached, damaged past its schema).
void Lookup(TNodesDatabase& db, const QString& word, const QString& name, TNodeRec& entry);

// The lookup of the "Auto" pseudo-dictionary: Lookup in each dictionary of the
// dictionary list in order ("Auto" and "Vocabulary" skipped) until one yields a
// title; entry.dic_name then names that dictionary.
void LookupAuto(TNodesDatabase& db, const QString& word, TNodeRec& entry);

// True when dictionary name has a headword exactly word with a non-zero nid;
// false for a dictionary found damaged.
bool HasHeadword(TNodesDatabase& db, const QString& word, const QString& name);

// The headword of the entry nid + 1 (nid - 1) of dictionary name; "" when none.
// The grammar reader pages through its lessons with them.
QString NextTitle(TNodesDatabase& db, const QString& name, qint32 nid);
QString PreviousTitle(TNodesDatabase& db, const QString& name, qint32 nid);

// The picture of grammar lesson nid as stored; empty when the lesson has none
// or the course is not installed.
QByteArray GrammarPictureData(TNodesDatabase& db, qint32 nid);

// Writes the picture of grammar lesson nid to the theme folder as grammar.gif,
// replacing that file at once (written aside, then renamed). True when a
// picture was written; false when the lesson has none or the file cannot be
// written.
bool GrammarPicture(TNodesDatabase& db, qint32 nid);

} // namespace mivo
