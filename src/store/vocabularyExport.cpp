/*
 * Builds vocabulary card files from the history store or from the learned-words table.
 * HistoryCards and LearnedCards read rows newest first and keep one card per word and dictionary.
 * They release their statement and then fill each card's meaning through meaningOf's dictionary
 * lookups. VocabularyFileText turns the cards into separator-delimited lines with quoting, and
 * WriteVocabularyFile writes them through QSaveFile, so a failed write leaves an existing file
 * unchanged.
 */
#include "store/vocabularyExport.h"

#include "config/dictionaryNames.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/nodeRec.h"
#include "store/nodesDatabase.h"
#include "store/wordForms.h"
#include "text/htmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QString cardKey(const QString& word, const QString& dictionary)
{
    // The 0x1f separator keeps "ab" + "c" and "a" + "bc" apart as keys.
    return word + QChar(0x1f) + dictionary;
}

QString cutToLimit(const QString& text)
{
    if (text.size() <= kCardBackLimit)
        return text;
    // One place is kept for the ellipsis, so the result never exceeds kCardBackLimit characters.
    qsizetype end = kCardBackLimit - 1;
    // Never half of a character outside the basic plane.
    if (text.at(end).isLowSurrogate())
        --end;
    return text.left(end).trimmed() + u'…';
}

// The meaning of word: its entry in dictionary, else its base form's there,
// else the first dictionary of the list holding it. A dictionary that cannot
// be read costs this card its meaning, not the whole file.
QString meaningOf(TNodesDatabase& nodes, const QString& word, const QString& dictionary)
{
    TNodeRec entry;
    try {
        // An empty or kAuto dictionary skips both direct lookups and goes straight to LookupAuto.
        if (!dictionary.isEmpty() && dictionary != kAuto)
            Lookup(nodes, word, dictionary, entry);
        if (entry.title.isEmpty() && !dictionary.isEmpty() && dictionary != kAuto) {
            const QString base = BaseForm(nodes, word);
            if (!base.isEmpty() && base != word)
                Lookup(nodes, base, dictionary, entry);
        }
        if (entry.title.isEmpty()) {
            // Cleared so that fields left by the failed lookups do not mix into the automatic
            // result.
            entry = TNodeRec{};
            LookupAuto(nodes, word, entry);
        }
    } catch (const StoreError&) {
        return QString();
    }
    // An empty title means no dictionary had the word, and the card gets no meaning.
    return entry.title.isEmpty() ? QString() : CardBackText(entry.body);
}

QString quoted(const QString& field, QChar separator)
{
    // A leading '#' is quoted too, so a field is not read as a header line like those the tab
    // format writes. For example, a"b becomes "a""b".
    const bool needsQuotes = field.contains(separator) || field.contains(u'"') ||
                             field.contains(u'\r') || field.contains(u'\n') ||
                             field.startsWith(u'#');
    if (!needsQuotes)
        return field;
    QString doubled = field;
    doubled.replace(u"\""_s, u"\"\""_s);
    return u'"' + doubled + u'"';
}

QString line(const QStringList& fields, QChar separator)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out.append(quoted(f, separator));
    return out.join(separator) + u'\n';
}

} // namespace

ExportFormat ExportFormatFor(const QString& path)
{
    // ".CSV" also gives commas; every other ending gives tabs.
    return path.endsWith(u".csv"_s, Qt::CaseInsensitive) ? ExportFormat::Comma : ExportFormat::Tab;
}

QStringList VocabularyColumns()
{
    return {u"Từ"_s, u"Nghĩa"_s, u"Từ điển"_s, u"Ghi chú"_s};
}

