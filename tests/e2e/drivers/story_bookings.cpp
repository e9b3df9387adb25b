// The hand-over and the return of the way's contract as a user books them:
// the menu entry, the contract searched by its number and opened, the
// server's page read (it proposes the date and the odometer reading), the
// reading typed in, saved; then the contract management window shows the
// contract with both bookings.

#include "story.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "loginautomation.h"
#include "platform/webview/webview.h"
#include "rental/contracts/checkinout.h"
#include "rental/contracts/mietverwaltung.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace story {

namespace {

// What the return adds to the hand-over's reading.
constexpr qint64 kDriven = 875;

// The contract's page in the shared window, opened from its search.
Checkinout *openPage(const char *entry, const QString &number) {
    HauptInterface *main = mainWindow();
    QAction *action = main ? main->menuItem(QString::fromLatin1(entry)) : nullptr;
    if (!action)
        return nullptr;
    action->trigger();
    Checkinout *w = ZTWindow::sharedIfOpen<Checkinout>();
    if (!w)
        return nullptr;
    w->search_vertragsnummer->setText(number);
    w->Command1->click();
    const QList<QTreeWidgetItem *> found = w->ListView1->findItems(number, Qt::MatchExactly, 0);
    if (found.size() != 1)
        return nullptr;
    w->ListView1->setCurrentItem(found.front());
    emit w->ListView1->itemDoubleClicked(found.front(), 0);
    if (!w->showsPage() || !w->web->waitForLoad())
        return nullptr;
    return w;
}

// What the page proposes, as one line.
QString proposal(WebView *page) {
    return QStringLiteral("contract %1, customer %2, date %3, km %4, driver %5")
        .arg(pageText(page, QStringLiteral("vertrag")), pageText(page, QStringLiteral("mieter")),
             pageValue(page, QStringLiteral("datum")), pageValue(page, QStringLiteral("km_stand")),
             pageValue(page, QStringLiteral("fahrer")));
}

// Saves the page shown and reports the server's answer.
void book(Checkinout *w, const QString &what, const Done &next) {
    whenLoaded(w->web, QStringLiteral("doSave"), [w, what, next](bool loaded) {
        const QString answer = loaded ? pageText(w->web, QStringLiteral("gebucht")) : QString();
        if (answer.isEmpty()) {
            say(QStringLiteral("booking refused"), pageText(w->web, QStringLiteral("fehler")));
            next(false);
            return;
        }
        say(what, answer);
        next(true);
    });
    w->actionSpeichern->trigger();
}

// The hand-over page of the way's contract, read and typed into; the run's
// picture shows it before it is saved.
void handOver(const Done &done) {
    Checkinout *w = openPage("vermietenmenu", way().contract);
    if (!w)
        return fail(done, QStringLiteral("no hand-over page for contract ") + way().contract);
    say(QStringLiteral("hand-over page"), proposal(w->web));
    // The odometer shows what the vehicle's last reading said.
    setPageValue(w->web, QStringLiteral("km_stand"), pageValue(w->web, QStringLiteral("km_stand")));
    QTimer::singleShot(300, w, [done] { done(true); });
}

void giveBack(const Done &done) {
    Checkinout *out = ZTWindow::sharedIfOpen<Checkinout>();
    if (!out || !out->showsPage())
        return fail(done, QStringLiteral("the hand-over page went"));
    book(out, QStringLiteral("handed over"), [done](bool ok) {
        if (!ok)
            return fail(done, QStringLiteral("hand-over not booked"));
        Checkinout *w = openPage("back", way().contract);
        if (!w)
            return fail(done, QStringLiteral("no return page for contract ") + way().contract);
        say(QStringLiteral("return page"), proposal(w->web));
        const qint64 reading = pageValue(w->web, QStringLiteral("km_stand")).toLongLong();
        setPageValue(w->web, QStringLiteral("km_stand"), QString::number(reading + kDriven));
        setPageValue(w->web, QStringLiteral("tank"), QStringLiteral("voll"));
        book(w, QStringLiteral("returned"), [done](bool back) {
            if (!back)
                return fail(done, QStringLiteral("return not booked"));
            HauptInterface *main = mainWindow();
            if (QAction *entry = main ? main->menuItem(QStringLiteral("mvverwaltung")) : nullptr)
                entry->trigger();
            Mietverwaltung *m = ZTWindow::sharedIfOpen<Mietverwaltung>();
            if (!m)
                return fail(done, QStringLiteral("no contract management window"));
            m->Text2[10]->setText(way().contract);
            m->Command2[0]->click();
            const QList<QTreeWidgetItem *> rows =
                m->ListView1->findItems(way().contract, Qt::MatchExactly, 0);
            if (rows.size() != 1)
                return fail(done, QStringLiteral("contract search lists %1 rows").arg(rows.size()));
            m->ListView1->setCurrentItem(rows.front());
            emit m->ListView1->itemDoubleClicked(rows.front(), 0);
            int state = -1;
            for (int i = 0; i < m->status.size(); ++i)
                if (m->status[i] && m->status[i]->isChecked())
                    state = i;
            say(QStringLiteral("contract shown"),
                QStringLiteral("%1, status %2, from %3 to %4, handed over %5 at %6 km, returned %7 "
                               "at %8 km")
                    .arg(m->vertragsnr->text())
                    .arg(state)
                    .arg(m->mietbeginn->text(), m->mietende->text(), m->ueberdatum->text(),
                         m->kmueber->text(), m->rueckdatum->text(), m->kmrueck->text()));
            QTimer::singleShot(300, m, [done, state] { done(state == 2); });
        });
    });
}

} // namespace

void registerBookings() {
    LoginAutomation::registerScenario(QStringLiteral("uebergabe"), handOver);
    LoginAutomation::registerScenario(QStringLiteral("ruecknahme"), giveBack);
}

} // namespace story
