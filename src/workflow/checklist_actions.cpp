// What the pages of the checklist administration send and load.

#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"

#include "core/dialog.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <optional>

namespace {

const QString kUpper = QStringLiteral("Checklist"); // categories and sort orders
const QString kLower = QStringLiteral("checklist"); // record lists and deletion

// A null item gives an empty string, so callers can pass currentItem() or item(i) without testing
// it first.
QString idOf(const QListWidgetItem *item) {
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// An id from a list or a picker goes into a request only as a positive
// number; anything else is named and nothing is sent.
std::optional<QString> checkedId(const QString &id) {
    // The result is built from the parsed number and not from the input, so " 12 " comes back as
    // "12". Callers put it into parameter names such as "id[12]", where stray blanks would make a
    // different key.
    if (const auto number = windows::parseId(Variant(id.trimmed())))
        return QString::number(*number);
    ZTBox().show(
        QStringLiteral("Dieser Eintrag hat keine gültige Nummer. Es wird nichts gesendet."),
        ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Checklisten-Administration"),
        QStringLiteral("\"") + id + u'"');
    // The user has been told by now, so a caller only has to stop.
    return std::nullopt;
}

// A save the server did not refuse says so; a refusal has been shown by the
// request.
void reportSaved(const ZTConsumer &answer, const QString &what) {
    // Only hasError counts here. An answer without data but without an error is still reported as
    // saved.
    if (!answer.hasError)
        ZTBox().show(what, ZTBox::vbOKOnly | ZTBox::vbInformation, QStringLiteral("Erfolg"));
}

// One line per record: "cat_label: label", the id as item data.
void fillRecords(QListWidget *list, const ZTConsumer &answer) {
    // Lines are appended, never replaced, so the caller clears the list first. An answer without
    // data adds nothing.
    if (!answer.hasData || !answer.dataset)
        return;
    Recordset &rs = *answer.dataset;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        // Constructing the item with the list as parent also inserts it, and the list then owns
        // it.
        auto *item =
            new QListWidgetItem(rs.text(QStringLiteral("cat_label")) + QStringLiteral(": ") +
                                    rs.text(QStringLiteral("label")),
                                list);
        item->setData(Qt::UserRole, rs.text(QStringLiteral("id")));
    }
}

using Parameters = std::vector<std::pair<QString, QString>>;

// Every line's position from 0, under "name[id]"; nothing when a line's id
// is no number.
std::optional<Parameters> positions(const QListWidget *list, const QString &name) {
    // Two lines with the ids 7 and 3 give "id[7]" = 0 and "id[3]" = 1 when name is "id". One
    // unusable id discards the whole result, so a partial order is never sent. An empty list gives
    // an empty vector, which is not the same as nullopt.
    Parameters out;
    for (int i = 0; i < list->count(); ++i) {
        const auto id = checkedId(idOf(list->item(i)));
        if (!id)
            return std::nullopt;
        out.emplace_back(name + u'[' + *id + u']', QString::number(i));
    }
    return out;
}

} // namespace

// The two items stay where they are and exchange their text and id, the only contents this module
// stores in a line. Anything else kept on an item later would have to be swapped here too.
bool Checklist::moveLine(QListWidget *list, int direction) {
    QListWidgetItem *item = list->currentItem();
    // Qt can keep a current item that is not selected; such a line does not count as chosen. The
    // edit and delete methods make the same test.
    if (!item || !item->isSelected())
        return false;
    const int row = list->row(item);
    const int other = row + direction;
    // In a list of three, row 0 with direction -1 gives -1 and row 2 with +1 gives 3; both are
    // refused.
    if (other < 0 || other >= list->count())
        return false;
    QListWidgetItem *neighbour = list->item(other);
    const QString text = item->text();
    const QVariant data = item->data(Qt::UserRole);
    item->setText(neighbour->text());
    item->setData(Qt::UserRole, neighbour->data(Qt::UserRole));
    neighbour->setText(text);
    neighbour->setData(Qt::UserRole, data);
    // The selection follows the moved entry, so repeated clicks carry the same entry further.
    list->setCurrentItem(neighbour);
    return true;
}

void Checklist::editCat() {
    // Cleared before the request, so the list stays empty when the server returns no data.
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
    // Without "id_cat" the request describes a new category; renameCategory uses the same action
    // with the id. Positions count from 0, so with three categories the new one gets 3, the place
    // after the last.
    askServer(kUpper, QStringLiteral("doSaveChecklistCategorie"),
              {{QStringLiteral("cat_label"), label},
               {QStringLiteral("sort_order"), QString::number(categories_->count())}});
    // Reloaded whatever the answer was, because a new line gets its id from the server's list.
    editCat();
}

