#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace mivo {

// The tips window: a few keyboard tricks, at the bottom right of the work
// area. OK remembers that the user has read them (ShowHelp off) and closes.
class TFormHelpStart : public QWidget
{
    Q_OBJECT

public:
    explicit TFormHelpStart(QWidget* parent = nullptr);

    // The text of LabelTip.
    static QString TipText();

    QPushButton* okButton() const { return m_btnOK; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();

    QLabel* m_labelTip = nullptr;
    QPushButton* m_btnOK = nullptr;
};

} // namespace mivo
