#pragma once

// Builders for the controls of the contract forms: named boxes, read-only
// boxes in the pickers' colour, option groups "name(0)", "name(1)", ...

#include <QList>
#include <QString>
#include <QStringList>
#include <QStyle>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace maskwidgets {

QString u8(const char *text);

// Read-only boxes are filled by pickers and loaders only (&H00C0FFFF).
void markReadOnly(QLineEdit *e);
void markReadOnly(QPlainTextEdit *e);

QLineEdit *box(QWidget *parent, const char *name, bool readOnly = false, int maxLength = 0);
// Several lines; typing and pasting stop at maxLength, a record's text is
// kept whole.
QPlainTextEdit *multiLine(QWidget *parent, const char *name, int lines, int maxLength = 0,
                          bool readOnly = false);
QToolButton *button(QWidget *parent, const char *name, const QString &text,
                    const QString &tooltip = {},
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr);
QGroupBox *group(QWidget *parent, const QString &title, const char *name = nullptr);
// An option group: buttons "base(0)", "base(1)", ... that exclude each other.
QList<QRadioButton *> options(QWidget *parent, const char *base, const QStringList &captions);

// Unchooses every option of a group (gaps in the list allowed); no rule runs
// for it, as no button is chosen.
void clearOptions(const QList<QRadioButton *> &group);

// A report-style list: columns with widths in twips (0: the default width).
struct Column {
    const char *caption;
    int twips;
};
QTreeWidget *reportList(QWidget *parent, const char *name, std::initializer_list<Column> columns);

} // namespace maskwidgets
