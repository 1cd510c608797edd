#pragma once

#include <QSpinBox>

namespace mivo {

// A number with up/down arrows whose arrows (buttons, arrow keys, wheel)
// report each step: the preferences save on a step, not on typing.
class PrefSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    // editable = false: the number changes by the arrows only.
    PrefSpinBox(int minimum, int maximum, int step, bool editable, QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    // Both arrows always answer: a step at an end of the range still saves
    // (and so repairs a stored value outside the range).
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

signals:
    // After a step (also one that stopped at an end of the range).
    void stepped(int value);
};

} // namespace mivo
