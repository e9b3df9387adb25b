/*
 * Builds and runs a modal price dialog: four tabbed pages of amounts and check boxes, filled from
 * one server reply and sent back as one text. showMietpreise creates the dialog, load fills it,
 * setEditable locks or unlocks it, and save validates, sends and closes. The controls lie in the
 * flat arrays Text1 and Check1, and their index arithmetic is shared by the constructor, control
 * and flagClicked, so a change to the layout touches all three. Loading and saving both reach the
 * values through control, which keeps their order the same.
 */
#include "rental/contracts/mietpreisform.h"

#include "core/eingabeart.h"
#include "core/haupt_iface.h"
#include "core/keyfilter.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "net/datenteile.h"
#include "net/transaction.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The hook lives in a function-local static, built on first use; the returned reference lets
// setShowHook replace it in place.
mietpreisForm::ShowHook &showHook() {
    static mietpreisForm::ShowHook hook;
    return hook;
}

// &H00E0E0E0: the locked text boxes.
const QColor kLockedBackground(224, 224, 224);

// A period takes five values and the third is its check box, so in a set the values 2, 7 and 12
// are flags.
bool isFlag(int value) {
    return value % 5 == 2;
}

QString u8(const char *text) {
    return QString::fromUtf8(text);
}

// Prices and kilometres: digits and one "." and one ",", never a sign.
int priceKey(int key, QLineEdit *box) {
    const bool digit = key >= '0' && key <= '9';
    // A separator passes while the box holds none of its kind: with "1.234" in it a second "." is
    // refused, but a "," still goes in. Key 8 is backspace.
    const bool separator = (key == '.' || key == ',') && !box->text().contains(QChar(key));
    return digit || separator || key == 8 ? key : 0;
}

const QString kPriceRule =
    QStringLiteral("Dieses Feld nimmt nur Ziffern mit höchstens einem \".\" und einem \",\" an.");

} // namespace

