/*
 * Runs a modal pick list of text blocks and leaves the choice in the main window's Tag. show()
 * stores the context, builds the dialog and has load() fill it: the server's blocks first, then
 * the user's own, then empty own rows. load() hands the finished controls to the scroll helper,
 * and layOutRows() arranges them inside its box. After that the event filter reacts to the user:
 * focus or a click recolours the rows through highlight(), a double-click goes to take(). The
 * yellow background is itself the record of the selected row, and the take button reads it back.
 */
#include "textblocks/textbausteine.h"

#include "core/childplacement.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "textblocks/ucscrolladd.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

// A row's kind sits in its control tag: highlight() picks the resting colour by it, and save()
// writes only the custom rows.
const QString kStatic = QStringLiteral("static");
const QString kCustom = QStringLiteral("custom");
const QColor kOwn(255, 255, 255);
const QColor kServer(0, 255, 0);
const QColor kHighlight(255, 255, 0);
// Fifteen empty own rows take 15 * 500 + 14 * 100 = 8900 twips, more than the dialog's 6945, so
// even an empty list scrolls.
constexpr int kMinOwnRows = 15;
constexpr int kLineTwips = 250;
constexpr int kEmptyRowTwips = 500;
constexpr int kGapTwips = 100;
constexpr int kRowLeftTwips = 180;
constexpr int kRowWidthTwips = 4875;
constexpr int kButtonsLeftTwips = 120;

Textbausteine::ShowHook &showHook() {
    static Textbausteine::ShowHook hook;
    return hook;
}

// With no main window the chosen text goes nowhere.
void setMainTag(const QString &text) {
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(text);
}

// CR LF pairs plus one; an empty text has no line.
int lineCount(const QString &text) {
    // A lone LF does not count: "a", CR LF, "b" gives 2 lines and so a row of 500 twips.
    return text.isEmpty() ? 0 : int(text.count(QLatin1String("\r\n"))) + 1;
}

void setBackground(QPlainTextEdit *edit, const QColor &colour) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

} // namespace

Textbausteine::ShowHook Textbausteine::setShowHook(ShowHook hook) {
    // Returns the previous hook so that a caller can put it back; an empty one restores the
    // blocking exec() path.
    return std::exchange(showHook(), std::move(hook));
}

void Textbausteine::show(const QString &context) {
    // load() reads the static Context, not a parameter, so this has to come first.
    Context = context;
    std::unique_ptr<Textbausteine> window(new Textbausteine(childplacement::mainWidget()));
    window->load();
    if (showHook()) {
        // open() returns at once, so the hook works on a shown window. The window is deleted when
        // show() returns; a hook must not keep the reference.
        window->open();
        window->row(0)->setFocus();
        window->highlight(0);
        showHook()(*window);
        // A hook that took a block has already hidden the window. close() would still deliver a
        // close event, and closeEvent() would blank the chosen text.
        if (window->isVisible())
            window->close();
    } else {
        QPointer<Textbausteine> w = window.get();
        // exec() blocks, so the first focus and highlight are queued before it and run inside its
        // event loop, once the window is up.
        QMetaObject::invokeMethod(
            window.get(),
            [w] {
                if (w && w->row(0)) {
                    w->row(0)->setFocus();
                    w->highlight(0);
                }
            },
            Qt::QueuedConnection);
        window->exec();
    }
}

// Builds row 0, the buttons and the scroll helper; further rows come from load(). Row 0 must exist
// by then because placeRow() copies its palette and width.
Textbausteine::Textbausteine(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Textbausteine"));
    setWindowTitle(QStringLiteral("Textbausteine"));
    setModal(true);
    setFixedSize(Module4::twipsToPixelX(5460), Module4::twipsToPixelY(6945));

    auto *first = new QPlainTextEdit(this);
    first->setObjectName(QStringLiteral("Text1(0)"));
    // Wider only when the buttons below need more room.
    first->setMinimumWidth(Module4::twipsToPixelX(kRowWidthTwips));
    first->setFixedHeight(Module4::twipsToPixelY(495));
    first->setTabChangesFocus(true);
    // Rows are as tall as their text; bars inside a row would only cover it.
    first->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    first->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackground(first, kHighlight);
    // Both need the filter: focus events reach the edit, mouse events its viewport.
    first->installEventFilter(this);
    first->viewport()->installEventFilter(this);
    rows_.append({first, 495});

    buttonFrame_ = new QWidget(this);
    buttonFrame_->setObjectName(QStringLiteral("btn_frame"));
    auto *buttons = new QHBoxLayout(buttonFrame_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(Module4::twipsToPixelX(135));
    buttons->addSpacing(Module4::twipsToPixelX(600));
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), buttonFrame_);
    cancel_->setObjectName(QStringLiteral("Command1"));
    cancel_->setMinimumWidth(Module4::twipsToPixelX(1185));
    take_ = new QPushButton(QStringLiteral("Übernehmen"), buttonFrame_);
    take_->setObjectName(QStringLiteral("Command3"));
    take_->setMinimumWidth(Module4::twipsToPixelX(1335));
    // The first highlight() enables it. Until then new rows share row 0's yellow, so the colour
    // does not yet tell which row is selected.
    take_->setEnabled(false);
    save_ = new QPushButton(QStringLiteral("Speichern"), buttonFrame_);
    save_->setObjectName(QStringLiteral("Command2"));
    save_->setMinimumWidth(Module4::twipsToPixelX(1185));
    save_->setToolTip(QStringLiteral("Übernimmt die Änderungen an den Textbausteinen"));
    for (QPushButton *b : {cancel_, take_, save_}) {
        // Push buttons in a QDialog are auto-default; with that off, Enter does not press a button
        // that lacks the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttonFrame_->setMinimumHeight(Module4::twipsToPixelY(375));

    scroll_ = new ucScrollAdd(this);

    setTabOrder(first, take_);
    setTabOrder(take_, save_);
    setTabOrder(save_, cancel_);

    connect(cancel_, &QPushButton::clicked, this, &Textbausteine::cancel);
    connect(save_, &QPushButton::clicked, this, &Textbausteine::save);
    connect(take_, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < rowCount(); ++i)
            if (isHighlighted(i)) {
                take(i);
                return;
            }
    });
}

