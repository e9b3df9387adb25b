/*
 * Creates the Qt controls of the contract forms and gives them the object names by which the forms
 * address them. A control belongs to the parent passed in, so callers keep plain pointers and
 * delete nothing. The single-line and multi-line boxes get their read-only look from one shared
 * template.
 */
#include "rental/contracts/maskwidgets.h"

#include "net/module4_rights.h"
#include "platform/widgets/limitedtextedit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace maskwidgets {

namespace {

const QColor kReadOnlyBackground(255, 255, 192);

// A template because the two edit classes share these methods but no base class that declares
// setReadOnly. Only the Base colour of the copied palette changes; the others stay.
template <class Edit> void readOnly(Edit *e) {
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kReadOnlyBackground);
    e->setPalette(p);
}

} // namespace

QString u8(const char *text) {
    return QString::fromUtf8(text);
}

void markReadOnly(QLineEdit *e) {
    readOnly(e);
}

void markReadOnly(QPlainTextEdit *e) {
    readOnly(e);
}

QLineEdit *box(QWidget *parent, const char *name, bool readOnly, int maxLength) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // 0 means no limit of its own and keeps Qt's default; handed on, it would let no character in.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (readOnly)
        markReadOnly(e);
    return e;
}

QPlainTextEdit *multiLine(QWidget *parent, const char *name, int lines, int maxLength,
                          bool readOnly) {
    auto *e = new LimitedTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setVisibleLines(lines);
    e->setMaxLength(maxLength);
    if (readOnly)
        markReadOnly(e);
    return e;
}

QToolButton *button(QWidget *parent, const char *name, const QString &text,
                    const QString &tooltip, QStyle::StandardPixmap icon) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // SP_CustomBase stands for "no icon". A button gets either the icon or the text, so with an
    // icon the text argument is not used.
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(b->style()->standardIcon(icon));
        b->setIconSize(QSize(20, 20));
    } else {
        b->setText(text);
    }
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

QLabel *label(QWidget *parent, const QString &text, const char *name) {
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

QGroupBox *group(QWidget *parent, const QString &title, const char *name) {
    auto *g = new QGroupBox(title, parent);
    if (name)
        g->setObjectName(QLatin1String(name));
    return g;
}

QList<QRadioButton *> options(QWidget *parent, const char *base, const QStringList &captions) {
    // An explicit group keeps several option sets under one parent apart; without it, all radio
    // buttons of that parent would exclude each other.
    auto *buttons = new QButtonGroup(parent);
    QList<QRadioButton *> out;
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], parent);
        // List index, button id and name agree: base "art" with two captions gives "art(0)" with
        // id 0 and "art(1)" with id 1.
        r->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i));
        buttons->addButton(r, i);
        out << r;
    }
    return out;
}

void clearOptions(const QList<QRadioButton *> &group) {
    QButtonGroup *buttons = nullptr;
    for (QRadioButton *r : group)
        if (r && r->group())
            buttons = r->group();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and then put back to what it was.
    const bool exclusive = buttons && buttons->exclusive();
    if (buttons)
        buttons->setExclusive(false);
    for (QRadioButton *r : group)
        if (r)
            r->setChecked(false);
    if (buttons)
        buttons->setExclusive(exclusive);
}

QTreeWidget *reportList(QWidget *parent, const char *name, std::initializer_list<Column> columns) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const Column &c : columns)
        headers << u8(c.caption);
    list->setHeaderLabels(headers);
    int i = 0;
    for (const Column &c : columns) {
        // A width of 0 skips the resize but still counts the column: widths 500, 0, 700 set
        // columns 0 and 2.
        if (c.twips > 0)
            list->header()->resizeSection(i, Module4::twipsToPixelX(c.twips));
        ++i;
    }
    return list;
}

} // namespace maskwidgets
