// The end of the way: the final rent invoice of the returned contract, made
// from the invoice page of the contract management window, saved, printed
// as the server's PDF; the contract's invoice list then names it.

#include "story.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "invoice/showrechnung.h"
#include "loginautomation.h"
#include "platform/webview/webview.h"
#include "print/pdfprinter.h"
#include "rental/contracts/mietverwaltung.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace story {

namespace {

constexpr int kInvoicePage = 1;

// The contract's invoices as the page lists them, one "|"-joined row each.
QString invoiceList(Mietverwaltung *m) {
    QStringList rows;
    for (int i = 0; i < m->ListView2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m->ListView2->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << row->text(c);
        rows << cells.join(u'|');
    }
    return rows.isEmpty() ? QStringLiteral("none") : rows.join(QStringLiteral("; "));
}

void finalInvoice(const Done &done) {
    Mietverwaltung *m = ZTWindow::sharedIfOpen<Mietverwaltung>();
    if (!m || m->vertragsnr->text() != way().contract)
        return fail(done, QStringLiteral("the contract is not shown"));
    m->TabStrip1->setCurrentIndex(kInvoicePage);
    say(QStringLiteral("contract invoices before"), invoiceList(m));
    if (!m->Command3->isVisible() || !m->Command3->isEnabled())
        return fail(done, QStringLiteral("no invoice button"));
    say(QStringLiteral("invoice button"), m->Command3->text());
    m->Command3->click();
    showrechnung *w = ZTWindow::sharedIfOpen<showrechnung>();
    if (!w)
        return fail(done, QStringLiteral("no invoice editor"));
    auto *positions = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    say(QStringLiteral("invoice period"), w->boxText(QStringLiteral("Text3(0)")) +
                                              QStringLiteral(" to ") +
                                              w->boxText(QStringLiteral("Text3(1)")));
    for (int i = 0; i < positions->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = positions->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << row->text(c);
        say(QStringLiteral("invoice position"), cells.join(u'|'));
    }
    w->toolbarClick(QStringLiteral("Speichern"));
    way().invoice = w->boxText(QStringLiteral("Text1(0)"));
    say(QStringLiteral("invoice saved"),
        QStringLiteral("%1, number %2, customer %3, net %4, total %5")
            .arg(way().invoice, w->boxText(QStringLiteral("rechnungnr_frei")),
                 w->boxText(QStringLiteral("Text1(2)")), w->boxText(QStringLiteral("Text1(8)")),
                 w->boxText(QStringLiteral("Text1(21)"))));
    // The picture shows what was billed.
    if (auto *tabs = w->findChild<QTabBar *>(QStringLiteral("TabStrip1")))
        tabs->setCurrentIndex(1);
    QTimer::singleShot(300, w, [done] { done(!way().invoice.isEmpty()); });
}

// The invoice printed as the server's PDF, kept beside the pictures.
void printed(const Done &done) {
    showrechnung *w = ZTWindow::sharedIfOpen<showrechnung>();
    if (!w || w->boxText(QStringLiteral("Text1(0)")) != way().invoice)
        return fail(done, QStringLiteral("the invoice is not shown"));
    w->toolbarClick(QStringLiteral("Drucken"));
    QString shown;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *pdf = qobject_cast<PDFPrinter *>(widget); pdf && !pdf->shownFile().isEmpty())
            shown = pdf->shownFile();
    const QFileInfo picture(qEnvironmentVariable("ZANTOR_E2E_SCREENSHOT"));
    const QString kept =
        picture.path() + u'/' + picture.completeBaseName() + QStringLiteral("-rechnung.pdf");
    QFile::remove(kept);
    const bool copied = !shown.isEmpty() && QFile::copy(shown, kept);
    say(QStringLiteral("invoice printed"), copied ? kept : QStringLiteral("nothing"));
    // The save told the management window; its list names the invoice now.
    Mietverwaltung *m = ZTWindow::sharedIfOpen<Mietverwaltung>();
    if (m)
        say(QStringLiteral("contract invoices after"), invoiceList(m));
    QTimer::singleShot(500, w, [done, copied] { done(copied); });
}

// The manual from the "?" menu: the server's PDF in a window of its own.
void manual(const Done &done) {
    HauptInterface *main = mainWindow();
    QAction *entry = main ? main->menuItem(QStringLiteral("dokuOnline")) : nullptr;
    if (!entry)
        return fail(done, QStringLiteral("no manual in the menu"));
    entry->trigger();
    // The window's view names the address once its load has begun.
    QTimer::singleShot(1000, qApp, [done] {
        WebView *shown = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *view = qobject_cast<WebView *>(w);
                view && view->url().toString().endsWith(QLatin1String("/zantor/doc/zantor.pdf")))
                shown = view;
        if (!shown)
            return fail(done, QStringLiteral("no window for the manual"));
        const auto report = [shown, done](bool) {
            say(QStringLiteral("manual shown"), shown->url().toString());
            // The viewer draws its pages a little after the load.
            QTimer::singleShot(2500, shown, [done] { done(true); });
        };
        if (shown->isLoading())
            whenLoaded(shown, QStringLiteral("zantor.pdf"), report);
        else
            report(true);
    });
}

} // namespace

void registerInvoice() {
    LoginAutomation::registerScenario(QStringLiteral("dokumentation"), manual);
    LoginAutomation::registerScenario(QStringLiteral("mietrechnung"), finalInvoice);
    LoginAutomation::registerScenario(QStringLiteral("rechnungsdruck"), printed);
}

} // namespace story
