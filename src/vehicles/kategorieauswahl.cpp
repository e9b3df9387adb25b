/*
 * Wraps a dialog in one blocking call that returns the user's choice as a value. getKategorien
 * builds the dialog, has load() fetch the server's list, enters the caller's categories and runs
 * it. That order matters, because the caller's extras are matched against rows that must already
 * exist. Ids travel as tags beside the visible texts, on the main field as well as on the rows.
 * save() copies both into the answer, and the saved flag tells getKategorien whether that answer
 * counts.
 */
#include "vehicles/kategorieauswahl.h"

#include "core/childplacement.h"
#include "core/dialog.h"
#include "core/session.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using namespace forms;

namespace {

// One hook shared by all dialogs, created empty on first use.
KategorieAuswahl::ShowHook &showHook() {
    static KategorieAuswahl::ShowHook hook;
    return hook;
}

// The caption is read as UTF-8 and serves as both text and tooltip.
QToolButton *pictureButton(QWidget *parent, const char *name, const char *caption,
                           QStyle::StandardPixmap image) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIcon(parent->style()->standardIcon(image));
    b->setAutoRaise(true);
    return b;
}

} // namespace

KategorieAuswahl::KategorieAuswahl(QWidget *parent)
    : QDialog(parent) {
    setModalFrame(*this, QStringLiteral("KategorieAuswahl"), QStringLiteral("Kategorien"));

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    main_ = lineBox(this, QStringLiteral("id_kategorie"), Look::Locked);
    grid->addWidget(new QLabel(QStringLiteral("Kategorie"), this), 0, 0);
    grid->addWidget(main_, 0, 1);
    QPushButton *pick = pushButton(this, QStringLiteral("Command5"));
    grid->addWidget(pick, 0, 2);
    auto *extrasLabel = new QLabel(QStringLiteral("Zusätzlich verfügbar als"), this);
    grid->addWidget(extrasLabel, 1, 0, Qt::AlignTop);
    list_ = reportList(this, QStringLiteral("ListView1"), {});
    // The column arrives only in load(), when the header label is set.
    list_->setColumnCount(0);
    grid->addWidget(list_, 1, 1, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // The grey band at the foot with the two picture buttons.
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("footer"));
    // Without this the frame would not paint its own background and the grey set below would not
    // show.
    band->setAutoFillBackground(true);
    QPalette grey = band->palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    band->setPalette(grey);
    auto *buttons = new QHBoxLayout(band);
    QToolButton *cancelButton =
        pictureButton(band, "Picture1", "Abbrechen", QStyle::SP_DialogCancelButton);
    QToolButton *saveButton =
        pictureButton(band, "btn_save", "Speichern", QStyle::SP_DialogSaveButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    outer->addWidget(band);

    connect(pick, &QPushButton::clicked, this, &KategorieAuswahl::pickMain);
    connect(cancelButton, &QToolButton::clicked, this, &KategorieAuswahl::cancel);
    connect(saveButton, &QToolButton::clicked, this, &KategorieAuswahl::save);
}

// Hands back the previous hook, so a test can restore it afterwards.
KategorieAuswahl::ShowHook KategorieAuswahl::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

// The header label comes first because it creates column 0, which the width and the sort order
// refer to. The check boxes come after the fill, when there are rows to carry them.
void KategorieAuswahl::load() {
    saved_ = false;
    answer_ = {};
    list_->setHeaderLabels({QStringLiteral("Kategorie")});
    list_->setColumnWidth(0, Module4::twipsToPixelX(2500));
    list_->sortByColumn(0, Qt::AscendingOrder);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("Kategorien"),
                              QStringLiteral("doGetList"));
    request->process();
    request->fillListView(list_, {QStringLiteral("Kategorie")}, QStringLiteral("id"), true);
    // A row shows a check box only once it has a check state, so each one is set to unchecked
    // explicitly.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    shell::translateForm(this);
    // Measured after the translation, so that longer texts count towards the minimum. The larger
    // value wins in each direction: a wanted width of 333 with a minimum of 380 gives 380.
    resize(QSize(Module4::twipsToPixelX(5000), Module4::twipsToPixelY(5000))
               .expandedTo(layout()->totalMinimumSize()));
}

std::optional<KategorieAuswahl::Result>
KategorieAuswahl::getKategorien(const Category &mainCategory, const Extras &subCategories) {
    // The pointer owns the dialog despite its parent widget: it is destroyed on return, and until
    // then its members stay readable after it has closed.
    auto dialog = std::make_unique<KategorieAuswahl>(childplacement::mainWidget());
    dialog->load();
    if (!mainCategory.first.isEmpty()) {
        setControlTag(dialog->main_, mainCategory.first);
        dialog->main_->setText(mainCategory.second);
    }
    // Rows are matched by id alone; the caller's name for an extra is not used. An id passed twice
    // ticks the same row again, so it comes back once.
    for (const Category &extra : subCategories)
        for (int i = 0; i < dialog->list_->topLevelItemCount(); ++i)
            if (QTreeWidgetItem *row = dialog->list_->topLevelItem(i); itemTag(row) == extra.first)
                row->setCheckState(0, Qt::Checked);
    // Blocks until the dialog is closed. Escape and the close box do not pass through save(), so
    // the flag keeps the false that load() gave it.
    runModal(*dialog, showHook());
    if (!dialog->saved_)
        return std::nullopt;
    // Saving without ticks still returns a result, with empty extras, which differs from the
    // nullopt of a cancel.
    return dialog->answer_;
}

// Id and label are replaced together, or not at all when nothing was chosen. The ticks stay
// untouched, so one category can be both main and extra.
void KategorieAuswahl::pickMain() {
    const Variant r = Module4::selectKategorie(this);
    if (!SelectionArray::isChosen(r))
        return;
    setControlTag(main_, SelectionArray::id(r).toString());
    main_->setText(SelectionArray::label(r));
}

// The answer must be complete before accept(), which ends the modal run and lets getKategorien
// read it. Clearing the extras first keeps a repeated call from adding them twice. The names are
// taken from the rows, so {"9", "Kühl"} comes back with the list's text for id 9.
void KategorieAuswahl::save() {
    saved_ = true;
    answer_.main = {controlTag(main_), main_->text()};
    answer_.extras.clear();
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list_->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            answer_.extras.append({itemTag(row), row->text(0)});
    }
    accept();
}

// Resets the flag too, so a cancel after an earlier save() still yields nullopt.
void KategorieAuswahl::cancel() {
    saved_ = false;
    reject();
}
