/*
 * Measures one shown window against what its texts, controls and language need, and collects each
 * shortfall as a finding. WindowCheck::run is the main path: it passes one result vector through
 * the check functions below, which append through add() and leave the widgets as they are. Widths
 * are compared in pixels, the style or font metrics giving the need and the live widget giving the
 * room. checkGrown, closesOnEscape and fileDialogLanguage stand outside run() because they change
 * the window's state or spin the event loop, so they need a running QApplication and a window that
 * is already shown.
 */
#include "support/windowcheck.h"

#include "platform/ui/uistyle.h"
#include "support/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

namespace {

using Findings = std::vector<WindowFinding>;

// The window is passed as a widget and named here, so each finding of a run carries the same
// window name whatever control it concerns.
void add(Findings &out, const QWidget *window, const QString &control, const QString &kind,
         const QString &detail) {
    out.push_back({WindowCheck::nameOf(window), control, kind, detail});
}

// Builds the shared wording for cut texts: a text of 90 px in a room of 72 gives "'Name' needs 90
// px, has 72". Callers append a suffix such as " (cell)" to tell the kinds of text apart.
QString measured(const QString &text, int needs, int has) {
    return QStringLiteral("'%1' needs %2 px, has %3").arg(text).arg(needs).arg(has);
}

// Uses isVisibleTo, so a control counts as visible if it would show once the window does, even
// while the window itself is hidden. A widget squeezed to zero width or height is left out, since
// there is no room to measure.
bool visibleIn(const QWidget *w, const QWidget *window) {
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

// The title a frame draws. A sub-window: the style's label room of a title
// bar as wide as the frame, with the buttons its flags ask for. A top-level
// window: the desktop's bar, a bold title beside the icon and the buttons.
void checkTitle(const QWidget *frame, const QWidget *window, const QString &title, Findings &out) {
    // An empty title has nothing to cut, so no style is asked.
    if (title.isEmpty())
        return;
    int room = 0;
    int needs = 0;
    if (qobject_cast<const QMdiSubWindow *>(frame)) {
        QStyleOptionTitleBar opt;
        // The option is filled by hand because the title bar is painted by the sub-window itself
        // and has no widget to ask. The window flags decide which buttons the style places, and so
        // how much is left for the label.
        opt.initFrom(frame);
        opt.text = title;
        opt.titleBarFlags = frame->windowFlags();
        opt.subControls = QStyle::SC_All;
        opt.titleBarState = 0;
        const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame);
        // The rectangle must be set before subControlRect is called, since the style lays the
        // label and buttons out inside it.
        opt.rect = QRect(0, 0, frame->width(), height);
        room = frame->style()
                   ->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, frame)
                   .width();
        // Sub-window titles have their own application font entry, looked up by class name, which
        // may differ from the font of the frame.
        needs = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
    } else {
        // For a top-level window both sides include the decoration: the full frame width against
        // the width of title, icon and buttons together.
        room = frame->frameGeometry().width();
        needs = uistyle::titleBarWidth(frame, title);
    }
    if (needs > room)
        add(out, window, QStringLiteral("window title"), QStringLiteral("cut"),
            measured(title, needs, room));
}

// Finds titles wider than their box by asking an unshown twin of the box for its minimum size.
// Font, check box and flatness are copied because each can change the width the style asks for.
void checkGroupBoxes(const QWidget *window, Findings &out) {
    for (const QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (!visibleIn(box, window) || box->title().isEmpty())
            continue;
        // A box of the same title and no contents needs just its title's room.
        QGroupBox bare(box->title());
        bare.setFont(box->font());
        bare.setCheckable(box->isCheckable());
        bare.setFlat(box->isFlat());
        const int needs = bare.minimumSizeHint().width();
        if (needs > box->width())
            add(out, window, WindowCheck::nameOf(box), QStringLiteral("cut"),
                measured(box->title(), needs, box->width()) + QStringLiteral(" (group title)"));
    }
}

