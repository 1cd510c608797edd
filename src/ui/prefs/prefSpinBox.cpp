#include "ui/prefs/prefSpinBox.h"

#include <QLineEdit>

namespace mivo {

PrefSpinBox::PrefSpinBox(int minimum, int maximum, int step, bool editable, QWidget* parent)
    : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setSingleStep(step);
    lineEdit()->setReadOnly(!editable);
}

void PrefSpinBox::stepBy(int steps)
{
    // A typed number that is not finished yet counts as it reads.
    interpretText();
    QSpinBox::stepBy(steps);
    emit stepped(value());
}

} // namespace mivo
