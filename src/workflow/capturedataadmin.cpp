/*
 * Builds the editor form for one checklist record, fills it from a server answer and sends its
 * contents back. Controls are found by object name through box() and check(), so the names used in
 * the constructor, in loading and in saving must agree. A picked reference keeps its id in the
 * control's tag and shows only its label, while the positions in the two combo boxes are
 * themselves the values exchanged with the server. applyTypeRule() ties the form together: it
 * hides and empties the extra fields for the types that do not use them, whether the type came
 * from the user or from a record.
 */
#include "workflow/capturedataadmin.h"

#include "core/dialog.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

const QString kModule = QStringLiteral("checklist");
// The check-box fields, as load and save name them.
const char *const kOptions[] = {"alwaysUseDefault", "print_disabled", "text_default_empty",
                                "value_default_empty"};

QPushButton *smallButton(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // Limits the width to four dots plus 16 pixels, which leaves room for "..." or an icon and
    // gives the rest of the row to the text box.
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return b;
}

// A read-only box that keeps an id in its tag, with its "..." button.
QWidget *pickRow(QWidget *parent, const char *name, QPushButton **button, const char *buttonName) {
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lineBox(row, QLatin1String(name), Look::Locked), 1);
    *button = smallButton(row, buttonName, QStringLiteral("..."));
    l->addWidget(*button);
    return row;
}

} // namespace

