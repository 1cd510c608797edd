#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace mivo {

class TFormHelpStart;

// The help window: the program's guide, a UTF-8 text shipped in the program
// folder (HelpFilePath), and the button that opens the tips window. A new
// window for every request; it deletes itself when closed.
class TFormHelp : public QWidget
{
    Q_OBJECT

public:
    explicit TFormHelp(QWidget* parent = nullptr);

    // The program folder's help/huong-dan.txt.
    static QString HelpFilePath();

    QPlainTextEdit* memo() const { return m_memoHelp; }
    QPushButton* tipButton() const { return m_btnOK; }
    // The tips window once the button opened it.
    TFormHelpStart* tipsWindow() const { return m_tips; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void btnOKClick();

    QPlainTextEdit* m_memoHelp = nullptr;
    QPushButton* m_btnOK = nullptr;
    TFormHelpStart* m_tips = nullptr;
};

} // namespace mivo
