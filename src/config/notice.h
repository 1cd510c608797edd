#pragma once

#include <QList>
#include <QString>

namespace mivo {

// Something a back end did, found or could not do that the user should hear
// of. Back ends return these instead of raising a window; the caller words
// them (NoticeText, dispatch/noticeText.h) and decides where they show: a
// box, the status badge or the terminal.
enum class NoticeKind
{
    // The data directory: at start-up and when the preferences move it.
    MainStoreMissing,        // subject: the missing file; detail: the DataDir setting
    HistoryMissing,          // the program folder has no history to offer either
    DataFolderUnchanged,     // subject: the chosen folder
    DataFolderInsideCurrent, // subject: the current data folder
    DataFolderNotCreated,    // subject: the folder; detail: the current data folder
    DataFileNotCopied,       // subject: the file name; detail: the folder; extra: current
    DataMoving,
    DataMoved, // subject: the chosen folder
    RestartNeeded,

    // The history file.
    HistoryCreated,    // there was none: a new one is in place
    HistoryRenewed,    // subject: the name the unreadable file got
    HistoryNotRenewed, // no new file could be written
    HistoryNotWritten, // number: the SQLite result code

    // The stores and their dictionaries.
    PravoFolderMissing,
    PersonalDictionaryMissing,
    DictionaryUnreadable,  // subject: the dictionary
    DictionaryFileMissing, // subject: the dictionary
    VocabularyMissing,
    LearnedMissing,
    StoreFailure, // subject: the user message of the error (ReportError)

    // The dictionary manager.
    DictionaryNotRemovable, // subject: the dictionary
    DictionaryInUse,        // subject: the dictionary
    DictionaryLimitReached, // number: the limit
    NotADictionary,         // subject: the name or path of the file
    InvalidDictionaryName,
    DictionaryFileExists,     // subject: the file name (a question: replace it?)
    DictionaryNotCopied,      // subject: the target file
    DictionaryShownAgain,     // subject: the dictionary; number: the limit
    DictionaryInvalidContent, // subject: the dictionary
};

struct Notice
{
    NoticeKind kind;
    QString subject{};
    QString detail{};
    QString extra{};
    int number = 0;

    bool operator==(const Notice&) const = default;
};

using Notices = QList<Notice>;

} // namespace mivo
