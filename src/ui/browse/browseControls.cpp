/*
 * Builds and reads the learned-word filter, resets the search controls, and formats status and
 * error messages for the browsing windows. LearnedCond's index switch relies on the item order
 * that NewLearnedFilter sets.
 */
#include "ui/browse/browseControls.h"

#include "platform/dialogs.h"
#include "store/browseConnection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace mivo {

QComboBox* NewLearnedFilter(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(u"cmbLearned"_s);
    combo->setToolTip(u"Lọc từ đã biết hoặc chưa"_s);
    // Item order matters: LearnedCond maps index 1 to "r" and index 2 to "c", and index 0 is the
    // blank entry with no condition.
    combo->addItems({u"     "_s, u"Biết rồi"_s, u"Chưa biết"_s});
    combo->setCurrentIndex(0);
    return combo;
}

QString LearnedCond(int index)
{
    switch (index) {
    case 1:
        return u"r"_s;
    case 2:
        return u"c"_s;
    default:
        return QString();
    }
}

void ClearFilter(QLineEdit* search, QComboBox* filter)
{
    // The blockers live until return, so neither clear() nor setCurrentIndex() emits a change
    // signal.
    const QSignalBlocker blockSearch(search);
    const QSignalBlocker blockFilter(filter);
    search->clear();
    filter->setCurrentIndex(0);
}

QString WordListStatus(qsizetype count, const QString& text, qint64 elapsedMs)
{
    if (!text.isEmpty())
        return u"%1 từ (có chứa \"%2\") - %3 ms"_s.arg(count).arg(text).arg(elapsedMs);
    return u"%1 từ - %2 ms"_s.arg(count).arg(elapsedMs);
}

void ShowLoadError(const StoreError& error, const QString& busyMessage, QStatusBar* status,
                   Dialogs& dialogs)
{
    const QString message = ReportError(error);
    if (IsLockedElsewhere(error)) {
        status->showMessage(busyMessage);
        return;
    }
    status->showMessage(message);
    dialogs.showMessage(MessageKind::Error, message);
}

} // namespace mivo
