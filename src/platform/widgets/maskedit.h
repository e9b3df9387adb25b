#pragma once

#include <QLineEdit>

// The masked input of the forms. Only the REST form filling binds it; the
// client-service binding leaves it alone, unlike a plain line edit.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr)
        : QLineEdit(parent) {}
    explicit MaskEdit(const QString &mask, QWidget *parent = nullptr)
        : QLineEdit(parent) {
        setInputMask(mask);
    }
};