// An index out of range gives an empty kind, because QList::value() then returns a default Row
// with a null edit.
QString Textbausteine::rowKind(int index) const {
    QPlainTextEdit *edit = row(index);
    return edit ? controlTag(edit) : QString();
}

// The editor holds plain LF; setRow() drops the CR on the way in and this puts it back.
QString Textbausteine::rowText(int index) const {
    QPlainTextEdit *edit = row(index);
    return edit ? edit->toPlainText().replace(u'\n', QLatin1String("\r\n")) : QString();
}

// Compares the exact colour, so code that changes a row's Base elsewhere would lose the selection.
bool Textbausteine::isHighlighted(int index) const {
    QPlainTextEdit *edit = row(index);
    return edit && edit->palette().color(QPalette::Base) == kHighlight;
}

// Returns the row at index or appends it, so index may be at most rowCount(). load() counts up
// from 0, and its first call reuses the constructor's row.
QPlainTextEdit *Textbausteine::placeRow(int index) {
    if (index < rowCount())
        return row(index);
    QPlainTextEdit *previous = row(index - 1);
    auto *edit = new QPlainTextEdit(this);
    edit->setObjectName(QStringLiteral("Text1(%1)").arg(index));
    edit->setTabChangesFocus(true);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setPalette(row(0)->palette());
    // A minimum above the current width resizes the edit at once. setRow() needs that width to
    // measure wrapped text before any layout has run.
    edit->setMinimumWidth(row(0)->width());
    edit->setFixedHeight(0);
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    // Tab runs from row 0 through the three buttons to row 1 and then down the list: row 1 follows
    // cancel_, later rows follow the one before.
    QWidget::setTabOrder(index == 1 ? static_cast<QWidget *>(cancel_) : previous, edit);
    edit->show();
    rows_.append({edit, 0});
    return edit;
}

// A height of 0 collapses the row, as for a server block whose trimmed content is empty; it still
// counts as a row. The stored twips keep the rule's value even when the pixel height grows.
void Textbausteine::setRow(int index, const QString &kind, const QString &text, int heightTwips) {
    QPlainTextEdit *edit = placeRow(index);
    setControlTag(edit, kind);
    edit->setEnabled(true);
    edit->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    rows_[index].heightTwips = heightTwips;
    int pixels = Module4::twipsToPixelY(heightTwips);
    if (heightTwips > 0) {
        // Never less than the text needs, wrapped, in the font shown.
        const int margins = 2 * int(edit->document()->documentMargin()) + 2 * edit->frameWidth();
        // An empty row is measured as one line by way of a single letter.
        const QString shown = text.isEmpty() ? QStringLiteral("X") : edit->toPlainText();
        const QRect needed = edit->fontMetrics().boundingRect(
            QRect(0, 0, edit->width() - margins, 0), Qt::TextWordWrap, shown);
        pixels = qMax(pixels, needed.height() + margins + 2);
    }
    edit->setFixedHeight(pixels);
}