QString CardBackText(const QString& body)
{
    // Non-greedy and dot-matches-all, so each paragraph is captured separately even across line
    // breaks: "<p>to run</p><p class=x>to flee</p>" gives "to run; to flee".
    static const QRegularExpression meanings(u"<p(?:\\s[^>]*)?>(.*?)</p\\s*>"_s,
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    QStringList parts;
    for (auto it = meanings.globalMatch(body); it.hasNext();) {
        const QString text = HtmlToPlainText(it.next().captured(1)).simplified();
        if (!text.isEmpty())
            parts.append(text);
    }
    // When no paragraph has text, each non-empty line of the whole body is used instead.
    if (parts.isEmpty()) {
        for (const QString& l : HtmlToPlainText(body).split(u'\n')) {
            if (!l.trimmed().isEmpty())
                parts.append(l.trimmed());
        }
    }
    return cutToLimit(parts.join(u"; "_s));
}

QList<VocabularyCard> HistoryCards(TNodesDatabase& nodes, THistoriesDatabase& histories,
                                   const THistoryCondRec& cond)
{
    QList<VocabularyCard> cards;
    const THistoryFilterSql filter = HistoryFilterSql(cond);
    // A condition that cannot be searched gives an empty list without querying.
    if (!filter.searchable)
        return cards;
    Statement st = histories.Prepare(u"SELECT title, dic_name, note FROM histories "
                                     u"WHERE title <> '__google__'"_s +
                                     filter.where + u" ORDER BY RowID DESC"_s);
    // Placeholders are numbered from 1, in the order of filter.args.
    for (int i = 0; i < filter.args.size(); ++i)
        st.bindText(i + 1, filter.args.at(i));
    QHash<QString, qsizetype> seen;
    while (st.step() == StepResult::Row) {
        const QString word = st.columnText(0).trimmed();
        const QString dictionary = st.columnText(1).trimmed();
        const QString note = st.columnText(2).trimmed();
        if (word.isEmpty())
            continue;
        const QString key = cardKey(word, dictionary);
        // Rows come newest first, so the first row kept for a key is the newest. Older duplicates
        // only fill a note that is still empty.
        if (const auto found = seen.constFind(key); found != seen.constEnd()) {
            // The newest note the word has is the one to learn with.
            VocabularyCard& card = cards[*found];
            if (card.note.isEmpty())
                card.note = note;
            continue;
        }
        seen.insert(key, cards.size());
        cards.append({.word = word, .dictionary = dictionary, .note = note});
    }
    // The history statement is done before the dictionaries are read.
    st = Statement();
    for (VocabularyCard& card : cards)
        card.meaning = meaningOf(nodes, card.word, card.dictionary);
    return cards;
}

QList<VocabularyCard> LearnedCards(TNodesDatabase& nodes)
{
    QList<VocabularyCard> cards;
    QSet<QString> seen;
    // Learned is an attached schema on the nodes connection.
    Statement st =
        nodes.Prepare(u"SELECT title, dic_name, note FROM Learned.words ORDER BY id DESC"_s);
    while (st.step() == StepResult::Row) {
        const QString word = st.columnText(0).trimmed();
        const QString dictionary = st.columnText(1).trimmed();
        // Older duplicates are dropped whole; unlike HistoryCards, their notes are not used.
        if (word.isEmpty() || seen.contains(cardKey(word, dictionary)))
            continue;
        seen.insert(cardKey(word, dictionary));
        cards.append({.word = word, .dictionary = dictionary, .note = st.columnText(2).trimmed()});
    }
    st = Statement();
    for (VocabularyCard& card : cards)
        card.meaning = meaningOf(nodes, card.word, card.dictionary);
    return cards;
}

QByteArray VocabularyFileText(const QList<VocabularyCard>& cards, ExportFormat format)
{
    const QChar separator = format == ExportFormat::Comma ? u',' : u'\t';
    QString text;
    // The tab format adds header directives and puts the column names on a "#columns:" line; the
    // comma format gets only the plain column line.
    if (format == ExportFormat::Tab) {
        text += u"#separator:Tab\n#html:false\n#columns:"_s;
        text += line(VocabularyColumns(), separator);
    } else {
        text += line(VocabularyColumns(), separator);
    }
    for (const VocabularyCard& c : cards)
        text += line({c.word, c.meaning, c.dictionary, c.note}, separator);
    return text.toUtf8();
}

void WriteVocabularyFile(const QString& path, const QList<VocabularyCard>& cards,
                         ExportFormat format)
{
    QSaveFile file(path);
    const QByteArray bytes = VocabularyFileText(cards, format);
    // A short write or a failed commit discards the temporary file that QSaveFile wrote.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The first text is for the user; the second, with errorString, is for the log.
        throw StoreError(u"Không ghi được tệp "_s + path + u". Bạn hãy chọn thư mục khác."_s,
                         u"Vocabulary file not written: "_s + path + u": "_s + file.errorString(),
                         0);
    }
}

} // namespace mivo
