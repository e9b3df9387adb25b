// Set-up of the invoice window, the tab strip's frame choice and the
// handlers of the header inputs: kind, type, dates, rent period, customer,
// text blocks and the document the invoice was made from.

#include "invoice/showrechnung.h"

#include "core/betraganzeige.h"
#include "core/dialog.h"
#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/summen.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The windows the reference button opens, by the exact origin word.
struct Origin {
    const char *object, *window, *operation;
};
constexpr Origin kOrigins[] = {
    {"mietvertrag", "Mietverwaltung", "showmietvertrag"},
    {"kaufvertrag", "Kaufneu", "showvertrag"},
    {"qfleet_order", "VertriebBestellung", "showOrder"},
    {"qfleet_spare_part_order", "VertriebErsatzteilBestellung", "showOrder"},
};

// An operation of another window, or the message that it is not built yet.
void callWindow(const QString &window, const QString &operation, const Variant &arg) {
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(window + u'.' + operation);
        return;
    }
    // An id the window refuses opens nothing: the user is told which.
    if (!windows::call(window, operation, arg))
        shell::box(QStringLiteral("Die Nummer ist ungültig; es wird nichts geöffnet."),
                   ZTBox::vbOKOnly, QStringLiteral("Öffnen"));
}

std::optional<QDate> dateOf(const QString &text) {
    return Kalender::readDate(Variant(text));
}

} // namespace

void showrechnung::connectHandlers() {
    connect(tabs_, &QTabBar::currentChanged, this, [this] { frameChoice(); });
    // A click on the tab already selected chooses again (the totals tab
    // recomputes on every click).
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tabs_->currentIndex())
            frameChoice();
    });
    connect(btnRechnungsart_, &QPushButton::clicked, this, [this] { rechnungsartWaehlen(); });
    connect(rechnungstyp_, &QComboBox::currentIndexChanged, this, [this] { typRegel(false); });
    rechnungstyp_->installEventFilter(this);

    const auto button = [this](const char *name) {
        return findChild<QPushButton *>(QLatin1String(name));
    };
    connect(button("Command22"), &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(static_cast<QLineEdit *>(text1_[1])); });
    connect(button("btnLeistungsdatum"), &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(leistungsdatum_, true); });
    connect(button("Command24"), &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(zahlfrist_, true); });
    // A cancelled picker leaves the end and recomputes nothing.
    connect(button("Command1"), &QPushButton::clicked, this, [this] {
        if (Module4::pickDateToTextBox(text3_[1]))
            mietendeGewaehlt();
    });
    connect(button("mietendePlusTag"), &QPushButton::clicked, this, [this] { mietendeTag(1); });
    connect(button("mietendeMinusTag"), &QPushButton::clicked, this, [this] { mietendeTag(-1); });
    connect(check1_, &QCheckBox::toggled, this, [this] { letzterTagGeklickt(); });
    connect(button("Command2"), &QPushButton::clicked, this, [this] { zuruecksetzen(); });
    connect(button("Command9"), &QPushButton::clicked, this, [this] { kundeWaehlen(); });
    connect(button("Command10"), &QPushButton::clicked, this, [this] { kundeNeu(); });
    connect(button("Command23"), &QPushButton::clicked, this, [this] { kundeZeigen(); });
    connect(button("Command3"), &QPushButton::clicked, this,
            [this] { textbausteinEinfuegen(text1_[14]); });
    connect(button("Command4"), &QPushButton::clicked, this,
            [this] { textbausteinEinfuegen(text1_[5]); });
    connect(button("showBezug"), &QPushButton::clicked, this, [this] { bezugZeigen(); });
    connect(command21_, &QPushButton::clicked, this, [this] { differenzBelegDrucken(); });
}

void showrechnung::onLoad() {
    state.bearbeiteteZeile = 0;
    sizeColumns(listView1_, {1000, 1000, 6000, 1000, 1200});
    showFrame(0);
    // Runs the type rule on an empty total, which changes nothing.
    rechnungstyp_->setCurrentIndex(0);
    state.standzeitenAnfrage = sharedConsumer().getInstance();
    waehrungEinstellen();
    tabs_->setCurrentIndex(0);
    neuzustandMerken();
}

bool showrechnung::eventFilter(QObject *watched, QEvent *event) {
    if (watched == rechnungstyp_ && event->type() == QEvent::KeyRelease)
        typRegel(true);
    if (positionKey(watched, event))
        return true;
    if (watched == listView2_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fahrzeugUebernehmen();
            return true;
        }
    }
    return ZTWindow::eventFilter(watched, event);
}