CaptureDataAdmin::CaptureDataAdmin()
    : ZTWindow(QStringLiteral("CaptureDataAdmin"), {7200, 6600}) {
    setWindowTitle(QStringLiteral("Checklisten Datensatz"));
    setFixedBorder(true);
    auto *outer = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *saveAction = toolbar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                             QStringLiteral("Speichern"));
    saveAction->setObjectName(QStringLiteral("save"));
    outer->addWidget(toolbar);

    auto *grid = new QGridLayout;
    // The hidden box carries the record's id from editCapture() to save(). After clearForm() it is
    // to be empty, which marks a new record.
    QLineEdit *id = lineBox(this, QStringLiteral("id"), Look::Free);
    id->hide();
    grid->addWidget(id, 0, 2);
    QPushButton *categoryButton = nullptr;
    addRow(grid, QStringLiteral("Checklisten-Kategorie"),
           pickRow(this, "id_capture_cat", &categoryButton, "btnKategorie"));
    addRow(grid, QStringLiteral("Datensatz-Bezeichnung"),
           lineBox(this, QStringLiteral("label"), Look::Free));
    typ_ = new QComboBox(this);
    typ_->setObjectName(QStringLiteral("typ"));
    // The position of an entry is the number stored as the type: "Standard" is 0, "Bereifung" is
    // 6. Inserting or reordering entries would change the meaning of saved records and of the
    // numbers tested in applyTypeRule().
    typ_->addItems({QStringLiteral("Standard"), QStringLiteral("Textfeld extra"),
                    QStringLiteral("Datumsfeld extra"), QStringLiteral("Ja / Nein"),
                    QStringLiteral("Ja / Nein (einmalige Abfrage)"),
                    QStringLiteral("Bild erforderlich"), QStringLiteral("Bereifung")});
    // A combo box selects its first entry when filled. Resetting it to -1 makes the user choose a
    // type, because save() refuses -1.
    typ_->setCurrentIndex(-1);
    typ_->installEventFilter(this);
    addRow(grid, QStringLiteral("Feld-Typ"), typ_);
    defaultStatus_ = new QComboBox(this);
    defaultStatus_->setObjectName(QStringLiteral("default_status"));
    // Here too the position is the saved value, so "-- kein --" is sent as 0, whereas no selection
    // is sent as -1.
    defaultStatus_->addItems({QStringLiteral("-- kein --"), QStringLiteral("OK"),
                              QStringLiteral("fehlt"), QStringLiteral("beschädigt"),
                              QStringLiteral("verschmutzt"), QStringLiteral("sonstiges"),
                              QStringLiteral("ohne")});
    defaultStatus_->setCurrentIndex(-1);
    addRow(grid, QStringLiteral("Standard-Status"), defaultStatus_);
    outer->addLayout(grid);

    extraFields_ = new QWidget(this);
    extraFields_->setObjectName(QStringLiteral("Frame1"));
    auto *eg = new QGridLayout(extraFields_);
    eg->setContentsMargins(0, 0, 0, 0);
    addRow(eg, QStringLiteral("Feld-Bezeichnung"),
           lineBox(extraFields_, QStringLiteral("field_label"), Look::Free));
    addRow(eg, QStringLiteral("Einheit"),
           lineBox(extraFields_, QStringLiteral("measure"), Look::Free));
    // rowCount() is the first row not yet in use, so each check box gets a row of its own, in the
    // column of the fields.
    eg->addWidget(checkBox(extraFields_, QStringLiteral("validation_required"),
                           QStringLiteral("Eingabe erforderlich")),
                  eg->rowCount(), 1);
    eg->addWidget(checkBox(extraFields_, QStringLiteral("validation_numeric"),
                           QStringLiteral("nur numerische Eingabe")),
                  eg->rowCount(), 1);
    addRow(eg, QStringLiteral("Standard-Wert"),
           lineBox(extraFields_, QStringLiteral("default_val"), Look::Free));
    outer->addWidget(extraFields_);

    auto *more = new QGridLayout;
    QPushButton *dependencyButton = nullptr;
    QWidget *dependency = pickRow(this, "id_capture_data", &dependencyButton, "btnAbhaengig");
    QPushButton *clear = smallButton(dependency, "btnAbhaengigLeeren", QString());
    clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    clear->setToolTip(QStringLiteral("keine Abhängigkeit"));
    // pickRow() gives its widget a QHBoxLayout, which is what makes this cast valid. The button
    // lands to the right of the "..." button.
    static_cast<QHBoxLayout *>(dependency->layout())->addWidget(clear);
    addRow(more, QStringLiteral("Abhängig von"), dependency);
    QPushButton *specialButton = nullptr;
    specialRow_ = pickRow(this, "id_specialfield", &specialButton, "btnSpezialfeld");
    addRow(more, QStringLiteral("Spezialfeld"), specialRow_);
    outer->addLayout(more);
    // Same order as kOptions, since the loop pairs the two arrays by index. The boxes fill a grid
    // of two columns: index 1 goes to row 0, column 1, and index 2 to row 1, column 0.
    const char *captions[] = {"immer Standard benutzen", "nicht auf Ausdruck", "Textfeld leeren",
                              "Wert leeren"};
    auto *options = new QGridLayout;
    for (int i = 0; i < 4; ++i)
        options->addWidget(
            checkBox(this, QLatin1String(kOptions[i]), QString::fromUtf8(captions[i])), i / 2,
            i % 2);
    outer->addLayout(options);
    outer->addStretch();

    // The three label columns line up as one.
    int labelWidth = 0;
    // Takes the widest label of all three grids and makes it the minimum width of each first
    // column. Rows with nothing in column 0, such as those of the check boxes, are skipped.
    for (QGridLayout *g : {grid, eg, more})
        for (int r = 0; r < g->rowCount(); ++r)
            if (QLayoutItem *item = g->itemAtPosition(r, 0); item && item->widget())
                labelWidth = qMax(labelWidth, item->widget()->sizeHint().width());
    for (QGridLayout *g : {grid, eg, more})
        g->setColumnMinimumWidth(0, labelWidth);

    // Connected only after all controls exist: applyTypeRule() uses extraFields_ and several named
    // boxes without a null check, so an index change during construction must not reach it.
    connect(saveAction, &QAction::triggered, this, &CaptureDataAdmin::save);
    connect(typ_, &QComboBox::currentIndexChanged, this, &CaptureDataAdmin::applyTypeRule);
    connect(categoryButton, &QPushButton::clicked, this, &CaptureDataAdmin::pickCategory);
    connect(dependencyButton, &QPushButton::clicked, this, &CaptureDataAdmin::pickDependency);
    connect(clear, &QPushButton::clicked, this, [this] {
        QLineEdit *dep = box("id_capture_data");
        dep->clear();
        // save() sends the tag and not the visible text, so clearing the text alone would keep the
        // old dependency.
        setControlTag(dep, QString());
    });
}

void CaptureDataAdmin::onLoad() {
    // The special field is shown to administrators only, and sent back always.
    const bool admin = session().isAdmin;
    specialRow_->setVisible(admin);
    // The caption is a separate label outside the row widget, so it has to be found through its
    // buddy and switched as well.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == specialRow_)
            l->setVisible(admin);
}