// Compares each visible section with the width the style wants for its text, icon and sort arrow.
// It takes the view only to name the finding; the measuring is done on the header, which may be
// null.
void checkHeader(const QAbstractItemView *view, const QHeaderView *header, const QWidget *window,
                 Findings &out) {
    if (!header || !visibleIn(header, window) || !header->model())
        return;
    const QAbstractItemModel *model = header->model();
    for (int i = 0; i < header->count(); ++i) {
        // Section numbers are logical, so hidden sections are still counted by count() and have to
        // be passed over here.
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
            continue;
        const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        // The style computes the width from this option alone, so whatever takes room in the
        // section must be set in it: leaving out the icon or the arrow would make a cut text seem
        // to fit.
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.section = i;
        opt.orientation = Qt::Horizontal;
        opt.text = text;
        opt.fontMetrics = QFontMetrics(header->font());
        opt.icon = model->headerData(i, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        // Just the section that carries the sort arrow reserves room for it. The direction is
        // fixed because this option serves to measure the width and is never painted.
        opt.sortIndicator = header->isSortIndicatorShown() && header->sortIndicatorSection() == i
                                ? QStyleOptionHeader::SortDown
                                : QStyleOptionHeader::None;
        const int needs = header->style()
                              ->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header)
                              .width();
        if (needs > header->sectionSize(i))
            add(out, window, QStringLiteral("%1 header %2").arg(WindowCheck::nameOf(view)).arg(i),
                QStringLiteral("cut"), measured(text, needs, header->sectionSize(i)));
    }
}

// Cells of the first rows: each column as wide as its widest text needs, or
// a text of it ends in "…".
void checkCells(QAbstractItemView *view, const QWidget *window, Findings &out) {
    // Only trees and tables are measured, since the check needs columns with a width of their own.
    // Other item views return without a finding.
    const QAbstractItemModel *model = view->model();
    if (!model || !visibleIn(view, window))
        return;
    auto *tree = qobject_cast<QTreeView *>(view);
    auto *table = qobject_cast<QTableView *>(view);
    if (!tree && !table)
        return;
    // At most 40 top-level rows are read, which bounds the work on large models; a longer text
    // further down is not seen.
    const int rows = qMin(model->rowCount(), 40);
    // Item views keep this margin on both sides of a cell's text. With a focus margin of 2 it is
    // 3, so a column of 80 px leaves 74 for the text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int column = 0; rows > 0 && column < model->columnCount(); ++column) {
        const bool hidden = tree ? tree->isColumnHidden(column) : table->isColumnHidden(column);
        const int width = tree ? tree->columnWidth(column) : table->columnWidth(column);
        if (hidden || width <= 0)
            continue;
        int room = width - 2 * margin;
        // The column shown first in a tree also holds the branch marks. One indentation is enough
        // to take off because only top-level rows are measured; logicalIndex(0) finds that column
        // even after the user has moved columns.
        if (tree && column == tree->header()->logicalIndex(0) && tree->rootIsDecorated())
            room -= tree->indentation();
        QString widest;
        int needs = 0;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // A text of several lines cannot be measured as one run: its lines would be added up
            // and seem far too wide.
            if (text.isEmpty() || text.contains(u'\n'))
                continue;
            // A cell may bring its own font, bold for example, and is then wider than the view's
            // font would tell.
            const QVariant font = index.data(Qt::FontRole);
            int w = QFontMetrics(font.isValid() ? font.value<QFont>() : view->font())
                        .horizontalAdvance(text);
            // An icon or a check box stands before the text and takes from the same room, so each
            // is added to the need with a gap of 4 px.
            if (!index.data(Qt::DecorationRole).isNull())
                w += view->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
            if (index.data(Qt::CheckStateRole).isValid())
                w += view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
            // Keeps just the widest text, so a column gives at most one finding however many of
            // its cells are cut. Of equally wide texts the first is named.
            if (w > needs) {
                needs = w;
                widest = text;
            }
        }
        if (needs > room)
            add(out, window,
                QStringLiteral("%1 column %2").arg(WindowCheck::nameOf(view)).arg(column),
                QStringLiteral("cut"), measured(widest, needs, room) + QStringLiteral(" (cell)"));
    }
}

