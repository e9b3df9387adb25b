/*
 * Builds the search dialog, sends the typed text to the server as a new request and turns the
 * chosen row into a position in that request's record set. Search and choice meet in consumer_:
 * adressenSuchen() replaces it and fills the list with rows tagged by id, and choose() walks its
 * dataset to the id of the selected row before closing. getAdresse() then returns that same
 * consumer, so the position in the record set is what tells the caller which address was taken.
 */
#include "workflow/adressen.h"

#include "common/reportlist.h"
#include "core/childplacement.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The hook lives in a function-local static, so it exists from the first call on, whichever of
// setShowHook() and getAdresse() comes first.
Adressen::ShowHook &showHook() {
    static Adressen::ShowHook hook;
    return hook;
}

} // namespace

// Hands back the hook that was set before, so a caller can put it back afterwards.
Adressen::ShowHook Adressen::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

Adressen::Adressen(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Adressen"));
    setWindowTitle(QStringLiteral("Adressen"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QGridLayout;
    auto *label = new QLabel(QStringLiteral("Suche"), this);
    suche_ = new QLineEdit(this);
    suche_->setObjectName(QStringLiteral("suche"));
    label->setBuddy(suche_);
    btnSuche_ = new QPushButton(QStringLiteral("Suchen"), this);
    btnSuche_->setObjectName(QStringLiteral("btn_suche"));
    // In a QDialog, Enter in the box would also click an auto-default button. As returnPressed
    // already starts the search, it would then run twice.
    btnSuche_->setAutoDefault(false);
    searchRow->addWidget(label, 0, 0);
    searchRow->addWidget(suche_, 0, 1);
    searchRow->addWidget(btnSuche_, 0, 2);
    searchRow->setColumnStretch(1, 1);
    layout->addLayout(searchRow);

    list_ = forms::reportList(this, QStringLiteral("ListView1"),
                              {{QStringLiteral("Firma"), 2500},
                               {QStringLiteral("Strasse")},
                               {QStringLiteral("PLZ")},
                               {QStringLiteral("Ort")},
                               {QStringLiteral("Telefon")},
                               {QStringLiteral("E-Mail")}});
    list_->setMinimumSize(Module4::twipsToPixelX(9000), Module4::twipsToPixelY(3500));
    layout->addWidget(list_, 1);

    connect(btnSuche_, &QPushButton::clicked, this, &Adressen::adressenSuchen);
    connect(suche_, &QLineEdit::returnPressed, this, &Adressen::adressenSuchen);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Adressen::choose);
    onEnter(list_, [this](QTreeWidgetItem *) { choose(); });

    // The size is fixed last, once the layout is complete and the texts have been through
    // translateForm().
    shell::translateForm(this);
    setFixedSize(sizeHint());
}

std::shared_ptr<ZTConsumer> Adressen::getAdresse() {
    std::unique_ptr<Adressen> dialog(new Adressen(childplacement::mainWidget()));
    // Set before the dialog runs, so closing it without a search returns this unused request.
    dialog->consumer_ = sharedConsumer().getInstance();
    runModal(*dialog, showHook());
    return dialog->consumer_;
}

void Adressen::adressenSuchen() {
    if (suche_->text().size() < 3) {
        ZTBox().show(QStringLiteral("Bitte erfassen Sie mindestens 3 Zeichen bei der Suche"),
                     ZTBox::vbOKOnly, QStringLiteral("Suche"));
        return;
    }
    // Each search sends only its own parameters: a request of its own.
    consumer_ = sharedConsumer().getInstance();
    consumer_->initializeAction(session().serverHost, QStringLiteral("AdressenController"),
                                QStringLiteral("getAdressen"));
    // Emptied before the request runs, so a search without a hit leaves no rows of the previous
    // one.
    list_->clear();
    consumer_->addParameter(QStringLiteral("suche"), suche_->text());
    consumer_->process();
    if (consumer_->hasData)
        consumer_->fillListView(list_,
                                {QStringLiteral("firma"), QStringLiteral("strasse"),
                                 QStringLiteral("plz"), QStringLiteral("ort"),
                                 QStringLiteral("telefon"), QStringLiteral("email")},
                                QStringLiteral("id"), true);
    else
        ZTBox().show(QStringLiteral("Keine Adresse gefunden!"));
}

void Adressen::choose() {
    QTreeWidgetItem *item = list_->currentItem();
    // The current item can be unselected in Qt, so both are checked.
    if (!consumer_ || !consumer_->hasData || !consumer_->dataset || !item || !item->isSelected())
        return;
    Recordset &rs = *consumer_->dataset;
    const QString wanted = itemTag(item);
    // Stops on the first record with the row's id. Without a match the set ends at eof, which
    // reads as no choice.
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
        if (rs.text(QStringLiteral("id")) == wanted)
            break;
    accept();
}
