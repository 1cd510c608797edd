#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The one writer of entry bodies: the data build and every importer store what
// this writes, the page style sheet (pageHead) and the readers (bodyMarkup) rely
// on exactly this markup.
//
//   group   <div class="svover" id="pos_0N"><div class="pos"><a href="#pos_0N"
//           onClick="svover('pos_0N');">LABEL</a></div><div class="info">BLOCK</div></div>
//   block   <div class="sml">MEANING EXAMPLE* MEANING EXAMPLE* ...</div>
//   meaning <p>TEXT</p> or <p>TEXT <i>(HINT)</i></p>
//   example <div class="ex"><b>SENTENCE</b> <span>TRANSLATION</span></div>
//
// A click on a group's label folds its info (svover); the block only carries the
// colours of meanings and examples, so a group has one block for all its
// meanings. Every text is plain: trimmed and escaped with HtmlEscape, nothing
// from a source can add markup.
namespace mivo {

struct BodyExample
{
    QString sentence;
    QString translation; // the span is written also when this is empty

    bool operator==(const BodyExample&) const = default;
};

struct BodyMeaning
{
    QString text; // empty: no paragraph, the examples only
    QString hint; // shown in italics after a non-empty text
    QList<BodyExample> examples;

    bool operator==(const BodyMeaning&) const = default;
};

struct BodyGroup
{
    QString label; // part of speech; empty: the block alone, without a heading
    QList<BodyMeaning> meanings;

    bool operator==(const BodyGroup&) const = default;
};

// Groups with a label are numbered from 0 in order ("pos_00", "pos_01", ...).
// A group without meanings is left out, except a labelled one when no group has
// meanings: then the headings are the whole definition (an empty block each).
QString WriteBody(const QList<BodyGroup>& groups);

// A plain-text definition: one block with one paragraph per non-empty line,
// the paragraphs separated by a line feed so that the words of two lines never
// run together when tags are stripped. Empty for blank text.
QString PlainTextBody(const QString& text);

// A word from a spreadsheet row: one block holding the meaning as one
// paragraph (its line feeds as <br />) and, for a sample that is not blank,
// one example per line of it (<div class="ex">LINE</div>, no sentence and
// translation parts); every text escaped.
QString SheetRowBody(const QString& meaning, const QString& sample);

// One meaning paragraph for text: "<p>" + escaped text + "</p>".
QString MeaningParagraph(const QString& text);

// The markup pieces, for the readers and for the builders of other collapsible
// groups (the proposal lists of the result pages).
QString GroupId(int number);
// The opening of a group with id and its label (markup) up to the start of the
// block; ids go into the attributes and into svover's argument escaped.
QString GroupOpening(const QString& id, const QString& labelHtml);
// The label link of a group, as GroupOpening writes it.
QString GroupLabelOpening(const QString& id);
inline constexpr QStringView kGroupLabelClosing = u"</a></div>";
// Closes the info and the group.
inline constexpr QStringView kGroupClosing = u"</div></div>";
inline constexpr QStringView kBlockOpening = u"<div class=\"sml\">";
inline constexpr QStringView kBlockClosing = u"</div>";
inline constexpr QStringView kMeaningOpening = u"<p>";
inline constexpr QStringView kMeaningClosing = u"</p>";
inline constexpr QStringView kHintOpening = u" <i>(";
inline constexpr QStringView kHintClosing = u")</i>";
inline constexpr QStringView kExampleOpening = u"<div class=\"ex\"><b>";
inline constexpr QStringView kExampleMiddle = u"</b> <span>";
inline constexpr QStringView kExampleClosing = u"</span></div>";

} // namespace mivo