// Measures the value a line edit shows or, when it is empty, whether a few characters could be
// typed into it. An edit 60 px wide with a frame of 2 and no margins has 60 - 4 - 4 = 52 px of
// room.
void checkLineEdits(const QWidget *window, Findings &out) {
    for (const QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!visibleIn(edit, window))
            continue;
        const QMargins text = edit->textMargins();
        const QMargins contents = edit->contentsMargins();
        int frame = 0;
        if (edit->hasFrame())
            frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        // QLineEdit keeps 2 px beside its text on each side.
        const int room = edit->width() - 2 * frame - 4 - text.left() - text.right() -
                         contents.left() - contents.right();
        // The inner line of a date or number box or a combo box: the box is the control.
        const QWidget *owner = edit;
        // Findings name the outer box, because the inner line edit belongs to it and would mean
        // nothing to the reader.
        if (qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()) ||
            qobject_cast<const QComboBox *>(edit->parentWidget()))
            owner = edit->parentWidget();
        if (edit->displayText().isEmpty()) {
            // An empty box shows at least three characters of what is typed
            // or picked into it (fewer when it takes fewer).
            if (!edit->isEnabled())
                continue;
            // The sample is made of zeros: "000" normally, "00" for a box that takes two
            // characters.
            const QString least(qMin(3, edit->maxLength()), u'0');
            const int needs = edit->fontMetrics().horizontalAdvance(least);
            if (needs > room)
                add(out, window, WindowCheck::nameOf(owner), QStringLiteral("cut"),
                    QStringLiteral("'%1' needs %2 px, has %3 (room to type)")
                        .arg(least)
                        .arg(needs)
                        .arg(room));
            // An empty box is finished here; the measuring below is for a shown value.
            continue;
        }
        // displayText is what is painted, so a password field is measured by its mask characters
        // and not by its content.
        const int needs = edit->fontMetrics().horizontalAdvance(edit->displayText());
        if (needs <= room)
            continue;
        add(out, window, WindowCheck::nameOf(owner), QStringLiteral("cut"),
            measured(edit->displayText(), needs, room) + QStringLiteral(" (value)"));
    }
}

// An arrow counts as a picture, since such a button paints it without having an icon.
bool bare(const QToolButton *button) {
    return button->text().isEmpty() && button->icon().isNull() &&
           button->arrowType() == Qt::NoArrow;
}

// Works in three passes: toolbars with their actions, button boxes, then tool buttons standing
// alone. The last pass skips buttons whose parent is a toolbar, so that none is reported twice.
void checkToolbars(const QWidget *window, Findings &out) {
    for (const QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (!visibleIn(bar, window))
            continue;
        int controls = 0;
        for (QAction *action : bar->actions()) {
            // Separators and hidden actions are not controls; a toolbar holding nothing else still
            // ends with a count of zero and is reported.
            if (!action->isVisible() || action->isSeparator())
                continue;
            // An action may have no widget, or one that is hidden although the action is visible.
            // Neither gives the user anything to click.
            QWidget *w = bar->widgetForAction(action);
            if (!w || !w->isVisibleTo(window))
                continue;
            ++controls;
            auto *button = qobject_cast<QToolButton *>(w);
            // Only tool buttons are tested for being blank; another widget placed in the bar, such
            // as a combo box, just counts as a control.
            if (button && bare(button))
                add(out, window,
                    action->objectName().isEmpty()
                        ? WindowCheck::nameOf(bar) + QStringLiteral(" button")
                        : action->objectName(),
                    QStringLiteral("band"),
                    QStringLiteral("a button with neither text nor picture"));
        }
        if (controls == 0)
            add(out, window, WindowCheck::nameOf(bar), QStringLiteral("band"),
                QStringLiteral("a toolbar without any control"));
    }
    for (const QDialogButtonBox *band : window->findChildren<QDialogButtonBox *>()) {
        // An empty band may take no height at all; it is shown all the same.
        if (!band->isVisibleTo(window))
            continue;
        const QList<QAbstractButton *> buttons = band->buttons();
        // none_of is also true for an empty list, so a band without buttons and one whose buttons
        // are all hidden are both reported.
        if (std::none_of(buttons.begin(), buttons.end(),
                         [window](const QAbstractButton *b) { return b->isVisibleTo(window); }))
            add(out, window, WindowCheck::nameOf(band), QStringLiteral("band"),
                QStringLiteral("a button band without any button"));
    }
    for (const QToolButton *button : window->findChildren<QToolButton *>()) {
        const QWidget *parent = button->parentWidget();
        // Buttons that Qt places inside its own controls are left out: those with a "qt_" name and
        // those belonging to a spin box or a tab bar.
        if (!visibleIn(button, window) || qobject_cast<const QToolBar *>(parent) ||
            button->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QTabBar *>(parent))
            continue;
        if (bare(button))
            add(out, window, WindowCheck::nameOf(button), QStringLiteral("band"),
                QStringLiteral("a button with neither text nor picture"));
    }
}

