/*
 * Shows and edits the vehicle categories in a modal window, with a list on the left, one name on
 * the right and a hidden box for the id. That id box is the state neu, save and loadRow share:
 * empty stands for a new category, filled for an existing one. Server calls go through the shared
 * consumer, and each reply is read before the next request is sent. A successful save fetches the
 * list again, so the new name appears in it.
 */
#include "masterdata/kategorien.h"

#include "core/childplacement.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

kategorien::ShowHook &showHook() {
    // A function-local static is built on first use, so the hook does not depend on the order in
    // which globals are initialised.
    static kategorien::ShowHook hook;
    return hook;
}

const QString kCaption = QStringLiteral("Fahrzeugkategorien");

void refusal() {
    ZTBox().show(Variant(QStringLiteral("Kategorien können nur in der Default-Sprache angelegt "
                                        "werden.")),
                 ZTBox::vbOKOnly, QStringLiteral("Fehler"));
}

} // namespace

kategorien::kategorien(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("kategorien"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    forms::addButton(toolbar, QStringLiteral("Neu"), QStringLiteral("Neu"),
                     imageListIcon(QStringLiteral("bookmark_add")), QStringLiteral("Neu"));
    forms::addButton(toolbar, QStringLiteral("save"), QStringLiteral("Speichern"),
                     imageListIcon(QStringLiteral("save")));
    // There are two keys, so whatever is not "Neu" saves; a third button needs its own branch
    // here.
    forms::dispatchKeys(toolbar, [this](const QString &key) {
        if (key == u"Neu")
            neu();
        else
            save();
    });
    outer->addWidget(toolbar);

    auto *body = new QGridLayout;
    outer->addLayout(body, 1);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // The list spans grid rows 0 to 2. Caption and name sit in rows 0 and 1, and the stretch on
    // row 2 keeps them at the top.
    body->addWidget(list_, 0, 0, 3, 1);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Kategorie"));
    forms::setMaxLength(name_, 50);
    auto *caption = new QLabel(QStringLiteral("Bezeichnung"), this);
    caption->setBuddy(name_);
    body->addWidget(caption, 0, 1);
    body->addWidget(name_, 1, 1);
    body->setRowStretch(2, 1);
    body->setColumnStretch(0, 1);
    body->setColumnStretch(1, 1);
    // Belongs to no layout and takes no room; save sends its text as the id.
    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("id"));
    id_->hide();
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &kategorien::loadRow);
}

// Hands back the hook that was set before, so that a caller can restore it.
kategorien::ShowHook kategorien::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

// load comes before runModal, so the window appears with its list filled and its size settled.
void kategorien::showModal() {
    auto dialog = std::make_unique<kategorien>(childplacement::mainWidget());
    dialog->load();
    runModal(*dialog, showHook());
}

void kategorien::load() {
    // Set before translateForm, so that the translation can reach the header.
    list_->setHeaderLabels({QStringLiteral("Kategorie")});
    shell::translateForm(this);
    setWindowTitle(kCaption); // the caption stays as it is
    list_->setColumnWidth(0, Module4::twipsToPixelX(2500));
    fillList();
    // Takes the larger value in each direction of 7740 x 4875 twips and the layout's minimum, so
    // long translated captions still fit.
    setFixedSize(QSize(Module4::twipsToPixelX(7740), Module4::twipsToPixelY(4875))
                     .expandedTo(layout()->totalMinimumSize()));
    childplacement::centreOnMainScreen(this);
    setNameLocked(false);
}

void kategorien::fillList() {
    ZTConsumer &c = sharedConsumer().request(Variant("Kategorien"), Variant("doGetList"));
    // "id" is handed over as the row key; loadRow gets it back through itemTag.
    c.fillListView(list_, {QStringLiteral("kategorie")}, QStringLiteral("id"), true);
    list_->sortByColumn(0, Qt::AscendingOrder);
}

void kategorien::setNameLocked(bool locked) {
    forms::setLocked(name_, locked);
}

bool kategorien::refuseInThisLanguage() const {
    // Language 0 is the default one; any other number refuses new categories.
    return ZTTranslator::sessionLanguage() != 0;
}

// The row serves only as a key: id and name are fetched from the server, not copied from the list.
// A failed fetch leaves both boxes as they were.
void kategorien::loadRow(QTreeWidgetItem *row) {
    if (!row || list_->topLevelItemCount() == 0)
        return;
    ZTConsumer &c =
        sharedConsumer().request(Variant("Kategorien"), Variant("doGetKategorie"),
                                 QStringList{QStringLiteral("id")}, QStringList{itemTag(row)});
    if (!c.hasData) {
        if (!c.failureShown)
            ZTBox().show(Variant(
                QStringLiteral("Die Kategorie %1 wurde nicht gefunden.").arg(row->text(0))));
        return;
    }
    id_->setText(c.getValue(Variant("id")).toString());
    name_->setText(c.getValue(Variant("kategorie")).toString());
    setNameLocked(true);
}

void kategorien::neu() {
    // Checked before anything is cleared, so a refusal leaves the loaded category in the boxes.
    if (refuseInThisLanguage()) {
        refusal();
        return;
    }
    id_->clear();
    name_->clear();
    setNameLocked(false);
}

void kategorien::save() {
    if (name_->text().isEmpty()) {
        ZTBox().show(Variant(QStringLiteral("Bitte geben Sie eine Bezeichnung der Kategorie ein")),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    // A new category, also one typed into a freshly opened window, only in
    // the default language.
    if (id_->text().isEmpty() && refuseInThisLanguage()) {
        refusal();
        return;
    }
    ZTConsumer &c =
        sharedConsumer().request(Variant("Kategorien"), Variant("saveKategorie"),
                                 QStringList{QStringLiteral("id"), QStringLiteral("kategorie")},
                                 QStringList{id_->text(), name_->text()});
    // Without the category's number a second save would create another one;
    // an answer without one is said, unless the request has shown its failure.
    const std::optional<qint64> id =
        c.hasData ? windows::parseId(Variant(c.getValue(Variant("id")).toString().trimmed()))
                  : std::nullopt;
    // A failed request and an unreadable number both end here, with the typed name still in its
    // box.
    if (!id) {
        if (!c.failureShown)
            ZTBox().show(
                Variant(QStringLiteral("Die Kategorie wurde nicht gespeichert: die Antwort "
                                       "des Servers enthält keine Nummer.")),
                ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    id_->setText(QString::number(*id));
    // A reply that leaves the name out confirms the one typed.
    if (c.dataset->hasField(QStringLiteral("kategorie")))
        name_->setText(c.getValue(Variant("kategorie")).toString());
    setNameLocked(true);
    // Sends another request through the shared consumer, so the reply in c has to be used up
    // before this call.
    fillList();
}
