#pragma once

#include <QString>

namespace mivo {

// One dictionary entry as lookups return it and pages show it. An empty title
// means "no entry".
struct TNodeRec
{
    qint32 nid = 0;
    QString dict;     // nodes.dict category; for scripture the book name
    QString dic_name; // dictionary the entry came from
    QString title;
    QString body;
    QString original;
    qint32 created = 0;
    qint32 changed = 0;
    QString phonetic;
    QString synonyms;
    QString antonyms;
    QString picture;
    quint8 has_sound = 0;
    qint32 link_id = 0;
    QString highlight; // passage to mark on the page (scripture lookups)
    QString composer;  // karaoke only
    QString related;

    bool isEmpty() const { return title.isEmpty(); }
};

} // namespace mivo