// The rectangle the controls take inside the window: widgets without a
// layout of their own that are not part of another control.
QRect contentRect(QWidget *content) {
    QRect all;
    for (QWidget *w : content->findChildren<QWidget *>()) {
        // Containers with a layout are skipped because they stretch with the window even when
        // their controls do not, which would hide the very case checkGrown looks for.
        if (!w->isVisibleTo(content) || w->isWindow() || w->layout() ||
            qobject_cast<QScrollBar *>(w) || qobject_cast<QSizeGrip *>(w))
            continue;
        // A parent without a layout, below the content widget, is itself a control: the line edit
        // inside a spin box is covered by the spin box and is not added again.
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != content; p = p->parentWidget())
            if (!p->layout()) {
                inner = true;
                break;
            }
        // Positions are relative to each parent, so they are mapped to the content widget before
        // being united. Uniting with the initial null rectangle gives the first control's own
        // rectangle.
        if (!inner)
            all |= QRect(w->mapTo(content, QPoint(0, 0)), w->size());
    }
    return all;
}

void checkPlacement(const QWidget *frame, const QWidget *window, const WindowCheck &check,
                    Findings &out) {
    // A top-level frame is in global coordinates already, like the area and keepClear rectangles
    // it is compared with.
    QRect where = frame->frameGeometry();
    QRect area = check.area;
    // A sub-window's geometry is relative to its parent, so frame and viewport are both mapped to
    // global coordinates. The viewport then replaces the configured area.
    const auto *sub = qobject_cast<const QMdiSubWindow *>(frame);
    if (sub && sub->mdiArea()) {
        // Inside the MDI area: its viewport is what the user sees.
        const QWidget *viewport = sub->mdiArea()->viewport();
        area = QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        where = QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size());
    }
    // An unset area ends the check here, the menu bar test included.
    if (area.isEmpty() || where.isEmpty())
        return;
    const QString at = QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8")
                           .arg(where.x())
                           .arg(where.y())
                           .arg(where.width())
                           .arg(where.height())
                           .arg(area.x())
                           .arg(area.y())
                           .arg(area.width())
                           .arg(area.height());
    // Size is tested first: a frame that is too large can never lie inside the area, and so gets
    // one finding instead of two.
    if (where.width() > area.width() || where.height() > area.height())
        add(out, window, QStringLiteral("frame"), QStringLiteral("placement"),
            QStringLiteral("larger than the main window's visible area: ") + at);
    else if (!area.contains(where))
        add(out, window, QStringLiteral("frame"), QStringLiteral("placement"),
            QStringLiteral("outside the main window's visible area: ") + at);
    // A modal window blocks the menu bar anyway, so covering it is accepted. Sub-windows are
    // exempt as well.
    const bool modal = frame->windowModality() != Qt::NonModal;
    if (!sub && !modal && !check.keepClear.isEmpty() && where.intersects(check.keepClear))
        add(out, window, QStringLiteral("frame"), QStringLiteral("placement"),
            QStringLiteral("covers the main window's menu bar: ") + at);
}

// The names a calendar shows against those of the session language.
void checkCalendar(QCalendarWidget *calendar, const QWidget *window, const QString &control,
                   const QLocale &locale, Findings &out) {
    const int shown = calendar->monthShown();
    // Month button and day table are reached by the object names Qt gives its inner widgets. If
    // one is not found, its part of the check is skipped without a finding.
    if (auto *month =
            calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))) {
        const QString expected = locale.standaloneMonthName(shown, QLocale::LongFormat);
        if (month->text() != expected)
            add(out, window, control, QStringLiteral("language"),
                QStringLiteral("month '%1', expected '%2'").arg(month->text(), expected));
    }
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view || !view->model() ||
        calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader)
        return;
    // With week numbers shown they fill column 0 and the days begin at column 1. Row 0 holds the
    // day names as long as there is a horizontal header, which was checked above.
    const int first = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    const QString day = view->model()->index(0, first).data().toString();
    // Qt counts the days from Monday = 1 to Sunday = 7, the numbering QLocale's day names take. A
    // calendar that begins its week on another day than the locale is reported too, because its
    // first name differs.
    const int weekday = int(locale.firstDayOfWeek());
    const QLocale::FormatType format =
        calendar->horizontalHeaderFormat() == QCalendarWidget::LongDayNames ? QLocale::LongFormat
        : calendar->horizontalHeaderFormat() == QCalendarWidget::SingleLetterDayNames
            ? QLocale::NarrowFormat
            : QLocale::ShortFormat;
    const QString expected = locale.standaloneDayName(weekday, format);
    // Some languages have one form of a day name for use alone and one for use in a date; either
    // is accepted.
    if (day != expected && day != locale.dayName(weekday, format))
        add(out, window, control, QStringLiteral("language"),
            QStringLiteral("first day '%1', expected '%2'").arg(day, expected));
}

} // namespace

