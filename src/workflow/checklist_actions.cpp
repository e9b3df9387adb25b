// What the pages of the checklist administration send and load.

#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"

#include "core/dialog.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

const QString kUpper = QStringLiteral("Checklist"); // categories and sort orders
const QString kLower = QStringLiteral("checklist"); // record lists and deletion

QString idOf(const QListWidgetItem *item) {
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// One line per record: "cat_label: label", the id as item data.
void fillRecords(QListWidget *list, const ZTConsumer &answer) {
    if (!answer.hasData || !answer.dataset)
        return;
    Recordset &rs = *answer.dataset;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        auto *item =
            new QListWidgetItem(rs.text(QStringLiteral("cat_label")) + QStringLiteral(": ") +
                                    rs.text(QStringLiteral("label")),
                                list);
        item->setData(Qt::UserRole, rs.text(QStringLiteral("id")));
    }
}

// Every line's position from 0, under "name[id]".
std::vector<std::pair<QString, QString>> positions(const QListWidget *list, const QString &name) {
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < list->count(); ++i)
        out.emplace_back(name + u'[' + idOf(list->item(i)) + u']', QString::number(i));
    return out;
}

} // namespace

bool Checklist::moveLine(QListWidget *list, int direction) {
    QListWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return false;
    const int row = list->row(item);
    const int other = row + direction;
    if (other < 0 || other >= list->count())
        return false;
    QListWidgetItem *neighbour = list->item(other);
    const QString text = item->text();
    const QVariant data = item->data(Qt::UserRole);
    item->setText(neighbour->text());
    item->setData(Qt::UserRole, neighbour->data(Qt::UserRole));
    neighbour->setText(text);
    neighbour->setData(Qt::UserRole, data);
    list->setCurrentItem(neighbour);
    return true;
}

void Checklist::editCat() {
    categories_->clear();
    const auto answer = askServer(kUpper, QStringLiteral("doGetChecklistCategories"));
    if (!answer->hasData || !answer->dataset)
        return;
    Recordset &rs = *answer->dataset;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        auto *item = new QListWidgetItem(rs.text(QStringLiteral("label")), categories_);
        item->setData(Qt::UserRole, rs.text(QStringLiteral("id")));
    }
}

void Checklist::newCategory() {
    const QString label = ZTBox().DialogPlain(
        QStringLiteral("Bitte geben Sie die Bezeichnung der neuen Kategorie ein"),
        QStringLiteral("Checklisten-Kategorie"), QString());
    if (label.isEmpty())
        return;
    askServer(kUpper, QStringLiteral("doSaveChecklistCategorie"),
              {{QStringLiteral("cat_label"), label},
               {QStringLiteral("sort_order"), QString::number(categories_->count())}});
    editCat();
}

void Checklist::renameCategory() {
    QListWidgetItem *item = categories_->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString label =
        ZTBox().DialogPlain(QStringLiteral("Bitte geben Sie die Bezeichnung der Kategorie ein"),
                            QStringLiteral("Checklisten-Kategorie"), item->text());
    if (label.isEmpty())
        return;
    item->setText(label);
    const auto answer =
        askServer(kUpper, QStringLiteral("doSaveChecklistCategorie"),
                  {{QStringLiteral("id_cat"), idOf(item)},
                   {QStringLiteral("cat_label"), label},
                   {QStringLiteral("sort_order"), QString::number(categories_->row(item))}});
    if (answer->hasData && answer->dataset)
        item->setData(Qt::UserRole, answer->dataset->text(QStringLiteral("id")));
    else
        editCat();
}

void Checklist::deleteCategory() {
    QListWidgetItem *item = categories_->currentItem();
    if (!item || !item->isSelected())
        return;
    if (ZTBox().show(QStringLiteral("Soll diese Kategorie unwiederruflich gelöscht werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Kategorie löschen?")) != ZTBox::vbOK)
        return;
    askServer(kUpper, QStringLiteral("doDeleteChecklistCategorie"),
              {{QStringLiteral("id_cat"), idOf(item)}});
    editCat();
}

void Checklist::moveCategory(int direction) {
    if (!moveLine(categories_, direction))
        return;
    const auto answer = askServer(kUpper, QStringLiteral("doSaveChecklistCategorieSortOrder"),
                                  positions(categories_, QStringLiteral("id_cat")));
    if (!answer->hasData)
        editCat();
}

void Checklist::ladeDatensaetze() {
    records_->clear();
    fillRecords(records_, *askServer(kLower, QStringLiteral("doGetChecklist")));
}

void Checklist::newRecord() {
    CaptureDataAdmin *editor = ZTWindow::shared<CaptureDataAdmin>();
    editor->ensureLoaded();
    editor->addCapture();
}

