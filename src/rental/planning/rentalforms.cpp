/*
 * Gives the rental planning windows their shared handling of dates, id boxes, button groups, user
 * data, toolbars and typed input. The functions are independent of one another and keep no state;
 * what must last is stored in the widgets themselves, as an id in a box's tag or a key in an
 * action's object name. That name is the link between addButton and dispatchKeys, so the buttons
 * have to be added before the keys are wired.
 */
#include "rental/planning/rentalforms.h"

#include "core/haupt_iface.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/zttranslator.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/listsort.h"
#include "shell/haupt_services.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>

namespace rentalforms {

QString isoDate(const QDate &date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString today() {
    return isoDate(QDate::currentDate());
}

std::optional<QDate> readDate(const QString &text) {
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QString f = QString::fromLatin1(format);
        // Only as many characters as the format has are parsed, so "2024-03-05 14:30:00" reads as
        // 5 March 2024. A text shorter than that fits neither format.
        if (t.size() < f.size())
            continue;
        const QDate d = QDate::fromString(t.left(f.size()), f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

void setIdBox(QLineEdit *box, const QString &id, const QString &label) {
    if (!box)
        return;
    // The tag is set before the text, so a handler of the text change already finds the new id.
    setControlTag(box, id);
    box->setText(label);
}

std::optional<int> chosen(const QButtonGroup *group) {
    if (!group)
        return std::nullopt;
    for (QAbstractButton *b : group->buttons())
        if (b->isChecked())
            return group->id(b);
    return std::nullopt;
}

void choose(QButtonGroup *group, int id) {
    if (QAbstractButton *b = group ? group->button(id) : nullptr)
        b->setChecked(true);
}

void clearChoice(QButtonGroup *group) {
    if (!group)
        return;
    // An exclusive group never lets its last button go.
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(exclusive);
}

QString userId() {
    const BigArray &store = settingsStore();
    // The first key with a value that is not blank wins; the session's id is the fallback.
    for (const char *key : {"user:id", "User:mitarbeiterid"}) {
        const QString id = store.text(QString::fromLatin1(key)).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return session().userId;
}

QString userName() {
    const QString name = settingsStore().text(QStringLiteral("user:name"));
    return name.isEmpty() ? session().userFullName : name;
}

QColor fromBgr(unsigned bgr) {
    // The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void setBackground(QWidget *box, const QColor &colour) {
    if (!box)
        return;
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

QAction *addButton(QToolBar *toolbar, const char *key, const QString &caption, const char *icon,
                   const QString &tooltip) {
    QAction *a = toolbar->addAction(caption);
    a->setObjectName(QString::fromLatin1(key));
    if (!tooltip.isEmpty())
        a->setToolTip(tooltip);
    if (icon)
        if (HauptInterface *main = mainWindow())
            a->setIcon(main->imageListIcon(QString::fromLatin1(icon)));
    return a;
}

void dispatchKeys(QToolBar *toolbar, std::function<void(const QString &key)> click) {
    // Only buttons present at this moment are wired, and a second call on the same bar would
    // report each click twice. Separators have no name and are passed over.
    for (QAction *a : toolbar->actions())
        if (!a->objectName().isEmpty())
            QObject::connect(a, &QAction::triggered, toolbar,
                             [a, click] { click(a->objectName()); });
}

QTreeWidget *resultList(QWidget *parent, bool sortRule) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsMovable(false);
    if (sortRule)
        installHeaderSortRule(list);
    return list;
}

void openById(const QString &window, const QString &operation, const QString &id) {
    const Variant value(id.trimmed());
    if (!windows::parseId(value))
        return;
    if (!windows::call(window, operation, value))
        shell::notAvailable(window + u'.' + operation);
}

bool isNumber(const QString &text) {
    return !text.trimmed().isEmpty() && Module4::readDecimal(text, 4).has_value();
}

} // namespace rentalforms

// The box is the parent, so the filter lives exactly as long as the box it watches.
TypingLimit::TypingLimit(QLineEdit *box, int maxLength)
    : QObject(box)
    , max_(maxLength) {}

void TypingLimit::install(QLineEdit *box, int maxLength) {
    if (box)
        box->installEventFilter(new TypingLimit(box, maxLength));
}

bool TypingLimit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    // Keys without printable text, such as Backspace or the arrows, pass at any length.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    const auto *line = qobject_cast<QLineEdit *>(watched);
    // Selected text is about to be replaced and does not count. With a limit of 5, "12345" with
    // two characters selected gives 5 - 2 + 1 = 4 and the key passes; with nothing selected it
    // gives 6, and true swallows the key.
    return line && line->text().size() - line->selectedText().size() + typed.size() > max_;
}
