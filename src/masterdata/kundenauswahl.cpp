/*
 * Searches customers by number, postcode, company or town and hands the choice back as text in the
 * main window's Tag. search builds a request of its own each time and fills the list from the
 * reply; double click, Enter on a row and "OK" all lead to choose. choose and cancel write the Tag
 * before they close the dialog, so the caller can read it as soon as showModal returns. The
 * columns and the final size come from load, which has to run before the dialog is shown.
 */
#include "masterdata/kundenauswahl.h"
#include "common/replyrecords.h"
#include "common/reportlist.h"

#include "core/childplacement.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

Kundenauswahl::ShowHook &showHook() {
    static Kundenauswahl::ShowHook hook;
    return hook;
}

QLineEdit *criterion(QWidget *parent, const char *name) {
    QLineEdit *e = forms::lineBox(parent, QString::fromLatin1(name));
    return e;
}

} // namespace

Kundenauswahl::Kundenauswahl(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Kundenauswahl"));
    setWindowTitle(QStringLiteral("Kundenauswahl"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *criteria = new QGridLayout;
    outer->addLayout(criteria);
    kdnr_ = criterion(this, "search_kdnr");
    freiekdnr_ = criterion(this, "search_freiekdnr");
    plz_ = criterion(this, "search_plz");
    kunde_ = criterion(this, "search_kunde");
    ort_ = criterion(this, "search_ort");
    search_ = new QToolButton(this);
    search_->setObjectName(QStringLiteral("btn_search"));
    search_->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"),
                                      style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    const auto caption = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    // Each criterion with its caption to the left; "Firma" spans two columns.
    const struct {
        const char *caption;
        QLineEdit *box;
        int row, column, span;
    } cells[] = {{"Kundennr.", kdnr_, 0, 0, 1},
                 {"PLZ", plz_, 0, 3, 1},
                 {"Firma", kunde_, 1, 0, 2},
                 {"Ort", ort_, 1, 3, 1}};
    // For example, "Firma" with {1, 0, 2} puts its caption into row 1, column 0, and its box into
    // columns 1 and 2.
    for (const auto &c : cells) {
        criteria->addWidget(caption(c.caption, c.box), c.row, c.column);
        criteria->addWidget(c.box, c.row, c.column + 1, 1, c.span);
    }
    // The number box ends at column 1, so this one fits into column 2 of the same row, without a
    // caption.
    criteria->addWidget(freiekdnr_, 0, 2);
    criteria->addWidget(search_, 0, 5);
    criteria->setColumnStretch(2, 1);
    criteria->setColumnStretch(4, 1);

    list_ = reportList(this, "ListView1", {});
    // No columns yet: load adds them with their headers.
    list_->setColumnCount(0);
    outer->addWidget(list_, 1);

    auto *buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel_->setObjectName(QStringLiteral("Command3"));
    for (QPushButton *b : {ok_, cancel_}) {
        // Enter in a criterion searches; it must not press a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);

    for (QLineEdit *e : {kdnr_, freiekdnr_, plz_, kunde_, ort_})
        connect(e, &QLineEdit::returnPressed, this, &Kundenauswahl::search);
    connect(search_, &QToolButton::clicked, this, &Kundenauswahl::search);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Kundenauswahl::choose);
    onEnter(list_, [this](QTreeWidgetItem *row) { choose(row); });
    connect(ok_, &QPushButton::clicked, this, [this] { choose(list_->currentItem()); });
    // Both signals are needed, because updateOk looks at the current row and at its selection, and
    // either can change without the other.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &Kundenauswahl::updateOk);
    connect(list_, &QTreeWidget::currentItemChanged, this, &Kundenauswahl::updateOk);
    // An empty list sends no signal, so the first state of "OK" is set by hand.
    updateOk();
    connect(cancel_, &QPushButton::clicked, this, &Kundenauswahl::cancel);
}

// The child widgets are deleted by the QWidget destructor, after this class's part has gone; a
// selection change sent by the list at that point would otherwise still reach updateOk.
Kundenauswahl::~Kundenauswahl() {
    // The list outlives this part of the dialog while it is taken down.
    disconnect(list_, nullptr, this, nullptr);
}

void Kundenauswahl::updateOk() {
    const QTreeWidgetItem *row = list_->currentItem();
    // A row can be current without being selected; "OK" then stays off, so it takes no row that is
    // not marked.
    ok_->setEnabled(row && row->isSelected());
}

Kundenauswahl::ShowHook Kundenauswahl::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

void Kundenauswahl::load() {
    shell::translateForm(this);
    // Added after the translation, so the headers stay as they are.
    list_->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Firma"),
                            QStringLiteral("Strasse"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                            QStringLiteral("Telefon"), QStringLiteral("Fax"),
                            QStringLiteral("email")});
    setColumnTwips(list_, 0, 500);
    installHeaderSortRule(list_);

    const QSize twips(Module4::twipsToPixelX(10905), Module4::twipsToPixelY(4125));
    setFixedSize(twips.expandedTo(layout()->totalMinimumSize()));
    childplacement::centreOnMainScreen(this);
}

// Does not touch the Tag itself. The close box passes through neither choose nor cancel, which is
// why the caller's start value survives it.
void Kundenauswahl::showModal() {
    auto dialog = std::make_unique<Kundenauswahl>(childplacement::mainWidget());
    dialog->load();
    runModal(*dialog, showHook());
}

void Kundenauswahl::search() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                              QStringLiteral("doGetList"));
    // Cleared before the request, so a search without hits leaves no earlier rows to choose from.
    list_->clear();
    const std::pair<const char *, QLineEdit *> criteria[] = {{"kdnr", kdnr_},
                                                             {"freiekdnr", freiekdnr_},
                                                             {"plz", plz_},
                                                             {"ort", ort_},
                                                             {"firma", kunde_}};
    // Empty boxes are left out of the request. With only the town "Flensburg" filled in, the
    // parameters are ort=Flensburg and hide_duplicates=1.
    for (const auto &[name, box] : criteria)
        if (!box->text().isEmpty())
            request->addParameter(QString::fromLatin1(name), box->text());
    request->addParameter(QStringLiteral("hide_duplicates"), QStringLiteral("1"));
    request->process();
    if (!request->hasData) {
        ZTBox().show(Variant(QStringLiteral("Kein Kunde gefunden!")));
        return;
    }
    // Has to come before fillListView, so that the rows are made from the completed records.
    customers::completeList(*request->dataset);
    // The fields stand in the order of the headers set in load. choose relies on "firma" being
    // column 1, and on "kdnr" being the row's tag.
    request->fillListView(list_,
                          {QStringLiteral("kdnr"), QStringLiteral("firma"),
                           QStringLiteral("strasse"), QStringLiteral("plz"), QStringLiteral("ort"),
                           QStringLiteral("telefon"), QStringLiteral("fax"),
                           QStringLiteral("email")},
                          QStringLiteral("kdnr"), true);
}

void Kundenauswahl::choose(QTreeWidgetItem *row) {
    // Without a row the dialog stays open and the Tag unchanged.
    if (list_->topLevelItemCount() == 0 || !row)
        return;
    // The Tag is written before accept, because accept ends the modal run after which the caller
    // reads it.
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(itemTag(row) + u'#' + row->text(1));
    accept();
}

void Kundenauswahl::cancel() {
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(QString());
    reject();
}

// QDialog answers Escape with a plain reject, which would leave the start value in the Tag; going
// through cancel empties it.
void Kundenauswahl::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}