void showrechnung::frameChoice() {
    int i = tabs_->currentIndex();
    if (i < 0)
        return;
    if (int(Module4::leadingNumber(text1(3))) == 20 && i == 3)
        i = 4;
    if (differenzPieces(state.differenzDaten) != 1 && i == 3) {
        i = 5;
        summenBerechnen();
    }
    showFrame(i);
    if (tabs_->currentIndex() == 2)
        summenBerechnen();
}

void showrechnung::rechnungsartWaehlen() {
    std::optional<QList<Variant>> hidden;
    if (!text1(4).isEmpty())
        hidden = QList<Variant>{Variant(1), Variant(15), Variant(16), Variant(20)};
    const Variant choice = Module4::selectRechnungsart(this, hidden);
    if (!SelectionArray::isChosen(choice))
        return;
    rechnungsartLabel_->setText(SelectionArray::label(choice));
    setText1(3, SelectionArray::id(choice).toString());
}

// A negative total is never an ordinary invoice, a positive one always is.
void showrechnung::typRegel(bool keyUp) {
    if (inTypRegel_)
        return;
    inTypRegel_ = true;
    // The total as typed ("-1.234,50"); a total that could be two amounts has
    // one sign either way.
    const Module4::Eingabe total = Module4::readEingabe(text1(21));
    const qint64 t =
        total.ok() || total.status == Module4::Eingabe::Status::Mehrdeutig ? total.scaled : 0;
    const int index = rechnungstyp_->currentIndex();
    if (index == 0 && t < 0)
        rechnungstyp_->setCurrentIndex(1);
    else if (index != 0 && (keyUp ? t > 0 : t >= 0))
        rechnungstyp_->setCurrentIndex(0);
    inTypRegel_ = false;
}

void showrechnung::mietendeGewaehlt() {
    const auto start = dateOf(text3_[0]->text());
    const MietKontext &k = state.mietKontext;
    if (k.rechnungsart == 0) {
        const auto end = dateOf(text3_[1]->text());
        if (start && end && *start > *end)
            text3_[1]->setText(start->toString(Qt::ISODate));
    }
    const auto contractStart = dateOf(k.anfang);
    const auto end = dateOf(text3_[1]->text());
    if (contractStart && end && start && *contractStart > *end)
        text3_[1]->setText(start->toString(Qt::ISODate));
    insertmz();
}

void showrechnung::letzterTagGeklickt() {
    if (!inAufbau_ && state.stammPositionen != 0)
        insertmz();
}

// One day later or earlier; earlier with the corrections of the picker.
void showrechnung::mietendeTag(int tage) {
    const auto end = dateOf(text3_[1]->text());
    if (!end) {
        insertmz(); // says that the end is no date
        return;
    }
    text3_[1]->setText(end->addDays(tage).toString(Qt::ISODate));
    if (tage < 0)
        mietendeGewaehlt();
    else
        insertmz();
}

void showrechnung::zuruecksetzen() {
    text3_[1]->setText(state.mietKontext.abrechnungbis);
    insertmz();
}

void showrechnung::kundeWaehlen() {
    const QString answer = Module4::selectKunde().value.toString();
    if (answer.isEmpty())
        return;
    // "number#company"; anything else (the close box's "False") is no choice.
    const QString number = answer.section(u'#', 0, 0);
    if (windows::parseId(Variant(number)))
        ladeKundendaten(number);
}

void showrechnung::kundeNeu() {
    const QString number = Module4::selectOrNewKunde();
    if (windows::parseId(Variant(number)))
        ladeKundendaten(number);
}

void showrechnung::kundeZeigen() {
    const QString number = text1(12).trimmed();
    if (!Module4::readDecimal(number, 0)) {
        shell::box(QStringLiteral("Die Rechnung hat keine Kundennummer, deren Kunde angezeigt "
                                  "werden kann."),
                   ZTBox::vbOKOnly, QStringLiteral("Kunde"));
        return;
    }
    callWindow(QStringLiteral("kundenform"), QStringLiteral("showClient"), Variant(number));
}

void showrechnung::textbausteinEinfuegen(QWidget *box) {
    // No context: the user's own blocks (the picker sends no list request).
    const QString block = Module4::selectTextbaustein(Variant());
    if (!block.isEmpty())
        ::setBoxText(box, block);
}

void showrechnung::bezugZeigen() {
    const QString word = object_->text();
    for (const Origin &o : kOrigins)
        if (word == QLatin1String(o.object)) {
            callWindow(QLatin1String(o.window), QLatin1String(o.operation),
                       Variant(objectId_->text().trimmed()));
            return;
        }
    shell::box(QStringLiteral("Diese Rechnung nennt keinen Vorgang, der geöffnet werden kann."),
               ZTBox::vbOKOnly, QStringLiteral("Bezug"));
}