// Takes the object name first, then the class with the widget's text, then the class with the
// parent's name. An unnamed line edit in a box named "address" becomes "QLineEdit in address". The
// recursion ends at a widget with a name or text, or at a window.
QString WindowCheck::nameOf(const QWidget *w) {
    if (!w)
        return QString();
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *box = qobject_cast<const QGroupBox *>(w))
        text = box->title();
    // Long texts are cut to 40 characters to keep the finding readable.
    if (!text.isEmpty())
        name += QStringLiteral(" '%1'").arg(text.left(40));
    else if (w->parentWidget() && !w->isWindow())
        name += QStringLiteral(" in ") + nameOf(w->parentWidget());
    return name;
}

// The frame is used for close button, title and placement, the content for all that lies inside.
// Findings come in the order of the calls and are not sorted or merged.
std::vector<WindowFinding> WindowCheck::run(QWidget *frame, QWidget *content) const {
    Findings out;
    for (const LayoutProblem &p : layoutProblemsOf(content))
        add(out, content, nameOf(p.widget),
            p.overlap ? QStringLiteral("overlap") : QStringLiteral("cut"), p.line);
    if (!hasCloseButton(frame))
        add(out, content, nameOf(frame), QStringLiteral("close"),
            QStringLiteral("the frame has no close button"));
    // The title is read from the frame, but the finding is filed under the content's name like the
    // others.
    checkTitle(frame, content, frame->windowTitle(), out);
    checkGroupBoxes(content, out);
    for (QAbstractItemView *view : content->findChildren<QAbstractItemView *>()) {
        // The header is passed on separately because trees and tables keep it under different
        // functions. The table inside a calendar is excluded by name from header and cell
        // measuring alike.
        if (auto *tree = qobject_cast<QTreeView *>(view)) {
            if (!tree->isHeaderHidden())
                checkHeader(view, tree->header(), content, out);
        } else if (auto *table = qobject_cast<QTableView *>(view)) {
            if (table->objectName() != QLatin1String("qt_calendar_calendarview"))
                checkHeader(view, table->horizontalHeader(), content, out);
        }
        if (view->objectName() != QLatin1String("qt_calendar_calendarview"))
            checkCells(view, content, out);
    }
    checkLineEdits(content, out);
    checkToolbars(content, out);
    checkPlacement(frame, content, *this, out);
    // The language check is a free function with a result of its own, so that tests can call it
    // alone; its findings are appended here.
    for (const WindowFinding &f : calendarLanguage(content, language))
        out.push_back(f);
    return out;
}

// A message box is its own frame and content, so both arguments are the same widget.
std::vector<WindowFinding> WindowCheck::runMessageBox(QMessageBox *box) const {
    return run(box, box);
}