// The search covers nested children, so it also reaches boxes inside the pick rows and Frame1. A
// misspelt name, or one belonging to another widget class, gives null, which the callers do not
// test for.
QLineEdit *CaptureDataAdmin::box(const char *name) const {
    return findChild<QLineEdit *>(QLatin1String(name));
}

QCheckBox *CaptureDataAdmin::check(const char *name) const {
    return findChild<QCheckBox *>(QLatin1String(name));
}

// Applies the rule again when the type box loses focus, even if its index did not change. The
// event is passed on, so the combo box still handles it.
bool CaptureDataAdmin::eventFilter(QObject *watched, QEvent *event) {
    if (watched == typ_ && event->type() == QEvent::FocusOut)
        applyTypeRule();
    return ZTWindow::eventFilter(watched, event);
}

// The extra fields stay visible while no type is chosen (-1) and for types 1, 2 and 6. For 0, 3, 4
// and 5 they are hidden and emptied too, because save() sends them whether visible or not. Going
// from type 1 to 3 and back therefore leaves them blank.
void CaptureDataAdmin::applyTypeRule() {
    const int type = typ_->currentIndex();
    const bool extra = type < 0 || type == 1 || type == 2 || type == 6;
    extraFields_->setVisible(extra);
    if (extra)
        return;
    for (const char *name : {"field_label", "measure", "default_val"})
        box(name)->clear();
    check("validation_required")->setChecked(false);
    check("validation_numeric")->setChecked(false);
}

// Gives "numeric required" for both, "numeric " with its trailing blank for the first alone,
// "required" for the second alone and an empty string for neither.
QString CaptureDataAdmin::validationRule(bool numeric, bool required) {
    QString rule;
    if (numeric)
        rule = QStringLiteral("numeric ");
    if (required)
        rule += QStringLiteral("required");
    return rule;
}

// Looks only for the parts "num" and "req", in lower case, so order and separators do not matter:
// "required numeric" ticks both boxes and an empty rule none.
std::pair<bool, bool> CaptureDataAdmin::parseValidationRule(const QString &rule) {
    return {rule.contains(QLatin1String("num"), Qt::CaseSensitive),
            rule.contains(QLatin1String("req"), Qt::CaseSensitive)};
}

void CaptureDataAdmin::clearForm() {
    clearControls(this);
    typ_->setCurrentIndex(-1);
    defaultStatus_->setCurrentIndex(-1);
    // Called directly because setCurrentIndex(-1) sends no signal when the index already was -1.
    // With no type chosen this makes the extra fields visible.
    applyTypeRule();
}

void CaptureDataAdmin::addCapture() {
    // A new record never keeps the id or values of the one shown before.
    clearForm();
    showWindow();
}

