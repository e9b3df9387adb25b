/*
 * Measures the labels, buttons and tabs of a window against the room they have and collects what
 * is cut or overlaps. layoutProblemsOf lets pending events run, walks the widgets by kind and
 * hands each visible one to its check, and the checks append to one shared list. layoutProblems
 * turns that list into plain lines and puts a missing close button in front. Sizes come from the
 * widgets' current geometry and fonts, so the result depends on the style and fonts in use.
 */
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

using Out = std::vector<LayoutProblem>;

void problem(Out &out, const QWidget *w, const QString &text, int needs, int has,
             const QString &suffix = QString()) {
    out.push_back(
        {w, text,
         QStringLiteral("%1 '%2' needs %3 px, has %4").arg(nameOf(w), text).arg(needs).arg(has) +
             suffix,
         false});
}

// A doubled "&&" is parked as character 1 while the single markers are removed, then comes back as
// one "&": "A && &B" becomes "A & B".
QString plain(QString text) {
    // "&Systeminfo..." shows without the mnemonic marker.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(u'&');
    text.replace(QChar(0x1), u'&');
    return text;
}

void checkLabel(const QLabel *label, Out &out) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    // contentsRect leaves out the frame but not the label's own margin, so the margin is taken off
    // on each side.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    // Wrapped text gives way in height, so only the height is compared. heightForWidth speaks of
    // the whole widget, hence label->height() and not the inner room.
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            problem(out, label, text, needed, label->height(), QStringLiteral(" (height)"));
        return;
    }
    // A label set to plain text shows its tags as characters, so it must be measured as plain text
    // even if it looks like markup.
    const bool rich = Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText;
    QSize needed;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A text document has a margin of its own by default, which would be added to the needed
        // size.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        needed = doc.size().toSize();
    } else {
        // The widest line gives the width and the number of lines the height: two lines in a font
        // 15 px high need 30 px.
        const QStringList lines = text.split(u'\n');
        int width = 0;
        for (const QString &line : lines)
            width = qMax(width, fm.horizontalAdvance(line));
        needed = QSize(width, fm.height() * int(lines.size()));
    }
    // Height is looked at only when the width fits, so a label gives at most one problem here.
    if (needed.width() > room.width())
        problem(out, label, text, needed.width(), room.width());
    else if (needed.height() > room.height())
        problem(out, label, text, needed.height(), room.height(), QStringLiteral(" (height)"));
}

void checkButton(const QAbstractButton *button, Out &out) {
    const QString text = plain(button->text());
    if (text.isEmpty())
        return;
    // The button's own hint is what its style needs to draw text, icon and
    // frame without cutting anything; a push button's hint also holds the
    // style's smallest width, which a small "..." button may go below.
    int needed = button->sizeHint().width();
    // The smaller of the two figures counts. With a hint of 80 px, a text of 12 px and a style
    // margin of 4 px, the button needs 12 + 2 * 4 = 20 px, so one 24 px wide passes.
    if (qobject_cast<const QPushButton *>(button)) {
        int textWidth = button->fontMetrics().horizontalAdvance(plain(button->text())) +
                        2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        if (!button->icon().isNull())
            textWidth += button->iconSize().width() + 4;
        needed = qMin(needed, textWidth);
    }
    if (needed > button->width())
        problem(out, button, text, needed, button->width());
}

void checkTabs(const QTabBar *bar, Out &out) {
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = plain(bar->tabText(i));
        const QRect tab = bar->tabRect(i);
        // right() is the last pixel inside the tab, so one is added: a tab at x = 180 that is 60
        // px wide has right() = 239 and needs 240.
        if (!bar->rect().contains(tab))
            problem(out, bar, text, tab.right() + 1, bar->width(),
                    QStringLiteral(" (tab out of view)"));
        else if (fm.horizontalAdvance(text) > tab.width())
            problem(out, bar, text, fm.horizontalAdvance(text), tab.width());
    }
}

// Placed by hand, a text can run under its neighbour without being cut.
void checkOverlap(const QWidget *w, const QWidget *window, Out &out) {
    // Geometry is given in the parent's coordinates, so only siblings can be compared directly.
    // Two checked siblings that overlap are reported twice, once from each side.
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    for (const QObject *o : parent->children()) {
        const auto *other = qobject_cast<const QWidget *>(o);
        if (!other || other == w || other->isWindow() || !other->isVisibleTo(window))
            continue;
        const QRect overlap = w->geometry().intersected(other->geometry());
        // Rectangles that merely touch have an empty intersection and are not reported.
        if (!overlap.isEmpty())
            out.push_back({w, nameOf(other),
                           QStringLiteral("%1 overlaps %2").arg(nameOf(w), nameOf(other)), true});
    }
}

// What shows inside a web view is the engine's and the page's (the waiting
// box covers the engine's surface on purpose), not a form's layout.
bool insideWebView(const QWidget *w) {
    // The walk starts at the parent, so the web view itself does not count as inside. The class is
    // compared by name, which needs no web engine header.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("QWebEngineView"))
            return true;
    return false;
}

} // namespace

bool hasCloseButton(const QWidget *frame) {
    const Qt::WindowFlags flags = frame->windowFlags();
    return flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowSystemMenuHint) &&
           !flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowTitleHint);
}

std::vector<LayoutProblem> layoutProblemsOf(QWidget *window) {
    Out out;
    // Handling one round of events can post new ones, such as further layout requests, so a single
    // pass could leave sizes that are not final.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    const auto visible = [window](const QWidget *w) {
        // isVisibleTo asks whether the widget would show if the window did, so widgets on a hidden
        // page are left out even though they exist.
        return w->isVisibleTo(window) && !insideWebView(w);
    };
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (visible(label) && !label->text().isEmpty()) {
            checkLabel(label, out);
            checkOverlap(label, window, out);
        }
    // Other button kinds, such as tool buttons, are passed over.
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
    return out;
}

std::vector<std::string> layoutProblems(QWidget *window) {
    QStringList out;
    const std::vector<LayoutProblem> found = layoutProblemsOf(window);
    const QWidget *frame = window->window();
    // For a child window, window() climbs up to the main window around it, so the sub-window has
    // to be named as the frame to check its own buttons.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    if (!hasCloseButton(frame))
        out << nameOf(frame) + QStringLiteral(" has no close button");
    for (const LayoutProblem &p : found)
        out << p.line;
    std::vector<std::string> lines;
    for (const QString &line : out)
        lines.push_back(line.toStdString());
    return lines;
}
