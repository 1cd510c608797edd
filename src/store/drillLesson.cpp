/*
 * Adds one word to the drill program's current lesson. It trims and checks the title, resets the
 * level, unit and drill fields, and returns early when the word is already present. Otherwise it
 * inserts the word, marks it loved and takes it up today in one transaction, removes stale clips
 * under its id, then writes two counters to the drill settings. Each outcome becomes a
 * DrillAddResult.
 */
#include "store/drillLesson.h"

#include "store/pravoSettings.h"
#include "store/soundDatabase.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// A new id may have been used by a word deleted earlier: its clips must not
// play for the new word.
void removeOldClips(qint64 id)
{
    // Each accent has its own sound file; a missing file is skipped, not created.
    for (const QString& accent : {u"uk"_s, u"us"_s}) {
        const QString file = LessonSoundFileName(accent);
        if (!QFileInfo(file).isFile())
            continue;
        TSoundDatabase sounds(file);
        sounds.Open();
        try {
            sounds.DeleteSound(id);
        } catch (const StoreError&) {
            // A sound file that cannot be written only keeps an old clip.
        }
        sounds.Close();
    }
}

QString addedMessage(const TPravoNodeRec& r, bool rightAway)
{
    QString text = u"Đã thêm từ vào Pravo: "_s + r.title;
    if (rightAway)
        text += u" - "_s + u"Mivo sẽ gọi Pravo để học từ này!"_s;
    return text + u"\n\r"_s + u"Từ loại: "_s + r.pos + u"\n\r"_s + u"Phiên âm: "_s + u"["_s +
           r.phonetic + u"]"_s + u"\n\r"_s + u"Nghĩa: "_s + r.meaning + u"\n\r"_s + u"Ví dụ: "_s +
           r.example;
}

} // namespace

DrillAddResult AddToDrill(const TPravoNodeRec& record, bool rightAway)
{
    using Outcome = DrillAddResult::Outcome;
    // The work is done on a copy, so the caller's record is left unchanged.
    TPravoNodeRec r = record;
    r.title = r.title.trimmed();
    // A title that is empty after trimming gives NotAdded with no message.
    if (r.title.isEmpty())
        return {};
    // Level 0 and an empty unit are also the key FindNode searches below, so the duplicate test
    // matches exactly the row this would write.
    r.level = 0;
    r.unit.clear();
    r.remote = -1;
    r.loop_ = 2;

    TPravoDatabase lesson(CurrentLessonFile());
    lesson.Open();
    // The id is chosen before the duplicate check and is unused when the word exists.
    r.id = lesson.MaxNodeId() + 1;
    if (const qint64 existing = lesson.FindNode(r.title, r.pos, r.unit, r.level); existing != 0) {
        QString text = u"Từ này đã được đưa vào Pravo: "_s + r.title;
        if (!r.pos.isEmpty())
            text += u" ("_s + r.pos + u")"_s;
        text += u"\n\r"_s +
                u"Nếu muốn thay đổi, bạn hãy mở Danh sách từ và nhấp đôi vào từ cần thay đổi để "
                u"sửa!"_s;
        return {Outcome::Existing, existing, text};
    }

    const DrillAddResult failed{Outcome::Failed, 0, u"Rất tiếc. Có lỗi xảy ra khi thêm từ mới!"_s};
    if (!lesson.Begin())
        return failed;
    qint64 id = 0;
    try {
        id = lesson.AddNode(r);
    } catch (const StoreError&) {
        lesson.Rollback();
        return failed;
    }
    // The chain stops at the first step that fails, and the rollback also drops the node just
    // added.
    if (!lesson.MarkLoved(id) || !lesson.AddDayWord(id) || !lesson.Commit()) {
        lesson.Rollback();
        return failed;
    }
    // The clips are removed only after a commit, so a rolled-back word never costs the old clips.
    removeOldClips(id);
    // The drill program shows these counters without opening the lesson.
    WritePravoSetting(u"Loved"_s, lesson.CountLoved());
    WritePravoSetting(u"TotalWords"_s, lesson.CountNodes());
    return {Outcome::Added, id, addedMessage(r, rightAway)};
}

} // namespace mivo
