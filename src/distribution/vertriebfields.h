#pragma once

// Fields and pages the distribution edition's record windows share: the
// header above the tabs, the tab pages, the end customer's boxes and their
// picker, the leasing group, the planned use and the salutation of a truck
// or an order, the configuration grid, the server's pages of a record with
// their toolbar buttons and the translated status.

#include "common/replyrecords.h"
#include "core/variant.h"
#include "platform/widgets/forms_looks.h"

#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>

class jsonBag;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QToolBar;
class QWidget;
class ZTConsumer;

namespace vertriebfields {

// The end-customer boxes; the customer picker fills all but the address.
struct CustomerBoxes {
    QLineEdit *customerId{}, *company{}, *street{}, *address{}, *zip{}, *city{}, *contact{},
        *telephone{}, *email{};
    // Each box with its key below "orderDetails" ("customerId", "company", …),
    // in row order.
    std::array<std::pair<QLineEdit *, const char *>, 9> keyed() const;
};
// The boxes "Firma" to "E-Mail" (orderDetails__company …), each in the next
// row of the grid; customerId stays to the caller.
void addCustomerBoxes(QWidget *page, QGridLayout *grid, CustomerBoxes &boxes);
// The end customer's page: "Kundennr." (editable) with a "..." button of that
// name that picks a customer into the boxes, "Anrede" with those entries
// and nothing chosen, then the boxes of addCustomerBoxes. Returns the
// salutation's drop-down.
QComboBox *addCustomerPage(QWidget *page, QGridLayout *grid, CustomerBoxes &boxes,
                           const QString &buttonName, const QStringList &salutations);
// A drop-down of that name with those entries and nothing chosen.
QComboBox *choiceBox(QWidget *parent, const QString &name, const QStringList &entries);
// Boxes of that look, made in the order given (the order of the tab key).
void makeBoxes(QWidget *parent, forms::Look look,
               std::initializer_list<std::pair<QLineEdit **, const char *>> boxes);
// The header above a record window's tabs: each caption with its field, two
// pairs a row, the field columns taking the width.
QGridLayout *headerGrid(QWidget *parent,
                        std::initializer_list<std::pair<const char *, QWidget *>> fields);
// The record's tabs ("TabStrip1") and a page "detailsFrame(n)" added to them
// under that caption.
QTabWidget *detailTabs(QWidget *parent);
QWidget *addPage(QTabWidget *tabs, int n, const char *caption);
// The configuration grid "truckConfig" filling that page.
QTableWidget *configPage(QWidget *page);
// The group "Leasing": the check box, "Leasing bei" and "Leasing Datum" in
// that look.
QGroupBox *leasingGroup(QWidget *parent, forms::Look look, QCheckBox *&isLeasing, QLineEdit *&bank,
                        QLineEdit *&date);
// The toolbar's buttons of the server's pages: "notes", "documents",
// "remind".
void addPageButtons(QToolBar *bar, QAction *&notes, QAction *&documents, QAction *&remind);

// A customer as the client service's customer answer ("KundenController",
// "getKunde") gives it, read as every window of the program reads it
// (customers::fromRecord: street with the house number, the phone under
// either name), with the contact as first name, a blank and name.
struct Kunde : customers::Customer {
    QString kontakt;
};
Kunde customerOf(const ZTConsumer &answer);
// The customer picker with loading; a chosen customer fills the boxes.
// False when cancelled.
bool pickCustomerInto(const CustomerBoxes &boxes);

// The configuration grid: "Bestell-Code" (1500 twips), "Bezeichnung" (7500),
// left-aligned, no rows; and one row of it from a configuration item.
void initConfigGrid(QTableWidget *grid);
void addConfigRow(QTableWidget *grid, const std::shared_ptr<jsonBag> &item);

// The server's pages of a record (object word "qfleet_truck",
// "qfleet_order"): notes in the shared web-module window, documents and the
// reminder (500 by 500 pixels) in fresh ones; the title is translated, then a
// blank and the record's label.
enum class ObjectPage { Notes, Documents, Reminder };
void showObjectPage(ObjectPage page, const QString &object, qint64 id, const QString &title,
                    const QString &label);
// The page of a toolbar key ("notes", "documents", any other the reminder),
// titled by the one of titles that stands in the same place.
void showObjectPage(const QString &key, const QString &object, qint64 id,
                    const std::array<const char *, 3> &titles, const QString &label);

// The planned use of a truck or an order (`orderDetails.use`), read one way
// by both windows: the position of its entry, -1 for a use outside the five.
int useIndex(const Variant &use);
// The key of a position ("customer", "storage", ...); empty outside.
QString useKey(int index);
// The captions of the drop-down in position order.
QStringList useCaptions();
// The salutation of an order's end customer (`orderDetails.salutation`),
// which arrives as the drop-down's position (1 "Herr", 2 "Frau", 3
// "Divers", 0 "---") or as that text: the text, empty for anything else.
QString salutationText(const Variant &salutation);

// A status key shown through the translator in the context
// "QFleetOrderStatus".
QString statusText(const QString &status);

} // namespace vertriebfields
