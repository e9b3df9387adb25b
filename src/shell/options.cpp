/*
 * Builds the settings dialog, fills it from the registry settings and writes the whole set back on
 * OK. The constructor creates four tab pages through buildPage, which also sets the widget
 * pointers that loadValues and accept use, so the pages must exist before any value is read.
 * Drop-down choices are stored as list positions, not as text. Edits live only in the widgets
 * until accept runs, so Abbrechen discards them.
 */
#include "shell/options.h"

#include "platform/registry/registry.h"
#include "shell/dirselect.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Loading and saving share these names. The two folder settings use the same value name, Path, and
// differ only by section.
const QString kOptions = QStringLiteral("Options");
const QString kPath = QStringLiteral("Path");
const QString kReports = QStringLiteral("Reports");
const QString kBilder = QStringLiteral("Bilder");

// Word wrap lets the long explanations break into lines instead of forcing the dialog as wide as
// the longest one.
QLabel *wrappedLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

options::options(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("options"));
    setWindowTitle(QStringLiteral(" Programmeinstellungen"));

    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    const QString tabTexts[] = {QStringLiteral("Reports"), QStringLiteral("Zwischenspeicher"),
                                QStringLiteral("Währung und Sprachen"), QStringLiteral("Start")};
    // The position links three places: tabTexts[i], case i in buildPage and the page's object
    // name. Moving or adding a tab means changing all of them together with the bound 4.
    for (int i = 0; i < 4; ++i)
        tabs_->addTab(buildPage(i), tabTexts[i]);
    tabs_->setCurrentIndex(0);
    // Every tab in view with its whole text: the dialog grows to them.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    layout->addWidget(tabs_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK "), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &options::accept);
    connect(cancel, &QPushButton::clicked, this, &options::reject);

    // Needs the widgets of all four pages, since it writes into them without a null check.
    loadValues();
    shell::translateForm(this);
    // Comes last, so that the size hint is taken from the texts and values the steps above have
    // put in place.
    setFixedSize(sizeHint());
}

