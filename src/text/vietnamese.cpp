#include "text/vietnamese.h"

#include "config/dictionaryNames.h"
#include "config/programFolder.h"
#include "text/textHelpers.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The folding table: accented letters and their plain letters, paired by position.
constexpr char16_t kAccented[] =
    u"áàảãạâấầẩẫậăắằẳẵặđéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵ";
constexpr char16_t kPlain[] =
    u"aaaaaaaaaaaaaaaaadeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyy";
static_assert(std::size(kAccented) - 1 == 67, "folding table must stay precomposed");
static_assert(std::size(kPlain) == std::size(kAccented));

// The accented letters without "é", so French loans such as "café" are not Vietnamese.
constexpr char16_t kMarkers[] =
    u"đâấầẩậẫăắằẳẵặíìỉĩịóòỏõọơớờởỡợôốồổỗộýỳỷỹỵúùủũụứưừửữựèẻẽẹêếềểễệáàảãạ";
static_assert(std::size(kMarkers) - 1 == 66, "marker letters must stay precomposed");

constexpr QStringView accented()
{
    return QStringView(kAccented, std::size(kAccented) - 1);
}

constexpr QStringView markers()
{
    return QStringView(kMarkers, std::size(kMarkers) - 1);
}

// Punctuation trimmed from both ends of a query. Apostrophe, ')', '*', '.' and '?'
// are deliberately missing: they carry meaning in words and wildcard searches.
bool isStripChar(QChar c)
{
    static constexpr QStringView strip = u"!\"#$%&(+,;/<=>@[\\]^_`{|}~ -:";
    static_assert(strip.size() == 28);
    return strip.contains(c);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString FoldDiacritics(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    // Each replacement swaps one letter for one letter, so positions stay valid while
    // the text changes under the loop.
    for (qsizetype p = 0; p < result.size(); ++p) {
        const qsizetype k = accented().indexOf(result.at(p));
        if (k >= 0)
            result.replace(result.at(p), QChar(kPlain[k]), Qt::CaseInsensitive);
    }
    return result;
}

bool IsVietnameseText(const QString& word, const QString& dictionaryName)
{
    if (dictionaryName == u"Pháp Việt"_s)
        return false;
    if (dictionaryName == u"Nhật Việt Nhật"_s || dictionaryName == u"Nhật Anh Nhật"_s)
        return true;
    if (word == u"fiancée"_s)
        return false;
    for (const QChar c : word) {
        if (markers().contains(c))
            return true;
    }
    return false;
}

QString NormalizeQuery(const QString& text, DigitEnds digits)
{
    QString s = text;
    s.remove(u'"');
    s.replace(u'Ễ', u'ễ');
    s.replace(u'Í', u'í');
    s = s.trimmed();

    if (s.size() > 1) {
        while (!s.isEmpty() && isStripChar(s.back()))
            s.chop(1);
        while (!s.isEmpty() && isStripChar(s.front()))
            s.remove(0, 1);
    }

    s = CollapseSpaces(s).trimmed();

    if (s.endsWith(u'.'))
        s.chop(1);

    if (IsVietnameseText(s, kAuto) && s.size() < 200)
        s = s.toLower();
    s = s.trimmed();

    if (s.startsWith(u'\''))
        s.remove(0, 1);
    if (s.endsWith(u'\''))
        s.chop(1);

    // Digits glued to a word ("abc123") are noise from the captured text, but a pure
    // number or a two-character word such as "a1" stays as it is.
    if (digits == DigitEnds::Strip && !IsNumber(s)) {
        s = s.trimmed();
        if (s.size() > 2) {
            while (!s.isEmpty() && isDigit(s.back()))
                s.chop(1);
        }
        s = s.trimmed();
        if (s.size() > 2) {
            while (!s.isEmpty() && isDigit(s.front()))
                s.remove(0, 1);
        }
    }

    if (s.startsWith(u'.'))
        s.remove(0, 1);
    return s;
}

QString CompactKey(const QString& text)
{
    QString s = NormalizeQuery(text);
    s.remove(u' ');
    s.remove(u'\'');
    return s;
}

QString LanguageCode(const QString& dictionaryName)
{
    if (dictionaryName == u"Nhật Anh Nhật"_s || dictionaryName == u"Nhật Việt Nhật"_s)
        return u"ja"_s;
    if (dictionaryName == u"Pháp Việt"_s)
        return u"fr"_s;
    // "AVA", the two technical dictionaries and the economics dictionary are English,
    // and so is every other name.
    return u"en"_s;
}

bool IsJapaneseText(const QString& text, const QString& kanjiListFile)
{
    if (text.isEmpty())
        return false;

    static QMutex mutex;
    static QHash<QString, QString> lists;
    const QMutexLocker lock(&mutex);
    auto it = lists.constFind(kanjiListFile);
    if (it == lists.constEnd()) {
        QString content;
        QFile file(kanjiListFile);
        if (file.open(QIODevice::ReadOnly))
            content = QString::fromUtf8(file.readAll());
        it = lists.insert(kanjiListFile, content);
    }
    return it->contains(text);
}

bool IsJapaneseText(const QString& text)
{
    return IsJapaneseText(text, ProgramFolder() + u"themes/classic/jp.chr"_s);
}

} // namespace mivo
