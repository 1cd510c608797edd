#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QStatusBar;
class QWidget;

namespace mivo {

class Dialogs;
class StoreError;

// Controls and texts the browsing windows share besides their grid.

// The learned filter of the two word lists ("cmbLearned"): "     ", "Biết
// rồi", "Chưa biết"; LearnedCond gives the condition of an entry: "r"
// (learned), "c" (not learned) or empty.
QComboBox* NewLearnedFilter(QWidget* parent);
QString LearnedCond(int index);

// Empties the search field and puts the drop-down back on its first entry
// without their change signals: the caller reloads once.
void ClearFilter(QLineEdit* search, QComboBox* filter);

// "N từ - M ms", or "N từ (có chứa "T") - M ms" for a search text T.
QString WordListStatus(qsizetype count, const QString& text, qint64 elapsedMs);

// A list that could not be read: busyMessage in the status bar while another
// program holds the file (not in a box, which every keystroke would raise
// again); any other error in the status bar and in a box.
void ShowLoadError(const StoreError& error, const QString& busyMessage, QStatusBar* status,
                   Dialogs& dialogs);

} // namespace mivo
