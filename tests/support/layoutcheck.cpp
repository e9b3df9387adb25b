#include "support/layoutcheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>

namespace {

QString nameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString problem(const QWidget *w, const QString &text, int needs, int has) {
    return QStringLiteral("%1 '%2' needs %3 px, has %4").arg(nameOf(w), text).arg(needs).arg(has);
}

QString plain(QString text) {
    // "&Systeminfo..." shows without the mnemonic marker.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(u'&');
    text.replace(QChar(0x1), u'&');
    return text;
}

void checkLabel(const QLabel *label, QStringList &out) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            out << problem(label, text, needed, label->height()) + QStringLiteral(" (height)");
        return;
    }
    const bool rich = Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText;
    QSize needed;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        needed = doc.size().toSize();
    } else {
        const QStringList lines = text.split(u'\n');
        int width = 0;
        for (const QString &line : lines)
            width = qMax(width, fm.horizontalAdvance(line));
        needed = QSize(width, fm.height() * int(lines.size()));
    }
    if (needed.width() > room.width())
        out << problem(label, text, needed.width(), room.width());
    else if (needed.height() > room.height())
        out << problem(label, text, needed.height(), room.height()) + QStringLiteral(" (height)");
}

void checkButton(const QAbstractButton *button, QStringList &out) {
    const QString text = plain(button->text());
    if (text.isEmpty())
        return;
    // The button's own hint is what its style needs to draw text, icon and
    // frame without cutting anything.
    const QSize needed = button->sizeHint();
    if (needed.width() > button->width())
        out << problem(button, text, needed.width(), button->width());
}

void checkTabs(const QTabBar *bar, QStringList &out) {
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = plain(bar->tabText(i));
        const QRect tab = bar->tabRect(i);
        if (!bar->rect().contains(tab))
            out << problem(bar, text, tab.right() + 1, bar->width()) +
                       QStringLiteral(" (tab out of view)");
        else if (fm.horizontalAdvance(text) > tab.width())
            out << problem(bar, text, fm.horizontalAdvance(text), tab.width());
    }
}

// Placed by hand, a text can run under its neighbour without being cut.
void checkOverlap(const QWidget *w, const QWidget *window, QStringList &out) {
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    for (const QObject *o : parent->children()) {
        const auto *other = qobject_cast<const QWidget *>(o);
        if (!other || other == w || other->isWindow() || !other->isVisibleTo(window))
            continue;
        const QRect overlap = w->geometry().intersected(other->geometry());
        if (!overlap.isEmpty())
            out << QStringLiteral("%1 overlaps %2").arg(nameOf(w), nameOf(other));
    }
}

} // namespace

bool hasCloseButton(const QWidget *frame) {
    const Qt::WindowFlags flags = frame->windowFlags();
    return flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowSystemMenuHint) &&
           !flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowTitleHint);
}

std::vector<std::string> layoutProblems(QWidget *window) {
    QStringList out;
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    const QWidget *frame = window->window();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    if (!hasCloseButton(frame))
        out << nameOf(frame) + QStringLiteral(" has no close button");
    const auto visible = [window](const QWidget *w) { return w->isVisibleTo(window); };
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (visible(label) && !label->text().isEmpty()) {
            checkLabel(label, out);
            checkOverlap(label, window, out);
        }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (visible(button) &&
            (qobject_cast<const QPushButton *>(button) || qobject_cast<const QCheckBox *>(button) ||
             qobject_cast<const QRadioButton *>(button))) {
            checkButton(button, out);
            checkOverlap(button, window, out);
        }
    for (const QTabBar *bar : window->findChildren<QTabBar *>())
        if (visible(bar))
            checkTabs(bar, out);
    std::vector<std::string> lines;
    for (const QString &line : out)
        lines.push_back(line.toStdString());
    return lines;
}
