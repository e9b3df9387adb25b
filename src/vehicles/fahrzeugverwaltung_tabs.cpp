// The tab strip: each tab brings its page to the front, and the pictures,
// the current contracts and the repair releases load when their tab opens.

#include "vehicles/fahrzeugverwaltung.h"

#include "common/fahrzeugbilder.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/ztconsumer.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

// The index counts from 1, while the tab bar and the page stack count from 0: index 3 shows page 2
// and reads the data of tab 2. Pages must therefore stand in tab order. The loading goes by the
// tab's key, and runs again each time the tab is opened.
void Fahrzeugverwaltung::tabSelected(int index) {
    pages_->setCurrentIndex(index - 1);
    const QString key = tabs_->tabData(index - 1).toString();
    if (key == u"bilder")
        showPictures();
    else if (key == u"miet")
        showContracts();
    else if (key == u"reparaturfreigaben")
        showRepairReleases();
}

// Number 3 finds the label "Image3". Callers use the result unchecked, so pass only numbers that
// have a label.
QLabel *Fahrzeugverwaltung::pictureBox(int number) const {
    return control<QLabel>(QStringLiteral("Image%1").arg(number));
}

// A missing or unreadable file gives a null pixmap; the label then keeps what it had, so clear it
// first if the old picture must not remain.
bool Fahrzeugverwaltung::loadPicture(int number) {
    const QPixmap picture(vehicles::picturePath(id_->text(), number));
    if (picture.isNull())
        return false;
    // The picture is fitted into the box without distortion: 1600 by 900 becomes 320 by 180.
    pictureBox(number)->setPixmap(
        picture.scaled(QSize(320, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void Fahrzeugverwaltung::clearPicture(int number) {
    pictureBox(number)->clear();
}

// Judges by what the label shows, not by the file, so it is true only after a successful load.
bool Fahrzeugverwaltung::hasPicture(int number) const {
    return !pictureBox(number)->pixmap().isNull();
}

// The labels are emptied before the id is checked, so a form without a valid id does not keep the
// previous vehicle's pictures.
void Fahrzeugverwaltung::showPictures() {
    for (int n = 1; n <= vehicles::kPictures; ++n)
        clearPicture(n);
    const std::optional<qint64> id = vehicles::pictureVehicleId(id_->text());
    if (!id)
        return;
    // A local file that exists is used without asking the server. After a failed download
    // loadPicture finds nothing and the label stays empty.
    for (int n = 1; n <= vehicles::kPictures; ++n) {
        const QString path = vehicles::picturePath(id_->text(), n);
        // A picture the server does not have leaves no file: it is asked
        // for again next time.
        if (!path.isEmpty() && !QFileInfo::exists(path))
            vehicles::downloadPicture(*id, n);
        loadPicture(n);
    }
}

// Without a valid id the list is emptied and no request goes out, so contracts of the previous
// vehicle do not linger.
void Fahrzeugverwaltung::showContracts() {
    const std::optional<qint64> id = windows::parseId(Variant(id_->text().trimmed()));
    if (!id) {
        listView3_->clear();
        return;
    }
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("Mietvertrag"),
                        QStringLiteral("doGetContractList"));
    c->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*id));
    c->addParameter(QStringLiteral("status"), QStringLiteral("0,1"));
    c->process();
    c->fillListView(listView3_,
                    {QStringLiteral("mietbeginn"), QStringLiteral("mietende"),
                     QStringLiteral("firma"), QStringLiteral("mandant"),
                     QStringLiteral("vertragsnr")},
                    QStringLiteral("vertragsnr"));
}

void Fahrzeugverwaltung::showRepairReleases() {
    // No vehicle, no releases: nothing of the vehicle shown before.
    const std::optional<qint64> id = windows::parseId(Variant(id_->text().trimmed()));
    if (!id) {
        repairsList_->clear();
        return;
    }
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("ReparaturauftragController"),
                        QStringLiteral("getList"));
    c->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*id));
    c->addParameter(QStringLiteral("show_done"), QStringLiteral("1"));
    c->process();
    // The rows are keyed by ID, which is not among the visible columns; the visible order number
    // is not the key.
    c->fillListView(repairsList_,
                    {QStringLiteral("auftragsnr"), QStringLiteral("datum"),
                     QStringLiteral("lieferant"), QStringLiteral("title")},
                    QStringLiteral("ID"));
}