void Checklist::renameCategory() {
    QListWidgetItem *item = categories_->currentItem();
    if (!item || !item->isSelected())
        return;
    // Checked before the label is asked for, so nobody types a name that could not be sent.
    const auto id = checkedId(idOf(item));
    if (!id)
        return;
    const QString label =
        ZTBox().DialogPlain(QStringLiteral("Bitte geben Sie die Bezeichnung der Kategorie ein"),
                            QStringLiteral("Checklisten-Kategorie"), item->text());
    if (label.isEmpty())
        return;
    item->setText(label);
    // The current row goes along as sort_order, so the rename carries the position shown on
    // screen.
    const auto answer =
        askServer(kUpper, QStringLiteral("doSaveChecklistCategorie"),
                  {{QStringLiteral("id_cat"), *id},
                   {QStringLiteral("cat_label"), label},
                   {QStringLiteral("sort_order"), QString::number(categories_->row(item))}});
    // The new label is already on screen. Without a dataset in the answer, editCat() fetches the
    // server's state and so replaces it. That call clears the list and deletes item, which must
    // not be used afterwards.
    if (answer->hasData && answer->dataset)
        item->setData(Qt::UserRole, answer->dataset->text(QStringLiteral("id")));
    else
        editCat();
}

void Checklist::deleteCategory() {
    QListWidgetItem *item = categories_->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto id = checkedId(idOf(item));
    if (!id)
        return;
    if (ZTBox().show(QStringLiteral("Soll diese Kategorie unwiederruflich gelöscht werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Kategorie löschen?")) != ZTBox::vbOK)
        return;
    askServer(kUpper, QStringLiteral("doDeleteChecklistCategorie"),
              {{QStringLiteral("id_cat"), *id}});
    // The line is not removed by hand; the reload shows what the server still has, also after a
    // refused deletion.
    editCat();
}

void Checklist::moveCategory(int direction) {
    // A line without a usable id would be moved on screen only.
    if (!positions(categories_, QStringLiteral("id_cat")) || !moveLine(categories_, direction))
        return;
    // The positions are collected again because the swap has changed them; the first call only
    // checked the ids. This one cannot fail, since the same ids were merely rearranged. With ids
    // 5, 8, 9, moving 8 up sends id_cat[8]=0, id_cat[5]=1, id_cat[9]=2.
    const auto answer = askServer(kUpper, QStringLiteral("doSaveChecklistCategorieSortOrder"),
                                  *positions(categories_, QStringLiteral("id_cat")));
    // Without data in the answer the swap may not have been stored, so the server's order is
    // loaded over it.
    if (!answer->hasData)
        editCat();
}

void Checklist::ladeDatensaetze() {
    records_->clear();
    // The answer is a temporary that lives until the end of this statement, long enough for
    // fillRecords to read it. No parameter is sent here, unlike in the two sort lists.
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
    const auto id = checkedId(idOf(item));
    if (!id)
        return;
    CaptureDataAdmin *editor = ZTWindow::shared<CaptureDataAdmin>();
    editor->ensureLoaded();
    editor->editCapture(Variant(*id));
}

void Checklist::deleteRecord() {
    QListWidgetItem *item = records_->currentItem();
    if (!item || !item->isSelected())
        return;
    const auto id = checkedId(idOf(item));
    if (!id)
        return;
    if (ZTBox().show(QStringLiteral("Soll dieser Datensatz wirklich gelöscht werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Löschen?")) != ZTBox::vbOK)
        return;
    const auto answer = askServer(kLower, QStringLiteral("doDeleteCapture"),
                                  {{QStringLiteral("id_capture_data"), *id}});
    // Without data in the answer the list stays as it was, with its selection.
    if (answer->hasData)
        ladeDatensaetze();
}

// This and assignmentParameter() read the same radio button at the time of the call, so the pair
// matches: "kategorien" with "id_kategorie", or "cabs" with "id_cab". The selector list must be
// filled before either is called.
QString Checklist::assignmentModule() const {
    return catSelector_[0]->isChecked() ? QStringLiteral("kategorien") : QStringLiteral("cabs");
}

QString Checklist::assignmentParameter() const {
    return catSelector_[0]->isChecked() ? QStringLiteral("id_kategorie") : QStringLiteral("id_cab");
}

void Checklist::chooseBase() {
    const Variant choice = catSelector_[0]->isChecked() ? Module4::selectKategorie(this)
                                                        : Module4::selectFahrerhaus(this);
    // A cancelled picker or an empty id keeps the earlier choice.
    if (!SelectionArray::isChosen(choice) || SelectionArray::id(choice).toString().isEmpty())
        return;
    // The tag holds the id for the requests and the text holds the label for the user. nextStep()
    // tests the text but sends the tag, so the two are set together.
    setControlTag(catSelect_, SelectionArray::id(choice).toString());
    catSelect_->setText(SelectionArray::label(choice));
}

