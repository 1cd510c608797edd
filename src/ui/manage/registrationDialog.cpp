/*
 * A dialog that asks for the registration code and e-mail needed to open an encrypted dictionary,
 * naming only the source's file in its text. options() packs the two fields for the import once
 * the user has confirmed.
 */
#include "ui/manage/registrationDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

RegistrationDialog::RegistrationDialog(const QString& source, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"Từ điển được mã hóa"_s);
    auto* layout = new QVBoxLayout(this);
    // Only the file name of the source is shown, not its folder.
    auto* text = new QLabel(u"Từ điển \""_s + QFileInfo(source).fileName() +
                                u"\" được mã hóa cho người đã đăng ký. Hãy nhập mã đăng ký và "
                                u"e-mail (hoặc mã máy) đã dùng khi đăng ký."_s,
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    m_regCode = new QLineEdit(this);
    m_regCode->setObjectName(u"editRegCode"_s);
    // The placeholder is only a hint, and the dialog itself does no check on the code's form.
    m_regCode->setPlaceholderText(u"32 chữ số hệ 16"_s);
    m_email = new QLineEdit(this);
    m_email->setObjectName(u"editEmail"_s);
    form->addRow(u"Mã đăng ký:"_s, m_regCode);
    form->addRow(u"E-mail:"_s, m_email);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Nhập"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Hủy"_s);
    layout->addWidget(buttons);
    // "Nhập" accepts the dialog and "Hủy" rejects it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Both fields are trimmed of surrounding spaces. The braces fill ImportOptions in member order,
// code first and then e-mail.
ImportOptions RegistrationDialog::options() const
{
    return {m_regCode->text().trimmed(), m_email->text().trimmed()};
}

} // namespace mivo
