/*
 * Uploads a manufacturer's spreadsheet and shows what the server made of it. The constructor
 * builds the window and ties its button to importFile, which asks for the file, remembers its
 * folder, sends it and spreads the JSON answer over four read-only boxes. The two counts go into
 * single lines, while the lists of notes and errors pass through stacked. Whether the error box is
 * empty then decides the closing message.
 */
#include "distribution/sales/vertriebimportbestellungen.h"

#include "core/filedialog.h"
#include "core/jsonbag.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kFolderKey = QStringLiteral("PathZUVImport");

// Newest entry on top, each followed by CR LF.
QString stacked(const std::shared_ptr<jsonBag> &entries) {
    // Each entry is put in front of the text so far: the list "a", "b" gives "b", CR LF, "a", CR
    // LF. A missing answer or one that is no list gives empty text, which importFile takes as no
    // errors.
    QString text;
    if (entries && entries->IsArray())
        for (const Variant &v : entries->NewEnum())
            text = resttree::shownText(v) + QStringLiteral("\r\n") + text;
    return text;
}

PlainTextEdit *answerBox(QWidget *parent, const QString &name) {
    auto *box = new PlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Matches the CR LF that stacked writes after each entry.
    box->setLineBreak(QStringLiteral("\r\n"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

} // namespace

VertriebImportBestellungen::VertriebImportBestellungen()
    : ZTWindow(QStringLiteral("VertriebImportBestellungen"), {8400, 6600}) {
    setWindowTitle(QStringLiteral("Import von Bestellinformationen"));
    setTranslateOnLoad(false);
    setFixedBorder(true);
    auto *outer = new QVBoxLayout(this);
    auto *band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette colours = band->palette();
    colours.setColor(QPalette::Window, QColor(0x42, 0x8B, 0xD0));
    band->setPalette(colours);
    auto *bandLayout = new QHBoxLayout(band);
    auto *button = new QPushButton(QStringLiteral("Herstellerdatei importieren"), band);
    button->setObjectName(QStringLiteral("btn_import_zuv"));
    bandLayout->addWidget(button);
    bandLayout->addStretch(1);
    outer->addWidget(band);

    auto *grid = new QGridLayout;
    recordsetCnt_ = forms::lineBox(this, QStringLiteral("recordsetCnt"), forms::Look::Locked);
    updateCnt_ = forms::lineBox(this, QStringLiteral("updateCnt"), forms::Look::Locked);
    forms::addRow(grid, QStringLiteral("Enthaltene Datensätze"), recordsetCnt_);
    forms::addRow(grid, QStringLiteral("Aktualisierte Bestellungen"), updateCnt_);
    messages_ = answerBox(this, QStringLiteral("messages"));
    importErrors_ = answerBox(this, QStringLiteral("importErrors"));
    forms::addRow(grid, QStringLiteral("Hinweise"), messages_);
    forms::addRow(grid, QStringLiteral("Fehler"), importErrors_);
    // Rows 2 and 3 are the notes and the errors, counted from zero in the order of the addRow
    // calls. They share the spare height; moving a row means adjusting these numbers.
    grid->setRowStretch(2, 1);
    grid->setRowStretch(3, 1);
    outer->addLayout(grid, 1);

    connect(button, &QPushButton::clicked, this, &VertriebImportBestellungen::importFile);
}

// True means that the server answered, even if it listed errors. False covers a cancelled dialog,
// an unreadable file and a request without data; in these cases the boxes keep the result of the
// previous import.
bool VertriebImportBestellungen::importFile() {
    // The home folder serves until a first import has stored one.
    const QString folder = getSetting(kOptions, kFolderKey, QDir::homePath());
    QString filter = QStringLiteral("*.xlsx");
    const QString file = File_Dialog::openFileDialog(
        this, filter, QStringLiteral("ZUV Export Bestellungen"), folder);
    if (file.isEmpty())
        return false;
    // Stored before the upload, so the next dialog starts in this folder even when the import
    // fails.
    saveSetting(kOptions, kFolderKey, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));

    ZTNetConsumer net;
    net.addFile(file, QStringLiteral("file"));
    // A file that cannot be read stops here (addFile said so): the upload
    // would go without it and report success.
    if (net.multipartBody().isEmpty())
        return false;
    net.request(QStringLiteral("qfleet/import/manufacturer"));
    if (!net.hasData())
        return false;

    const auto answer = net.getJson();
    recordsetCnt_->setText(
        resttree::shownText(resttree::value(answer, QStringLiteral("recordsets"))));
    updateCnt_->setText(resttree::shownText(resttree::value(answer, QStringLiteral("updates"))));
    messages_->setText(stacked(jsonBag::fromVariant(answer->Item(QStringLiteral("messages")))));
    importErrors_->setText(stacked(jsonBag::fromVariant(answer->Item(QStringLiteral("errors")))));
    // Must follow the filling of the box, since its text is what is tested. A single entry in the
    // error list is enough for the message that asks the user to check the report.
    if (!importErrors_->text().isEmpty())
        ZTBox().show(
            QStringLiteral("Der Import wurde mit Fehlern durchgeführt.\r\nBitte prüfen und "
                           "beheben Sie die angegebenen Fehler im Fehlerbericht"),
            ZTBox::vbOKOnly, QStringLiteral("Import durchgeführt"));
    else
        ZTBox().show(QStringLiteral("Der Import wurde erfolgreich durchgeführt."), ZTBox::vbOKOnly,
                     QStringLiteral("Import durchgeführt"));
    return true;
}