void Checklist::nextStep() {
    if (catSelect_->text().isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie eine zu bearbeitende Kategorie aus."),
                     ZTBox::vbCritical, QStringLiteral("Datenbasis auswählen"));
        return;
    }
    const auto base = checkedId(controlTag(catSelect_));
    if (!base)
        return;
    stepLabel_->setText(shell::translate(QStringLiteral(
                            "Bitte wählen Sie die enthaltenen Datensätze der Kategorie ")) +
                        catSelect_->text());
    // The full record list comes first, because the assigned ids from the second request can only
    // be marked on existing lines. Without data the step ends on the current frame with an empty
    // list.
    const auto all = askServer(kLower, QStringLiteral("doGetChecklist"));
    dats_->clear();
    if (!all->hasData)
        return;
    fillRecords(dats_, *all);
    const auto assigned = askServer(assignmentModule(), QStringLiteral("doGetChecklist"),
                                    {{assignmentParameter(), *base}});
    if (assigned->hasData && assigned->dataset) {
        Recordset &rs = *assigned->dataset;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            const QString id = rs.text(QStringLiteral("id_capture_data"));
            for (int i = 0; i < dats_->count(); ++i)
                if (idOf(dats_->item(i)) == id) {
                    // Selected means assigned: saveAssignment() sends exactly the selected lines.
                    // An assigned id that has no line in the list is passed over.
                    dats_->item(i)->setSelected(true);
                    break;
                }
        }
    }
    // Index 99 is the frame of step 2; backToStep1() returns to index 2.
    showFrame(99);
}

void Checklist::saveAssignment() {
    const auto base = checkedId(controlTag(catSelect_));
    if (!base)
        return;
    // Each selected record adds one entry with its id as key and value. Category 12 with the
    // records 4 and 9 gives id_kategorie=12, capture_data[4]=4, capture_data[9]=9. With nothing
    // selected only the base id is sent.
    Parameters params{{assignmentParameter(), *base}};
    for (int i = 0; i < dats_->count(); ++i)
        if (dats_->item(i)->isSelected()) {
            const auto id = checkedId(idOf(dats_->item(i)));
            if (!id)
                return;
            params.emplace_back(QStringLiteral("capture_data[") + *id + u']', *id);
        }
    reportSaved(*askServer(assignmentModule(), QStringLiteral("doSetChecklist"), params),
                QStringLiteral("Die Zuordnung wurde gespeichert."));
}

void Checklist::backToStep1() {
    showFrame(2);
}

void Checklist::sortCheckCat() {
    // Nothing can be loaded yet: the list depends on a category, which chooseSortCategory() asks
    // for.
    catSort_->clear();
}

void Checklist::chooseSortCategory() {
    const Variant choice = Module4::selectChecklistCategory(this);
    if (!SelectionArray::isChosen(choice) || SelectionArray::id(choice).toString().isEmpty())
        return;
    // Checked before the tag, text and list change, so a refused id leaves the earlier category
    // and its lines in place.
    const auto id = checkedId(SelectionArray::id(choice).toString());
    if (!id)
        return;
    setControlTag(sortCategory_, *id);
    sortCategory_->setText(SelectionArray::label(choice));
    catSort_->clear();
    fillRecords(catSort_, *askServer(kLower, QStringLiteral("doGetChecklist"),
                                     {{QStringLiteral("id_cat"), *id}}));
}

void Checklist::saveCategorySort() {
    // The order is read from the lines as they stand now, after any moveLine() swaps. The request
    // carries record ids and positions, not the category.
    const auto order = positions(catSort_, QStringLiteral("id"));
    if (!order)
        return;
    reportSaved(*askServer(kUpper, QStringLiteral("doSaveChecklistSortOrderCat"), *order),
                QStringLiteral("Die Sortierung wurde gespeichert."));
}

void Checklist::sortPDA() {
    pdaSort_->clear();
    // The same action as on the records page; the orderFor parameter tells this request apart.
    fillRecords(pdaSort_, *askServer(kLower, QStringLiteral("doGetChecklist"),
                                     {{QStringLiteral("orderFor"), QStringLiteral("PDA")}}));
}

void Checklist::savePdaSort() {
    const auto order = positions(pdaSort_, QStringLiteral("id"));
    if (!order)
        return;
    const auto answer = askServer(kUpper, QStringLiteral("doSaveChecklistSortOrderPDA"), *order);
    reportSaved(*answer, QStringLiteral("Die Sortierung wurde gespeichert."));
    // A refused order stays on screen to be saved again.
    if (!answer->hasError)
        sortPDA();
}
