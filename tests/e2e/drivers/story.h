#pragma once

// The user's way through the program for the end-to-end run, step by step:
// a customer, a vehicle, a rental contract for both, its hand-over and
// return through the server's pages, the final rent invoice and its PDF.
// Each step is a scenario of the login automation (ZANTOR_E2E_SCENARIO);
// the run takes a picture after each and the steps write what the user saw
// as "zantor: <key>: <value>" lines for the test to check.

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>

class Fahrzeugverwaltung;
class QWidget;
class WebView;

namespace story {

// What the steps hand on to each other.
struct Way {
    QString customer; // customer number
    QString customerName;
    QString vehicle; // vehicle id
    QString vehicleNumber;
    QString contract; // contract number
    QString invoice;  // invoice id
};
Way &way();

using Done = std::function<void(bool)>;

void say(const QString &key, const QString &value);
// Says why the step cannot go on and ends it.
void fail(const Done &done, const QString &why);

// The open child window of that class, the one shown last.
template <class W> W *shownWindow();

// Runs next once the page shown in view has loaded a document whose address
// contains the word, or with false after a while.
void whenLoaded(WebView *view, const QString &word, std::function<void(bool)> next);
// Text of the element with that id in the page; empty when none.
QString pageText(WebView *view, const QString &id);
QString pageValue(WebView *view, const QString &id);
bool setPageValue(WebView *view, const QString &id, const QString &value);

// Puts the text into the window's line box of that name, as typed.
template <class W> void type(W *w, const char *box, const QString &text) {
    if (auto *line = w->template findChild<QLineEdit *>(QString::fromLatin1(box)))
        line->setText(text);
}
// Gives the typed-in vehicle of the entry window its tyres, status and
// availability and saves it.
void saveNewVehicle(Fahrzeugverwaltung *entry);

void registerRecords();  // kunde, fahrzeug, mietvertrag
void registerBookings(); // uebergabe, ruecknahme
void registerInvoice();  // mietrechnung, rechnungsdruck
// Two short ways of their own: a vehicle typed in and found again, a stored
// invoice edited, saved and printed.
void registerVehicleEntry(); // vehicle
void registerInvoiceEdit();  // rechnung

} // namespace story

#include <QApplication>

template <class W> W *story::shownWindow() {
    W *found = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *one = qobject_cast<W *>(w); one && one->isVisible())
            found = one;
    return found;
}
