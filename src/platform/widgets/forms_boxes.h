#pragma once

// Named controls of a form. Every control gets its objectName (the server
// field it binds to) when it is made, so the order of making is the order
// the binding sends them in.

#include "platform/widgets/forms_looks.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/plaintextedit.h"

#include <QString>
#include <QStringList>
#include <QStyle>

class QCheckBox;
class QComboBox;
class QEvent;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace forms {

// A one-line box; maxLength 0 is no limit (a value from the server is never
// cut).
QLineEdit *lineBox(QWidget *parent, const QString &name, Look look = Look::Edit, int maxLength = 0);
// A box's length limit (0: none); a key, paste or drop that would pass it is
// refused with a hint, never cut.
void setMaxLength(QLineEdit *box, int maxLength);
// Several lines, as high as `lines` lines; Tab leaves the box.
QPlainTextEdit *textBox(QWidget *parent, const QString &name, int lines);
// Several lines whose typing and pasting stop at maxLength (0: none); a
// record's text is kept whole. Three lines high; Tab leaves the box.
PlainTextEdit *limitedTextBox(QWidget *parent, const QString &name, int maxLength = 0);
// The same limit, exactly `lines` lines high; readOnly shows it locked.
LimitedTextEdit *linesBox(QWidget *parent, const QString &name, int lines, int maxLength = 0,
                          bool readOnly = false);
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption);
// A drop-down list bound by position, or by its tag ("itemdata", "listvalue").
QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &entries = {},
                    const QString &tag = QString());
QGroupBox *groupFrame(QWidget *parent, const QString &caption, const QString &name = QString());
QLabel *label(QWidget *parent, const QString &text, const QString &name = QString());

// A push button; a caption of up to three characters ("...", "i") makes a
// picker button beside its box, as wide as its text needs.
QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption = "...");
// A tool button with a text, or with a standard picture instead.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &tooltip = {},
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
// A button showing a picture (listIcon, else the icon theme's picture
// themeName), with its tool tip.
QPushButton *imageButton(QWidget *parent, const QString &name, const QIcon &listIcon,
                         const QString &themeName, const QString &tooltip);
// A box with its button (or any widget) in one row, the box taking the room.
QWidget *withButton(QWidget *parent, QWidget *box, QWidget *button);

// The id box ("id_…") shows the label and keeps the id in its tag.
void setIdBox(QLineEdit *box, const QString &id, const QString &label);

} // namespace forms

// Limits what the user types into a line edit; text set by code stays whole
// (a customer's postcode may be longer than the limit for typing, and
// QLineEdit::setMaxLength would cut it); a key, paste or drop that would pass
// the limit is refused with a hint. Multi-line boxes: PlainTextEdit.
namespace TypingLimit {
void install(QLineEdit *box, int maxLength);
}
