#include "platform/widgets/forms_clear.h"

#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace forms {

void clearControls(QWidget *form) {
    for (QWidget *w : formControls(form)) {
        if (w->objectName().isEmpty())
            continue;
        if (auto *d = qobject_cast<DateTimePicker *>(w)) {
            d->setNull();
        } else if (auto *d = qobject_cast<DateEdit *>(w)) {
            d->setNull();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->clear();
            setControlTag(e, QString());
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            e->clear();
        } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
            e->clear();
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setCheckState(Qt::Unchecked);
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            // No button of the group chosen: exclusiveness would keep one.
            QButtonGroup *group = r->group();
            const bool exclusive = group && group->exclusive();
            const bool autoExclusive = r->autoExclusive();
            if (group)
                group->setExclusive(false);
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(autoExclusive);
            if (group)
                group->setExclusive(exclusive);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->isEditable())
                c->setEditText(QString());
            c->setCurrentIndex(-1);
        }
    }
}

} // namespace forms
