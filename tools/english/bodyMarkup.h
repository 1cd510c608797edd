#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::english {

// One example: the sentence and its translation (may be empty; the span is
// written anyway so every example block ends with "</span></div>").
struct Example
{
    QString sentence;
    QString translation;
};

// One meaning block ("sml"): the meaning, an optional hint shown after it in
// italics, and its examples. An empty meaning writes no "p" (examples only).
struct Meaning
{
    QString text;
    QString hint;
    QList<Example> examples;
};

// One collapsible group: a part of speech with its meanings.
struct PosGroup
{
    QString label; // Vietnamese part-of-speech name, "danh từ", ...
    QList<Meaning> meanings;
};

// The entry body: one group per part of speech numbered from 0 ("pos_00",
// "pos_01", ...). All texts are plain and escaped here.
QString BuildBody(const QList<PosGroup>& groups);

// Plain text as HTML text (<, >, &, ").
QString Html(const QString& text);

} // namespace mivo::english
