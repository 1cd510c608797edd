#include "render/bodyMarkup.h"

#include "text/textHelpers.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr int kMaxListedMeanings = 5; // the sixth is listed, then "..."

} // namespace

QString SummarizeMeanings(const QString& body, int mode)
{
    QString answer;
    if (body.contains(u"<p>"_s)) {
        QStringList items = body.split(u"<p>"_s);
        // Only a trailing empty piece is dropped; empty pieces inside stay and
        // still count as positions for the separator rule.
        if (!items.isEmpty() && items.last().isEmpty())
            items.removeLast();

        int count = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const qsizetype end = items[i].indexOf(u"</p>"_s);
            const QString meaning = end < 0 ? QString() : StripTags(items[i].left(end)).trimmed();
            if (meaning.isEmpty())
                continue;
            if (mode != 1) {
                answer = meaning;
                break;
            }
            ++count;
            answer += u"<sup style=\"font-size:80%; color:#008000\">"_s + QString::number(count) +
                      u"</sup>"_s + meaning;
            if (count > kMaxListedMeanings) {
                answer += u"..."_s;
                break;
            }
            if (i != items.size() - 1)
                answer += u"<span style=\"width: 20px;\"> </span>"_s;
        }
    }
    if (answer.isEmpty())
        answer = body.trimmed();
    return answer.replace(u"&nbsp;"_s, u" "_s);
}

QString FirstExample(const QString& body)
{
    static const QString kOpen = u"<div class=\"ex\"><b>"_s;
    static const QString kClose = u"</span></div>"_s;
    const qsizetype start = body.indexOf(kOpen);
    if (start < 0)
        return {};
    const qsizetype textStart = start + kOpen.size();
    const qsizetype end = body.indexOf(kClose, textStart);
    if (end < 0)
        return {};
    return StripTags(body.mid(textStart, end - textStart).trimmed());
}

QString PartOfSpeechAbbreviation(const QString& body)
{
    static const QString kOpen = u"<a href=\"#pos_00\" onClick=\"svover('pos_00');\">"_s;
    static const QString kClose = u"</a></div>"_s;
    struct Label
    {
        QStringView start;
        QStringView answer;
    };
    // Two characters are enough to tell the Vietnamese part-of-speech names apart.
    static constexpr Label kLabels[] = {
        {u"tí", u"adj."}, {u"da", u"n."}, {u"ph", u"adv."}, {u"ng", u"v."},
        {u"độ", u"v."},   {u"nộ", u"v."}, {u"tr", u"adv."},
    };

    const qsizetype start = body.indexOf(kOpen);
    if (start < 0)
        return {};
    const qsizetype labelStart = start + kOpen.size();
    const qsizetype end = body.indexOf(kClose, labelStart);
    if (end < 0)
        return {};
    const QString label = body.mid(labelStart, end - labelStart).trimmed();
    const QStringView head = QStringView(label).left(2);
    for (const Label& l : kLabels) {
        if (head == l.start)
            return l.answer.toString();
    }
    return {};
}

QString PhoneticSpan(const QString& phonetic)
{
    if (phonetic.trimmed().isEmpty())
        return {};
    return u"<span title=\"Phiên âm\" class=\"phonetic\">["_s + phonetic + u"]</span>"_s;
}

QString LineBreaksToHtml(const QString& body)
{
    QString text = body;
    return text.replace(u"\r\n"_s, u"<br />"_s);
}

} // namespace mivo
