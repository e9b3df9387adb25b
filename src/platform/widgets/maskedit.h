#pragma once

#include <QLineEdit>

// The masked input of the forms. Only the REST form filling binds it; the
// client-service binding leaves it alone, unlike a plain line edit. A pasted
// or dropped text the mask would drop characters of is refused with a
// message, instead of going in partly.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);
    explicit MaskEdit(const QString &mask, QWidget *parent = nullptr);
};
