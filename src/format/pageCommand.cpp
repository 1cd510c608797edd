/*
 * Writes and reads the command strings that pages pass back through external.ShowURL: word lookups
 * "word|dictionary" with an optional load suffix, the learned marks "word^" and "!word", the
 * grammar list, and keyword commands from a fixed table. ParsePageCommand matches a keyword head
 * first, refuses any other text that contains a keyword, and only then reads the text as a word.
 * Apostrophes are carried two ways: word commands use kApostropheMarker, and keyword arguments use
 * kKeywordApostrophe.
 */
#include "format/pageCommand.h"

#include "format/pageText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

// Every apostrophe becomes the page-text marker, and UnescapeApostrophes turns the marker back
// into an apostrophe.
QString EscapeApostrophes(const QString& text)
{
    QString s = text;
    return s.replace(u'\'', kApostropheMarker.toString());
}

QString UnescapeApostrophes(const QString& text)
{
    QString s = text;
    return s.replace(kApostropheMarker.toString(), u"'"_s);
}
namespace {

constexpr QStringView kGrammarList = u"grammar.html";

// Stands for an apostrophe in the argument of a keyword command.
constexpr QStringView kKeywordApostrophe = u"xxx-xxx";

enum class Argument
{
    None,
    Encoded, // apostrophes as kKeywordApostrophe
    AsItIs,
};

struct Keyword
{
    PageCommandKind kind;
    QStringView text;
    Argument argument;
};

// Kinds that no page sends still belong here: a command holding their
// keyword must never be taken for a word.
constexpr Keyword kKeywords[] = {
    {PageCommandKind::Play, u"mivo_play", Argument::Encoded},
    {PageCommandKind::Stop, u"mivo_stop", Argument::None},
    {PageCommandKind::PlayAll, u"mivo_play_all", Argument::None},
    {PageCommandKind::StopAll, u"mivo_stop_all", Argument::None},
    {PageCommandKind::OriginalWordPlay, u"mivo_originalword_play", Argument::Encoded},
    {PageCommandKind::OriginalWordStop, u"mivo_originalword_stop", Argument::None},
    {PageCommandKind::Learned, u"mivo_learned", Argument::Encoded},
    {PageCommandKind::RemoveLearned, u"mivo_removelearned", Argument::Encoded},
    {PageCommandKind::AllLearned, u"mivo_all_learned", Argument::None},
    {PageCommandKind::Pravo, u"mivo_pravo", Argument::Encoded},
    {PageCommandKind::EditPravo, u"mivo_edit_pravo", Argument::None},
    {PageCommandKind::SyncPravo, u"mivo_sync_pravo", Argument::None},
    {PageCommandKind::MyVocabulary, u"mivo_my_voc", Argument::None},
    {PageCommandKind::CoreVocabulary, u"mivo_3000", Argument::AsItIs},
    {PageCommandKind::Excel, u"mivo_excel", Argument::None},
    {PageCommandKind::PlayResource, u"mivo_play_resource", Argument::Encoded},
};

// Linear search of the table; a kind without a row gives null, which FormatPageCommand turns into
// an empty text.
const Keyword* keywordOf(PageCommandKind kind)
{
    for (const Keyword& k : kKeywords) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

QString encodeArgument(const Keyword& k, const QString& argument)
{
    QString out = argument;
    // Only Encoded arguments change; AsItIs arguments pass through with their apostrophes.
    if (k.argument == Argument::Encoded)
        out.replace(u'\'', kKeywordApostrophe.toString());
    return out;
}

QString decodeArgument(const Keyword& k, const QString& argument)
{
    QString out = argument;
    if (k.argument == Argument::Encoded)
        out.replace(kKeywordApostrophe.toString(), u"'"_s);
    return out;
}

// ThroughFile has no suffix, and the null QChar tells WordCommandTail to add nothing.
QChar suffixOf(WordLoad load)
{
    switch (load) {
    case WordLoad::FromMemory:
        return u'-';
    case WordLoad::KeepChoice:
        return u'+';
    case WordLoad::ThroughFile:
        break;
    }
    return QChar();
}

PageCommand parseWord(const QString& command)
{
    // The marker is undone before any test, so a word holding an apostrophe is compared in its
    // plain form.
    const QString decoded = UnescapeApostrophes(command);
    if (!decoded.contains(u'|')) {
        if (decoded == kGrammarList)
            return {PageCommandKind::GrammarList, QString(), QString(), WordLoad::ThroughFile};
        // Requiring a size above 1 keeps a bare "^" from marking an empty word; "house^" gives
        // HistoryLearned for "house".
        if (decoded.size() > 1 && decoded.endsWith(u'^'))
            return LearnedMarkCommand(PageCommandKind::HistoryLearned, decoded.chopped(1));
        // At least three characters are needed, so "!ab" is taken but "!a" is not.
        if (decoded.size() >= 3 && decoded.startsWith(u'!'))
            return LearnedMarkCommand(PageCommandKind::CommonLearned, decoded.mid(1));
        // Any other text without a bar is no command.
        return {};
    }
    QStringList pieces = decoded.split(u'|');
    // One trailing bar is dropped, so "house|Dict|" reads as two pieces, while "a|b|c" stays three
    // and is refused.
    if (decoded.endsWith(u'|'))
        pieces.removeLast();
    if (pieces.size() != 2)
        return {};
    QString dictionary = pieces[1];
    WordLoad load = WordLoad::ThroughFile;
    // At most one load suffix is stripped: "house|Dict-" loads from memory and "house|Dict+" keeps
    // the choice.
    if (dictionary.endsWith(u'-')) {
        load = WordLoad::FromMemory;
        dictionary.chop(1);
    } else if (dictionary.endsWith(u'+')) {
        load = WordLoad::KeepChoice;
        dictionary.chop(1);
    }
    // Only the word is trimmed; the dictionary keeps any spaces it has.
    return WordCommand(pieces[0].trimmed(), dictionary, load);
}

QChar otherQuote(QChar quote)
{
    return quote == u'"' ? u'\'' : u'"';
}

} // namespace

PageCommand WordCommand(const QString& word, const QString& dictionary, WordLoad load)
{
    return {PageCommandKind::Word, word, dictionary, load};
}

PageCommand LearnedMarkCommand(PageCommandKind kind, const QString& word)
{
    return {kind, word, QString(), WordLoad::ThroughFile};
}

PageCommand KeywordCommand(PageCommandKind kind, const QString& argument)
{
    return {kind, argument, QString(), WordLoad::ThroughFile};
}

QString WordCommandTail(const QString& dictionary, WordLoad load)
{
    QString tail = u'|' + dictionary;
    if (const QChar suffix = suffixOf(load); !suffix.isNull())
        tail += suffix;
    return tail;
}

QString PageCommandKeyword(PageCommandKind kind)
{
    const Keyword* k = keywordOf(kind);
    return k ? k->text.toString() : QString();
}

QString FormatPageCommand(const PageCommand& command, WordApostrophes apostrophes)
{
    // The grammar list takes no argument and no apostrophe encoding.
    if (command.kind == PageCommandKind::GrammarList)
        return kGrammarList.toString();
    if (command.kind == PageCommandKind::Word || command.kind == PageCommandKind::HistoryLearned ||
        command.kind == PageCommandKind::CommonLearned) {
        QString text;
        if (command.kind == PageCommandKind::Word)
            text = command.word + WordCommandTail(command.dictionary, command.load);
        else if (command.kind == PageCommandKind::HistoryLearned)
            text = command.word + u'^';
        else
            text = u'!' + command.word;
        // Only the word-like commands use the marker; keyword arguments get their own encoding
        // below.
        return apostrophes == WordApostrophes::Marker ? EscapeApostrophes(text) : text;
    }
    const Keyword* k = keywordOf(command.kind);
    if (!k)
        return QString();
    QString text = k->text.toString();
    // A keyword that takes no argument gets a bar only when a word is given; Encoded and AsItIs
    // keywords always get one, so Play with an empty word gives "mivo_play|".
    if (k->argument != Argument::None || !command.word.isEmpty())
        text += u'|' + encodeArgument(*k, command.word);
    return text;
}

PageCommand ParsePageCommand(const QString& command)
{
    const qsizetype bar = command.indexOf(u'|');
    // The head is the text before the first bar, or the whole text when there is none, and it must
    // equal a keyword exactly, so "mivo_play_all" is not read as "mivo_play".
    const QStringView head = bar < 0 ? QStringView(command) : QStringView(command).left(bar);
    for (const Keyword& k : kKeywords) {
        if (head == k.text) {
            // Everything after the first bar is the argument, any further bars included.
            const QString argument = bar < 0 ? QString() : command.mid(bar + 1);
            return KeywordCommand(k.kind, decodeArgument(k, argument));
        }
    }
    // A text that holds a keyword anywhere, such as "x mivo_stop|y", gives an empty command
    // instead of a word lookup.
    for (const Keyword& k : kKeywords) {
        if (command.contains(k.text))
            return {};
    }
    return parseWord(command);
}

QString ShowUrlInAttribute(const QString& command, QChar attributeQuote)
{
    // The literal is quoted with the quote the attribute does not use, so the script's quotes
    // cannot close the attribute.
    const QChar q = otherQuote(attributeQuote);
    return u"external.ShowURL("_s + q + ScriptInAttribute(command, attributeQuote) + q + u')';
}

QString ShowUrlInHref(const QString& command, QChar attributeQuote)
{
    const QChar q = otherQuote(attributeQuote);
    return u"external.ShowURL("_s + q + ScriptInHref(command, attributeQuote) + q + u')';
}

} // namespace mivo