// Creates one page and sets the member pointers that belong to it. An index outside 0 to 3 would
// give an empty page and set no member, so the constructor has to run through all four.
QWidget *options::buildPage(int index) {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1(%1)").arg(index));
    auto *grid = new QGridLayout(page);
    // A folder page: its explanations, a row each, then the folder with its
    // "Durchsuchen" button.
    const auto folderPage = [&](std::initializer_list<QString> texts, const QString &labelText,
                                QLineEdit *&edit, const QString &editName,
                                const QString &buttonName) {
        // After the loop, row stands just below the explanations: with two texts they fill rows 0
        // and 1, and the label, field and button share row 2.
        int row = 0;
        for (const QString &text : texts)
            grid->addWidget(wrappedLabel(text, page), row++, 0, 1, 3);
        grid->addWidget(new QLabel(labelText, page), row, 0);
        edit = new QLineEdit(page);
        edit->setObjectName(editName);
        grid->addWidget(edit, row, 1);
        auto *browseButton = new QPushButton(QStringLiteral("Durchsuchen"), page);
        browseButton->setObjectName(buttonName);
        grid->addWidget(browseButton, row, 2);
        // The slot runs long after this function has returned, so it captures a copy of the
        // pointer and not the reference parameter.
        QLineEdit *target = edit;
        connect(browseButton, &QPushButton::clicked, this, [this, target] { browse(target); });
    };
    // Takes two grid rows, the label and the list below it, which is why the callers pass rows 0,
    // 2 and 4. The position of an entry is what gets stored, so reordering entries changes the
    // meaning of settings already saved.
    const auto listRow = [&](const QString &labelText, QComboBox *&list, const QString &name,
                             const QStringList &entries, int row) {
        grid->addWidget(wrappedLabel(labelText, page), row, 0, 1, 3);
        list = new QComboBox(page);
        list->setObjectName(name);
        list->addItems(entries);
        grid->addWidget(list, row + 1, 0, 1, 3);
    };

    switch (index) {
    case 0:
        folderPage({QStringLiteral("Geben Sie hier den Ordner an, in dem die zu "
                                   "verwendenten Reports abegelegt sind."),
                    QStringLiteral("Wenn dieser Arbeitsplatz an einem lokalen Netzwerk "
                                   "angeschlossen ist, wird empfohlen, dass alle "
                                   "Zantor-Clients den selben Ordner verwenden, falls alle "
                                   "Clients die selben Formulare verwenden.")},
                   QStringLiteral("Report-Verzeichnis"), reports_, QStringLiteral("Text1(0)"),
                   QStringLiteral("Command3"));
        break;
    case 1:
        folderPage({QStringLiteral("Bilder werden zur Verkürzung des "
                                   "Datenaufkommens zwischengespeichert. "),
                    QStringLiteral("Geben Sie hier den Ordner an, in dem die "
                                   "Bilder gespeichert werden."),
                    QStringLiteral("Wenn dieser Arbeitsplatz an einem lokalen Netzwerk "
                                   "angeschlossen ist, wird empfohlen, dass alle "
                                   "Zantor-Clients den selben Zwischenspeicher benutzen.")},
                   QStringLiteral("Bilder-Verzeichnis"), pictures_, QStringLiteral("Text2"),
                   QStringLiteral("Command4"));
        break;
    case 2:
        listRow(QStringLiteral("Geben Sie hier die an diesem Arbeitsplatz standardmäßig "
                               "verwendete Währung ein."),
                currency_, QStringLiteral("Combo2"),
                {QStringLiteral("EURO"), QStringLiteral("SFr")}, 0);
        // Five languages here, four in the next list: a stored 4 selects Nederlands in this one,
        // but has no entry in the other and is kept there as an unlisted value.
        listRow(QStringLiteral("Ausdrucke: verwendete Sprache (Standard)"), mvLanguage_,
                QStringLiteral("mv_language"),
                {QStringLiteral("Deutsch"), QStringLiteral("Italiano"), QStringLiteral("Francais"),
                 QStringLiteral("English"), QStringLiteral("Nederlands")},
                2);
        listRow(QStringLiteral("Anwendung: verwendete Sprache"), zantorLanguage_,
                QStringLiteral("zantor_language"),
                {QStringLiteral("Deutsch"), QStringLiteral("Italienisch"),
                 QStringLiteral("Französisch"), QStringLiteral("Englisch")},
                4);
        break;
    case 3:
        online_ = new QCheckBox(QStringLiteral("Online-Fenster nicht automatisch öffnen"), page);
        online_->setObjectName(QStringLiteral("online"));
        grid->addWidget(online_, 0, 0, 1, 3);
        break;
    }
    // rowCount() is the row after the last used one. It takes up the spare height and keeps the
    // content at the top of pages shorter than the tallest.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// Reads the stored text as a list position. Empty text selects the first entry and "1" the second,
// while "abc", "-1" or a number past the end select nothing.
void options::selectStoredIndex(QComboBox *list, const QString &stored) {
    const QString value = stored.trimmed();
    bool ok = true;
    // toInt also returns 0 for text that is no number, so only ok tells "abc" from a real "0".
    const int index = value.isEmpty() ? 0 : value.toInt(&ok);
    if (ok && index >= 0 && index < list->count()) {
        list->setCurrentIndex(index);
        return;
    }
    // A value this list cannot show is kept as it is unless the user picks one.
    list->setCurrentIndex(-1);
    list->setProperty("storedValue", stored);
}

// Counterpart of selectStoredIndex. A valid selection is saved as its number, so a setting that
// was empty on loading is saved as "0". Without a selection the original text goes back unchanged,
// spaces included.
QString options::listValue(const QComboBox *list) {
    if (list->currentIndex() < 0)
        return list->property("storedValue").toString();
    return QString::number(list->currentIndex());
}

void options::loadValues() {
    reports_->setText(getSetting(kReports, kPath));
    pictures_->setText(getSetting(kBilder, kPath));
    selectStoredIndex(currency_, getSetting(kOptions, QStringLiteral("Waehrung")));
    selectStoredIndex(mvLanguage_, getSetting(kOptions, QStringLiteral("mv_language")));
    selectStoredIndex(zantorLanguage_, getSetting(kOptions, QStringLiteral("zantor_language")));
    const QString online = getSetting(kOptions, QStringLiteral("online")).trimmed();
    // Text that is empty or no number converts to 0 and leaves the box unchecked.
    online_->setChecked(online.toInt() == 1);
    // No widget shows this value. It is carried from here to accept, which writes it back, so an
    // empty setting becomes "19" after the first OK.
    vat_ = getSetting(kOptions, QStringLiteral("mwst"));
    if (vat_.isEmpty())
        vat_ = QStringLiteral("19");
}

void options::browse(QLineEdit *target) {
    // An empty answer leaves the field as it was. A chosen folder changes only the field, and the
    // setting follows in accept.
    const QString folder = Dirselect::selectDirectory(QString());
    if (!folder.isEmpty())
        target->setText(folder);
}

// The settings are written before the base class ends the dialog, so code waiting for the dialog
// to finish finds them already stored.
void options::accept() {
    saveSetting(kReports, kPath, reports_->text());
    saveSetting(kBilder, kPath, pictures_->text());
    saveSetting(kOptions, QStringLiteral("mwst"), vat_);
    saveSetting(kOptions, QStringLiteral("online"),
                online_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    saveSetting(kOptions, QStringLiteral("Waehrung"), listValue(currency_));
    saveSetting(kOptions, QStringLiteral("mv_language"), listValue(mvLanguage_));
    saveSetting(kOptions, QStringLiteral("zantor_language"), listValue(zantorLanguage_));
    QDialog::accept();
}
