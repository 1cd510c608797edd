#pragma once

#include "import/dictionaryReader.h"

#include <QDialog>

class QLineEdit;

namespace mivo {

// Asks for what opens an MDict dictionary encrypted for its registered user:
// the registration code and the e-mail (or device id) it was issued to.
class RegistrationDialog : public QDialog
{
    Q_OBJECT

public:
    RegistrationDialog(const QString& source, QWidget* parent = nullptr);

    ImportOptions options() const;
    QLineEdit* regCodeEdit() const { return m_regCode; }
    QLineEdit* emailEdit() const { return m_email; }

private:
    QLineEdit* m_regCode = nullptr;
    QLineEdit* m_email = nullptr;
};

} // namespace mivo
