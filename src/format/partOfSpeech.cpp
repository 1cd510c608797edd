/*
 * Maps English part-of-speech names and tags to Vietnamese labels, either one name at a time from
 * a fixed table or word by word inside a longer heading. VietnamesePartOfSpeech finds each run of
 * ASCII letters and looks it up through VietnameseWordClass. Everything between the runs is copied
 * unchanged, so punctuation, spacing and letters outside A-Z survive.
 */
#include "format/partOfSpeech.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mivo {

QString VietnameseWordClass(const QString& englishName)
{
    static const QHash<QString, QString> labels = {
        {u"n"_s, u"danh từ"_s},
        {u"noun"_s, u"danh từ"_s},
        {u"prop"_s, u"danh từ riêng"_s},
        {u"v"_s, u"động từ"_s},
        {u"verb"_s, u"động từ"_s},
        {u"adj"_s, u"tính từ"_s},
        {u"adjective"_s, u"tính từ"_s},
        {u"adv"_s, u"phó từ"_s},
        {u"adverb"_s, u"phó từ"_s},
        {u"phrase"_s, u"cụm từ"_s},
        {u"interj"_s, u"thán từ"_s},
        {u"excl"_s, u"thán từ"_s},
        {u"interjection"_s, u"thán từ"_s},
        {u"prep"_s, u"giới từ"_s},
        {u"preposition"_s, u"giới từ"_s},
        {u"num"_s, u"số từ"_s},
        {u"number"_s, u"số từ"_s},
        {u"numeral"_s, u"số từ"_s},
        {u"pron"_s, u"đại từ"_s},
        {u"pronoun"_s, u"đại từ"_s},
        {u"determiner"_s, u"từ hạn định"_s},
        {u"article"_s, u"mạo từ"_s},
        {u"proverb"_s, u"tục ngữ"_s},
        {u"conj"_s, u"liên từ"_s},
        {u"conjunction"_s, u"liên từ"_s},
        {u"prefix"_s, u"tiền tố"_s},
        {u"suffix"_s, u"hậu tố"_s},
        {u"particle"_s, u"tiểu từ"_s},
        {u"contraction"_s, u"dạng rút gọn"_s},
        {u"initialism"_s, u"từ viết tắt"_s},
        {u"acronym"_s, u"từ viết tắt"_s},
        {u"abbr"_s, u"từ viết tắt"_s},
    };
    // Trimmed and lower-cased first, so "Noun " and "NOUN" both give "danh từ"; an unknown name
    // gives QHash::value's empty QString.
    return labels.value(englishName.trimmed().toLower());
}

QString VietnamesePartOfSpeech(const QString& heading)
{
    static const QRegularExpression word(u"[A-Za-z]+"_s);
    QString out;
    // last marks where the previous match ended; the text from there up to the next match, or to
    // the end after the loop, is copied as written.
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : word.globalMatch(heading)) {
        out += QStringView(heading).mid(last, m.capturedStart() - last);
        const QString label = VietnameseWordClass(m.captured());
        // Single letters inside a heading are no tags ("a", "n." of a note).
        out += label.isEmpty() || m.capturedLength() == 1 ? m.captured() : label;
        last = m.capturedEnd();
    }
    out += QStringView(heading).mid(last);
    return out;
}

} // namespace mivo