// One running index numbers the rows in screen order. With 3 server blocks and 4 saved ones, rows
// 0 to 2 are static, 3 to 6 saved, and 11 empty rows bring the total to 18.
void Textbausteine::load() {
    setControlTag(row(0), kCustom);
    row(0)->setEnabled(true);
    setMainTag(QString());

    int next = 0;
    if (!Context.isEmpty()) {
        auto list = sharedConsumer().getInstance();
        list->request(Variant(QStringLiteral("TextbausteineController")),
                      Variant(QStringLiteral("getList")),
                      QStringList{QStringLiteral("id_language"), QStringLiteral("context")},
                      QStringList{QString::number(ZTTranslator::sessionLanguage()), Context});
        if (list->hasData && list->dataset) {
            auto &rs = *list->dataset;
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
                const QString text = trimBlanks(rs.text(QStringLiteral("content")));
                setRow(next++, kStatic, text, kLineTwips * lineCount(text));
            }
        }
    }

    auto own = sharedConsumer().getInstance();
    own->initializeAction(session().serverHost, QStringLiteral("MitarbeiterController"),
                          QStringLiteral("getUserSetting"));
    own->addParameter(QStringLiteral("id_user"), settingsStore().text(QStringLiteral("User:id")));
    own->addParameter(QStringLiteral("key"), QStringLiteral("textbausteine"));
    own->process();
    int ownRows = 0;
    if (own->hasData && own->dataset) {
        auto &rs = *own->dataset;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            const QString text = trimBlanks(rs.text(QStringLiteral("text")));
            // A saved empty block keeps the room to write a new one.
            const int lines = lineCount(text);
            setRow(next++, kCustom, text, lines ? kLineTwips * lines : kEmptyRowTwips);
            ++ownRows;
        }
    }
    // Counts own rows only, saved empty ones included, so 15 or more saved rows get no padding.
    while (ownRows < kMinOwnRows) {
        setRow(next++, kCustom, QString(), kEmptyRowTwips);
        ++ownRows;
    }

    // The order matters: translated captions decide the button widths, AddScroll() creates the box
    // that carries the grid, and wheel tracking needs the target AddScroll() sets.
    shell::translateForm(this);
    scroll_->AddScroll(this);
    layOutRows();
    // 0 allows both bars; ucScrollAdd suppresses the horizontal one at 1 and the vertical one at
    // 2.
    scroll_->AutoScrollbars = 0;
    // Wheel turns over the rows scroll the list, as users expect of a list.
    scroll_->TrackMouseWheel(1);
}

void Textbausteine::layOutRows() {
    // The rows one under the other, the buttons under the last row and at
    // least as wide as the rows reach; all in the box the bars scroll.
    auto *grid = new QGridLayout(scroll_->content());
    grid->setContentsMargins(Module4::twipsToPixelX(kButtonsLeftTwips), Module4::twipsToPixelY(240),
                             0, 15); // 15: the room ucScrollAdd leaves below
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(Module4::twipsToPixelY(kGapTwips));
    // 180 - 120 = 60 twips, so the rows start slightly to the right of the button frame, which
    // spans columns 0 and 1.
    grid->setColumnMinimumWidth(0, Module4::twipsToPixelX(kRowLeftTwips) -
                                       Module4::twipsToPixelX(kButtonsLeftTwips));
    for (int i = 0; i < rowCount(); ++i)
        grid->addWidget(row(i), i, 1);
    grid->addWidget(buttonFrame_, rowCount(), 0, 1, 2);
    // A wider or taller box leaves the room right of and below them.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(rowCount() + 1, 1);
    // The box is as large as they need, after the translation and in the
    // font shown, so that no caption is cut; wider, the horizontal bar opens.
    const QSize needed = grid->sizeHint();
    scroll_->setContainerMinW(needed.width());
    scroll_->setContainerMinH(needed.height());
    // Places the rows now instead of at a later layout event.
    grid->activate();
}

// Repaints all rows, so no more than one stays yellow. The colour remains when the focus moves to
// a button, which is how the take button still finds its row.
void Textbausteine::highlight(int index) {
    take_->setEnabled(true);
    for (int i = 0; i < rowCount(); ++i)
        setBackground(row(i), rowKind(i) == kStatic ? kServer : kOwn);
    if (QPlainTextEdit *edit = row(index))
        setBackground(edit, kHighlight);
}

// Ends through accept(), since the reject() path would blank the Tag again.
void Textbausteine::take(int index) {
    setMainTag(rowText(index));
    QDialog::accept();
}

void Textbausteine::cancel() {
    setMainTag(QString());
    // Names the base class because the plain reject() is overridden to call cancel() and would
    // recurse without end.
    QDialog::reject();
}

// QDialog calls this for Escape, so that key leaves an empty Tag too.
void Textbausteine::reject() {
    cancel();
}

void Textbausteine::closeEvent(QCloseEvent *event) {
    setMainTag(QString());
    QDialog::closeEvent(event);
}

// Rows go out under their number in the whole list: after 3 server blocks the first own row is
// value[3][text]. Edits in server rows are not written, though take() returns them. The window
// stays open.
void Textbausteine::save() {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("MitarbeiterController"),
                        QStringLiteral("setUserSetting"));
    c->addParameter(QStringLiteral("id_user"), settingsStore().text(QStringLiteral("User:id")));
    c->addParameter(QStringLiteral("key"), QStringLiteral("textbausteine"));
    for (int i = 0; i < rowCount(); ++i)
        if (rowKind(i) == kCustom)
            c->addParameter(QStringLiteral("value[%1][text]").arg(i), rowText(i));
    c->process();
}

bool Textbausteine::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    for (int i = 0; i < rowCount(); ++i) {
        QPlainTextEdit *edit = row(i);
        if (watched != edit && watched != edit->viewport())
            continue;
        if (type == QEvent::MouseButtonDblClick) {
            // The event is consumed, so the editor does not select a word in a dialog that is
            // closing.
            take(i);
            return true;
        }
        // The press still goes on to the editor, so the same click also sets the cursor.
        highlight(i);
        break;
    }
    return QDialog::eventFilter(watched, event);
}