mietpreisForm::mietpreisForm(QWidget *parent)
    : QDialog(parent) {
    setModalFrame(*this, QStringLiteral("mietpreisForm"), QStringLiteral("Mietpreise"));

    auto *outer = new QVBoxLayout(this);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    for (const char *caption : {"Standard", "Reparaturersatz", "Unfallersatz", "MAN"})
        TabStrip1->addTab(u8(caption));
    frames = new QStackedWidget(this);
    outer->addWidget(TabStrip1);
    outer->addWidget(frames, 1);

    for (int s = 0; s < kSets; ++s) {
        auto *frame = new QWidget(frames);
        frame->setObjectName(QStringLiteral("Frame1(%1)").arg(s));
        Frame1[s] = frame;
        auto *grid = new QGridLayout(frame);
        const char *periods[] = {"Tag", "Woche", "Monat"};
        for (int p = 0; p < 3; ++p)
            grid->addWidget(new QLabel(u8(periods[p]), frame), 0, p + 1, Qt::AlignCenter);
        const char *rows[] = {"Mietpreis", "Haftungsreduzierung", "", "km enthalten",
                              "pro weiterer km"};
        std::array<QLabel *, 5> labels{};
        for (int k = 0; k < 5; ++k) {
            // The flag row has no label of its own, as its first check box carries the caption;
            // labels[2] stays null.
            if (k == 2)
                continue;
            labels[k] = new QLabel(u8(rows[k]), frame);
            grid->addWidget(labels[k], k + 1, 0);
        }
        labels[1]->hide();
        for (int p = 0; p < 3; ++p) {
            // Text1 holds twelve boxes a set, four a period: set 1, month (p = 2) starts at 12 + 8
            // = 20 and fills 20 to 23. The k values skip 2, the row left for the check box.
            int t = 12 * s + 4 * p;
            for (int k : {0, 1, 3, 4}) {
                QLineEdit *box = forms::lineBox(frame, QStringLiteral("Text1(%1)").arg(t));
                KeyFilter::install(box, priceKey, kPriceRule);
                Module4::setArt(box, Module4::Art::Betragstext);
                Text1[t++] = box;
                grid->addWidget(box, k + 1, p + 1);
                if (k == 1)
                    box->hide(); // kept and saved, never shown
            }
            const int c = 3 * s + p;
            auto *flag = new QCheckBox(p == 0 ? u8("km unbegrenzt") : QString(), frame);
            flag->setObjectName(QStringLiteral("Check1(%1)").arg(c));
            Check1[c] = flag;
            grid->addWidget(flag, 3, p + 1);
            // clicked, not toggled, so a setChecked in code does not run the rule and load has to
            // call flagClicked itself.
            connect(flag, &QCheckBox::clicked, this, [this, c] { flagClicked(c); });
        }
        grid->setRowStretch(6, 1);
        frames->addWidget(frame);
    }
    connect(TabStrip1, &QTabBar::currentChanged, frames, &QStackedWidget::setCurrentIndex);

    // Carries the id that load takes from the tag over to the save, so both transactions name the
    // same sheet.
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
    Command1 = new QPushButton(QStringLiteral("Speichern"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &mietpreisForm::save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives back the hook that was set before, so a caller can restore it afterwards.
mietpreisForm::ShowHook mietpreisForm::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

void mietpreisForm::showMietpreise(const QString &, bool allowEdit) {
    auto dialog = std::make_unique<mietpreisForm>();
    // A sheet that could not be read opens nothing: an empty sheet saved
    // would overwrite the stored one. The transport has shown the error.
    if (!dialog->load())
        return;
    dialog->setEditable(allowEdit);
    // The dialog is destroyed when this function returns, so a hook must not keep the reference it
    // gets.
    runModal(*dialog, showHook());
}

QWidget *mietpreisForm::control(int set, int value) const {
    // The walk's counters run on over the sets: three flags and twelve
    // texts a set.
    const int period = value / 5;
    // Kinds 3 and 4 move down by one because the flag has no place in Text1: set 1, value 8 is
    // period 1, kind 3, hence Text1[12 + 4 + 2] = Text1[18].
    const int kind = value % 5;
    if (kind == 2)
        return Check1[3 * set + period];
    return Text1[12 * set + 4 * period + (kind < 2 ? kind : kind - 1)];
}

bool mietpreisForm::load() {
    shell::translateForm(this);
    HauptInterface *haupt = mainWindow();
    const QStringList parts = haupt ? haupt->tag().split(u';') : QStringList();
    bool ok = false;
    const int tab = parts.value(2).trimmed().toInt(&ok);
    // The tag counts tabs from 1: "3" gives index 2, while a missing, non-numeric or out-of-range
    // part such as "5" falls back to the first tab.
    TabStrip1->setCurrentIndex(ok && tab >= 1 && tab <= kSets ? tab - 1 : 0);
    frames->setCurrentIndex(TabStrip1->currentIndex());
    setWindowTitle(translateText(QStringLiteral("Mietpreise für Fahrzeug Nr.: ")) + parts.value(0));
    Text2->setText(parts.value(1));

    transaction(QStringLiteral("320"), Text2->text(), QString(), QString());
    if (transactionError())
        return false;
    if (haupt)
        haupt->setMousePointer(0);
    splitDatenteile();
    // A reply without data is no failure: the dialog opens with empty boxes that can be filled and
    // saved.
    if (!datenteileFound())
        return true;
    for (int s = 0; s < kSets; ++s) {
        // value(i) yields an empty string past the end of a short row, which leaves the flag
        // unticked or the box empty.
        const QStringList values = datenteileRow(s).split(u'#');
        for (int i = 0; i < kValues; ++i) {
            const QString value = values.value(i);
            QWidget *w = control(s, i);
            if (isFlag(i)) {
                auto *flag = static_cast<QCheckBox *>(w);
                // The flag comes before its km values in the row (2 before 3 and 4), so the zeros
                // flagClicked writes are then replaced by the stored figures.
                flag->setChecked(value.trimmed().toInt() != 0);
                // A ticked flag hides its km boxes before they get their values.
                if (flag->isChecked())
                    flagClicked(3 * s + i / 5);
            } else {
                // setText also resets isModified, so judged can later tell a loaded text from one
                // the user typed.
                static_cast<QLineEdit *>(w)->setText(value);
            }
        }
    }
    return true;
}

void mietpreisForm::setEditable(bool allowEdit) {
    for (QLineEdit *box : Text1) {
        box->setReadOnly(!allowEdit);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, allowEdit ? palette().color(QPalette::Base) : kLockedBackground);
        box->setPalette(p);
    }
    // Without the right nothing can be ticked or saved either.
    for (QCheckBox *flag : Check1)
        flag->setEnabled(allowEdit);
    Command1->setEnabled(allowEdit);
}

void mietpreisForm::flagClicked(int c) {
    // c counts periods over all sets, so 4 * c is the first box of its period: c = 4 (set 1, week)
    // gives Text1[18] and Text1[19]. Both go to "0" on ticking and on unticking, so old kilometre
    // figures do not come back.
    QLineEdit *included = Text1[4 * c + 2];
    QLineEdit *further = Text1[4 * c + 3];
    included->setText(QStringLiteral("0"));
    further->setText(QStringLiteral("0"));
    const bool unlimited = Check1[c]->isChecked();
    included->setVisible(!unlimited);
    further->setVisible(!unlimited);
}

// isVisibleTo asks relative to the box's own page, so boxes on a tab that is not in front still
// count as visible and are checked.
bool mietpreisForm::judged(const QLineEdit *box) const {
    // Hidden and untouched, it holds what was loaded: that goes back as it is.
    return box->isModified() || box->isVisibleTo(box->parentWidget());
}

QStringList mietpreisForm::setValues(int set) const {
    QStringList values;
    // Empty values keep their place between the separators, since load reads them back by
    // position.
    for (int i = 0; i < kValues; ++i) {
        QWidget *w = control(set, i);
        if (isFlag(i)) {
            values << (static_cast<QCheckBox *>(w)->isChecked() ? QStringLiteral("1")
                                                                : QStringLiteral("0"));
            continue;
        }
        const auto *box = static_cast<QLineEdit *>(w);
        // "1.234,50" typed goes as 1234,50 (D31)
        values << (judged(box) ? Module4::sendetext(box) : box->text());
    }
    return values;
}

QString mietpreisForm::sheetText() const {
    QStringList groups;
    for (int s = 0; s < kSets; ++s)
        groups << setValues(s).join(u'#');
    return groups.join(u'<');
}

void mietpreisForm::save() {
    // save is public, so the right to edit is checked here too and not left to the disabled
    // button.
    if (!Command1->isEnabled())
        return;
    // Each value is an amount or nothing; one that could be two ("1.234")
    // or is none is named, on its sheet, before anything is sent.
    for (size_t i = 0; i < Text1.size(); ++i) {
        if (judged(Text1[i]) && Module4::lies(Text1[i]).melde()) {
            // Twelve boxes a tab: index 30 is on tab index 2. The page is switched first so that
            // the box is on show when it gets the focus.
            TabStrip1->setCurrentIndex(int(i) / 12);
            frames->setCurrentIndex(TabStrip1->currentIndex());
            Text1[i]->setFocus();
            return;
        }
    }
    transaction(QStringLiteral("330"), Text2->text(), sheetText(), QString());
    // After an error the dialog stays open with its entries, so the user can try again.
    if (transactionError())
        return;
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
    accept();
}