// Only an MDI sub-window of variable size with a maximise button is tried; for other frames the
// result is empty and nothing is moved.
std::vector<WindowFinding> WindowCheck::checkGrown(QWidget *frame, QWidget *content) const {
    Findings out;
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (!sub || sub->minimumSize() == sub->maximumSize() ||
        !sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
        return out;
    const QRect before = sub->geometry();
    sub->showMaximized();
    // Maximising posts layout requests, and handling them can post more. Several passes let the
    // controls reach their final places before they are measured.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    const QRect used = contentRect(content);
    const QSize size = content->size();
    // Both directions must fall short: a form that fills the width but not the height is accepted.
    // For a content of 1200x800 the controls must end before x = 900 and before y = 600. The + 1
    // in the message turns QRect's last pixel into a size.
    if (!used.isEmpty() && used.right() < size.width() * 3 / 4 &&
        used.bottom() < size.height() * 3 / 4)
        add(out, content, QStringLiteral("frame"), QStringLiteral("placement"),
            QStringLiteral("maximised to %1x%2, its controls stay in %3x%4 at the top left")
                .arg(size.width())
                .arg(size.height())
                .arg(used.right() + 1)
                .arg(used.bottom() + 1));
    // The maximised state is left first, so that the saved rectangle applies to the normal window.
    sub->showNormal();
    sub->setGeometry(before);
    QApplication::processEvents();
    return out;
}

bool closesOnEscape(QWidget *window) {
    // Closing may delete the window while events are handled. The guarded pointer then turns null,
    // which counts as closed, where the plain pointer would dangle.
    QPointer<QWidget> guard(window);
    window->activateWindow();
    QApplication::processEvents();
    // Without a focus widget inside this window the key goes to the window itself.
    QWidget *target = window->focusWidget();
    if (!target || target->window() != window)
        target = window;
    QTest::keyClick(target, Qt::Key_Escape);
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    return !guard || !guard->isVisible();
}

std::vector<WindowFinding> calendarLanguage(QWidget *window, const QString &language) {
    Findings out;
    const QLocale locale(language);
    // A popup calendar is a child of its date edit but lives in a window of its own. Comparing the
    // windows leaves it to the loop below, which names it after the edit.
    for (QCalendarWidget *calendar : window->findChildren<QCalendarWidget *>())
        if (calendar->window() == window->window())
            checkCalendar(calendar, window, WindowCheck::nameOf(calendar), locale, out);
    for (QDateTimeEdit *edit : window->findChildren<QDateTimeEdit *>()) {
        if (!edit->calendarPopup() || !edit->isVisibleTo(window))
            continue;
        // The popup's calendar is made on first use, as when the user opens it.
        if (QCalendarWidget *calendar = edit->calendarWidget())
            checkCalendar(calendar, window, WindowCheck::nameOf(edit) + QStringLiteral(" calendar"),
                          locale, out);
    }
    return out;
}

std::vector<WindowFinding> fileDialogLanguage(QFileDialog *dialog, const QString &language) {
    Findings out;
    QTranslator catalogue;
    // Without the catalogue there is nothing to compare with, so the result is empty, just as for
    // a dialog without faults.
    if (!catalogue.load(QStringLiteral("qtbase_") + language,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return out;
    // Gives the text Qt should show. A source text missing from the catalogue stays English, as it
    // would in the dialog. Mnemonic marks are removed, so "File &name:" is compared as "File
    // name:".
    const auto expected = [&catalogue](const char *context, const char *source) {
        QString text = catalogue.translate(context, source);
        if (text.isEmpty())
            text = QString::fromLatin1(source);
        return text.remove(u'&');
    };
    const struct {
        const char *name;
        const char *source;
    } labels[] = {{"fileNameLabel", "File &name:"}, {"fileTypeLabel", "Files of type:"}};
    for (const auto &l : labels) {
        auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(l.name));
        // Labels that are not found or not shown are passed over.
        if (!label || !label->isVisibleTo(dialog))
            continue;
        const QString want = expected("QFileDialog", l.source);
        if (QString(label->text()).remove(u'&') != want)
            add(out, dialog, QString::fromLatin1(l.name), QStringLiteral("language"),
                QStringLiteral("'%1', expected '%2'").arg(label->text(), want));
    }
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *files = dialog->findChild<QFileSystemModel *>();
    // The remaining checks read the detail list and its model; a dialog without these widgets ends
    // with the label findings alone.
    if (!tree || !files || !tree->model())
        return out;
    // The view's own model is used, which may be a proxy, so the indexes below match the rows the
    // user sees.
    QAbstractItemModel *model = tree->model();
    const QString header = model->headerData(3, Qt::Horizontal).toString();
    const QString headerWant = expected("QFileSystemModel", "Date Modified");
    if (header != headerWant)
        add(out, dialog, QStringLiteral("treeView header 3"), QStringLiteral("language"),
            QStringLiteral("'%1', expected '%2'").arg(header, headerWant));
    // The folder is read in the background.
    QElapsedTimer clock;
    clock.start();
    // Rows arrive through the event loop, so it must run while waiting. The wait ends with the
    // first row or after three seconds, which is also what an empty folder costs.
    while (model->rowCount(tree->rootIndex()) == 0 && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QLocale locale(language);
    for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
        const QModelIndex date = model->index(row, 3, tree->rootIndex());
        const QModelIndex name = model->index(row, 0, tree->rootIndex());
        // The expected date comes from the file itself, found through the path stored in column 0,
        // and not from the shown text. A row without a path gets an invalid date and is skipped.
        const QDateTime modified =
            name.data(QFileSystemModel::FilePathRole).isValid()
                ? QFileInfo(name.data(QFileSystemModel::FilePathRole).toString()).lastModified()
                : QDateTime();
        const QString want = locale.toString(modified, QLocale::ShortFormat);
        if (modified.isValid() && date.data().toString() != want) {
            add(out, dialog, QStringLiteral("treeView column 3"), QStringLiteral("language"),
                QStringLiteral("date '%1', expected '%2'").arg(date.data().toString(), want));
            // One wrong date shows that the column uses another locale; further rows would only
            // repeat the finding.
            break;
        }
    }
    return out;
}
