#pragma once

// How the customer form tells the layers below it that a customer was saved
// or that the form closed. The new-customer picker waits for exactly these
// two announcements; it never watches the main window's Tag, which the
// customer form's own pickers (dates, invoice recipient) write as well.
//
// The customer form (registry name "kundenform", widget objectName
// "kundenform") calls
//     KundenformNotifier::instance().announceSaved(kdnr);
// after each successful save (module "KundenController", action "saveKunde")
// with the customer number of the answer, and
//     KundenformNotifier::instance().announceClosed(text of its number box);
// when it closes (the empty text for a customer never saved).

#include <QObject>
#include <QString>

class KundenformNotifier : public QObject {
    Q_OBJECT
public:
    static KundenformNotifier &instance();

    void announceSaved(const QString &customerNumber) { emit saved(customerNumber); }
    void announceClosed(const QString &customerNumberShown) { emit closed(customerNumberShown); }

signals:
    void saved(const QString &customerNumber);
    void closed(const QString &customerNumberShown);

private:
    KundenformNotifier() = default;
};