void Checklist::editRecord() {
    QListWidgetItem *item = records_->currentItem();
    if (!item || !item->isSelected())
        return;
    CaptureDataAdmin *editor = ZTWindow::shared<CaptureDataAdmin>();
    editor->ensureLoaded();
    editor->editCapture(Variant(idOf(item)));
}

void Checklist::deleteRecord() {
    QListWidgetItem *item = records_->currentItem();
    if (!item || !item->isSelected())
        return;
    if (ZTBox().show(QStringLiteral("Soll dieser Datensatz wirklich gelöscht werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Löschen?")) != ZTBox::vbOK)
        return;
    const auto answer = askServer(kLower, QStringLiteral("doDeleteCapture"),
                                  {{QStringLiteral("id_capture_data"), idOf(item)}});
    if (answer->hasData)
        ladeDatensaetze();
}

QString Checklist::assignmentModule() const {
    return catSelector_[0]->isChecked() ? QStringLiteral("kategorien") : QStringLiteral("cabs");
}

QString Checklist::assignmentParameter() const {
    return catSelector_[0]->isChecked() ? QStringLiteral("id_kategorie") : QStringLiteral("id_cab");
}

void Checklist::chooseBase() {
    const Variant choice = catSelector_[0]->isChecked() ? Module4::selectKategorie(this)
                                                        : Module4::selectFahrerhaus(this);
    if (!SelectionArray::isChosen(choice) || SelectionArray::id(choice).toString().isEmpty())
        return;
    setControlTag(catSelect_, SelectionArray::id(choice).toString());
    catSelect_->setText(SelectionArray::label(choice));
}

void Checklist::nextStep() {
    if (catSelect_->text().isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie eine zu bearbeitende Kategorie aus."),
                     ZTBox::vbCritical, QStringLiteral("Datenbasis auswählen"));
        return;
    }
    stepLabel_->setText(shell::translate(QStringLiteral(
                            "Bitte wählen Sie die enthaltenen Datensätze der Kategorie ")) +
                        catSelect_->text());
    const auto all = askServer(kLower, QStringLiteral("doGetChecklist"));
    dats_->clear();
    if (!all->hasData)
        return;
    fillRecords(dats_, *all);
    const auto assigned = askServer(assignmentModule(), QStringLiteral("doGetChecklist"),
                                    {{assignmentParameter(), controlTag(catSelect_)}});
    if (assigned->hasData && assigned->dataset) {
        Recordset &rs = *assigned->dataset;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            const QString id = rs.text(QStringLiteral("id_capture_data"));
            for (int i = 0; i < dats_->count(); ++i)
                if (idOf(dats_->item(i)) == id) {
                    dats_->item(i)->setSelected(true);
                    break;
                }
        }
    }
    showFrame(99);
}

void Checklist::saveAssignment() {
    std::vector<std::pair<QString, QString>> params{
        {assignmentParameter(), controlTag(catSelect_)}};
    for (int i = 0; i < dats_->count(); ++i)
        if (dats_->item(i)->isSelected()) {
            const QString id = idOf(dats_->item(i));
            params.emplace_back(QStringLiteral("capture_data[") + id + u']', id);
        }
    askServer(assignmentModule(), QStringLiteral("doSetChecklist"), params);
}

void Checklist::backToStep1() {
    showFrame(2);
}

void Checklist::sortCheckCat() {
    catSort_->clear();
}

void Checklist::chooseSortCategory() {
    const Variant choice = Module4::selectChecklistCategory(this);
    if (!SelectionArray::isChosen(choice) || SelectionArray::id(choice).toString().isEmpty())
        return;
    const QString id = SelectionArray::id(choice).toString();
    setControlTag(sortCategory_, id);
    sortCategory_->setText(SelectionArray::label(choice));
    catSort_->clear();
    fillRecords(catSort_, *askServer(kLower, QStringLiteral("doGetChecklist"),
                                     {{QStringLiteral("id_cat"), id}}));
}

void Checklist::saveCategorySort() {
    askServer(kUpper, QStringLiteral("doSaveChecklistSortOrderCat"),
              positions(catSort_, QStringLiteral("id")));
}

void Checklist::sortPDA() {
    pdaSort_->clear();
    fillRecords(pdaSort_, *askServer(kLower, QStringLiteral("doGetChecklist"),
                                     {{QStringLiteral("orderFor"), QStringLiteral("PDA")}}));
}

void Checklist::savePdaSort() {
    askServer(kUpper, QStringLiteral("doSaveChecklistSortOrderPDA"),
              positions(pdaSort_, QStringLiteral("id")));
    sortPDA();
}