void CaptureDataAdmin::editCapture(const Variant &id) {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, kModule, QStringLiteral("doGetCapture"));
    c->addParameter(QStringLiteral("id"), id.toString());
    c->process();
    // Leaves before clearForm(), so a failed load changes nothing in the form. The message is held
    // back when the consumer has already shown a failure.
    if (!c->hasData || !c->dataset || !c->dataset->hasCurrent()) {
        // Opened empty, the editor would save the record as a new one.
        if (!c->failureShown)
            ZTBox().show(
                QStringLiteral("Der Datensatz %1 wurde nicht gefunden.").arg(id.toString()),
                ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    clearForm();
    {
        const Recordset &rs = *c->dataset;
        box("id")->setText(rs.text(QStringLiteral("id")));
        // Puts the id into the tag and the text of the field "<id field>__label" into the box. For
        // the dependency the names differ: control id_capture_data is filled from depence_on and
        // depence_on__label.
        const auto tagged = [&](const char *control, const QString &idField) {
            QLineEdit *e = box(control);
            setControlTag(e, rs.text(idField));
            e->setText(rs.text(idField + QStringLiteral("__label")));
        };
        tagged("id_capture_cat", QStringLiteral("id_capture_cat"));
        tagged("id_capture_data", QStringLiteral("depence_on"));
        // Filled even when the row is hidden from the user, since save() sends this tag in any
        // case and would otherwise replace the stored value with an empty one.
        tagged("id_specialfield", QStringLiteral("id_specialfield"));
        for (const char *name : {"label", "field_label", "default_val", "measure"})
            box(name)->setText(rs.text(QLatin1String(name)));
        // Accepts only a whole number that is a valid position and otherwise selects nothing. With
        // seven types, "6" selects the last one, while "7", "-1", "abc" and an empty field give
        // -1.
        const auto index = [&](QComboBox *list, const QString &field) {
            bool ok = false;
            const int i = rs.text(field).trimmed().toInt(&ok);
            list->setCurrentIndex(ok && i >= 0 && i < list->count() ? i : -1);
        };
        // If this changes the index, the signal runs applyTypeRule() at once, so texts set above
        // are emptied again for a type without extra fields.
        index(typ_, QStringLiteral("Type"));
        index(defaultStatus_, QStringLiteral("default_status"));
        const auto [numeric, required] =
            parseValidationRule(rs.text(QStringLiteral("validation_rule")));
        check("validation_required")->setChecked(required);
        check("validation_numeric")->setChecked(numeric);
        for (const char *name : kOptions)
            check(name)->setChecked(rs.text(QLatin1String(name)).trimmed() == u"1");
        // Needed after the signal from the type box: the two validation boxes were ticked since
        // then and must be cleared for a type without extra fields, and an index that stayed at -1
        // sent no signal.
        applyTypeRule();
    }
    showWindow();
}

void CaptureDataAdmin::pickCategory() {
    const Variant choice = Module4::selectChecklistCategory(this);
    // A cancelled choice, or one without an id, keeps the category that was there before.
    if (!SelectionArray::isChosen(choice) || SelectionArray::id(choice).toString().isEmpty())
        return;
    QLineEdit *e = box("id_capture_cat");
    setControlTag(e, SelectionArray::id(choice).toString());
    e->setText(SelectionArray::label(choice));
}

void CaptureDataAdmin::pickDependency() {
    const Variant choice = Module4::selectChecklist(this);
    if (!SelectionArray::isChosen(choice) || SelectionArray::id(choice).toString().isEmpty())
        return;
    QLineEdit *e = box("id_capture_data");
    setControlTag(e, SelectionArray::id(choice).toString());
    e->setText(SelectionArray::label(choice));
}

// Checks type, category and label in that order and stops at the first one missing, before any
// request is made. A record opened with an unknown type number stands at -1 and so has to be given
// a type before it can be saved.
void CaptureDataAdmin::save() {
    if (typ_->currentIndex() < 0) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie den Feld-Typ aus"), ZTBox::vbOKOnly,
                     QStringLiteral("Bitte wählen"));
        return;
    }
    const QString category = controlTag(box("id_capture_cat"));
    // This compares text, not numbers: an empty tag and "0" sort before "1" and are refused, while
    // "1" and "12" pass.
    if (category.compare(QLatin1String("1")) < 0) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie eine Kategorie aus!"), ZTBox::vbOKOnly,
                     QStringLiteral("Kategorie auswählen"));
        return;
    }
    if (box("label")->text().isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte erfassen Sie eine Bezeichnung!"), ZTBox::vbOKOnly,
                     QStringLiteral("Bezeichung"));
        return;
    }
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, kModule, QStringLiteral("doSaveCapture"));
    const auto flag = [this](const char *name) {
        return check(name)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    c->addParameter(QStringLiteral("id"), box("id")->text());
    c->addParameter(QStringLiteral("id_capture_cat"), category);
    c->addParameter(QStringLiteral("label"), box("label")->text());
    c->addParameter(QStringLiteral("field_label"), box("field_label")->text());
    c->addParameter(QStringLiteral("type"), QString::number(typ_->currentIndex()));
    c->addParameter(QStringLiteral("default_status"),
                    QString::number(defaultStatus_->currentIndex()));
    c->addParameter(QStringLiteral("default_val"), box("default_val")->text());
    c->addParameter(QStringLiteral("measure"), box("measure")->text());
    // The dependency travels under the field name that editCapture() reads, not under the name of
    // its control. An empty tag means no dependency.
    c->addParameter(QStringLiteral("depence_on"), controlTag(box("id_capture_data")));
    c->addParameter(QStringLiteral("id_specialfield"), controlTag(box("id_specialfield")));
    for (const char *name : kOptions)
        c->addParameter(QLatin1String(name), flag(name));
    c->addParameter(QStringLiteral("validation_rule"),
                    validationRule(check("validation_numeric")->isChecked(),
                                   check("validation_required")->isChecked()));
    c->process();
    // A failed save keeps the window and what was typed.
    if (!c->hasError)
        closeWindow();
}
