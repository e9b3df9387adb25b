// Cancelling, extending and printing the shown contract, and the jump to
// its corresponding contract.

#include "rental/contracts/mietverwaltung.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/dateedit.h"
#include "print/druckmodul.h"
#include "rental/contracts/mietneu.h"
#include "shell/haupt_services.h"
#include "shell/startup.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The handlers here first run their guards, which leave silently or with a message, then hand the
// work to a server dialog, a server request or the print module. The mask fields are the shared
// state: vertragsnr is the key sent along, and an empty one means that no contract is shown. The
// mask changes only after the server has agreed: a cancelled contract is cleared and leaves
// ListView1, an extended one gets its new end date. The jump to the counterpart loads that
// contract through the window's instance.
void refusal(const char *text, const char *title) {
    ZTBox().show(Variant(QString::fromUtf8(text)), ZTBox::vbOKOnly, QString::fromUtf8(title));
}

// Takes only yyyy-MM-dd once outer blanks are cut. An empty text or an impossible day such as
// 2024-02-30 gives nullopt, so callers must test before they compare.
std::optional<QDate> dateOf(const QString &text) {
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

// Turns off the flags named here; whatever else ContractActions holds keeps its default.
void Mietverwaltung::disableContractActions() {
    ContractActions none;
    none.printing = none.notices = none.documents = none.merkliste = none.admin = false;
    applyActions(none);
}

void Mietverwaltung::mietvertragStornieren() {
    if (internefznr->text().isEmpty() || vertragsnr->text().isEmpty())
        return;
    // In the numbering of the status buttons this stops 2 (zurück), 3 (abgeschlossen) and 10
    // (Storno); 0 and 1 go on.
    if (statusIndex() > 1) {
        refusal("Abgeschlossene Mietverträge können nicht storniert werden", "Nicht möglich");
        return;
    }
    // An administrator may cancel a foreign contract too; the extension below grants no such
    // exception.
    if (!eigenerVertrag && !session().isAdmin) {
        refusal("Mietverträge können nur von dem Mandanten storniert werden, der diesen "
                "Mietvertrag auch angelegt hat!",
                "Hinweis");
        return;
    }
    const std::optional<qint64> id = windows::parseId(Variant(vertragsnr->text().trimmed()));
    if (!id)
        return;
    // Only the answer "1" counts as cancelled. With any other, such as an empty one, the mask and
    // the list stay as they are.
    if (shell::showWebModule({.module = QStringLiteral("mietvertrag"),
                              .action = QStringLiteral("showStornoDialog"),
                              .modal = true,
                              .params = QStringLiteral("id=") + QString::number(*id),
                              .title = QStringLiteral("Mietvertrag stornieren"),
                              .widthTwips = Module4::pixelToTwipsX(500),
                              .heightTwips = Module4::pixelToTwipsY(500)}) != u"1")
        return;
    // Copied before the mask is cleared, because the loop below needs it to find the row.
    const QString number = vertragsnr->text();
    maskeLeeren();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->text(0) == number) {
            // takeTopLevelItem gives the row to the caller, so it is deleted here. The loop ends
            // at once, as later rows have moved up by one.
            delete ListView1->takeTopLevelItem(i);
            break;
        }
    // An empty mask offers no contract action at all.
    disableContractActions();
    eigenerVertrag = false;
}

void Mietverwaltung::mietvertragVerlaengern() {
    if (vertragsnr->text().isEmpty())
        return;
    if (!eigenerVertrag) {
        refusal("Mietverträge können nur von dem Mandanten verlängert werden, der sie auch "
                "angelegt hat!",
                "Nicht möglich!");
        return;
    }
    if (statusIndex() != 1) {
        refusal("Es können nur Mietverträge verlängert werden, die gerade aktiv sind!",
                "Verlängerung nicht möglich!");
        return;
    }
    if (ZTBox().show(Variant(QStringLiteral(
                         "Sind Sie sicher, dass Sie diesen Mietvertrag verlängern wollen?")),
                     ZTBox::vbOKCancel, QStringLiteral("Mietvertrag verlängern")) != ZTBox::vbOK)
        return;
    const QString picked = Module4::pickDate();
    if (picked.isEmpty())
        return;
    const std::optional<QDate> end = dateOf(mietende->text());
    if (!end) {
        refusal("Das Mietende des Vertrages ist kein gültiges Datum.", "Nicht möglich!");
        return;
    }
    const std::optional<QDate> chosen = dateOf(picked);
    // The same day counts as no extension: with an end of 2024-05-31, picking 2024-05-31 is
    // refused and 2024-06-01 is the earliest day accepted.
    if (!chosen || *chosen <= *end) {
        refusal("Das ausgewählte Datum liegt vor dem Mietende laut Mietvertrag. Sie können einen "
                "Mietvertrag nur verlängern, nicht verkürzen. Um einen Mietvertrag zu beenden "
                "wählen Sie bitte Rückgabe im Mneu Vermietung!",
                "Nicht möglich!");
        return;
    }
    ZTConsumer c;
    c.request(QStringLiteral("Mietvertrag"), QStringLiteral("doLongerMietvertrag"),
              QStringList{QStringLiteral("id"), QStringLiteral("_longerdate")},
              {vertragsnr->text(), picked});
    // On an error both the field and Calendar2 keep the old end, so they do not show an extension
    // that failed.
    if (!c.hasError) {
        mietende->setText(picked);
        Mietneu::setCalendar(Calendar2, picked);
    }
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
}

void Mietverwaltung::korrespondierenderVertrag() {
    if (vertragsnr->text().isEmpty()) {
        refusal("Bitte wählen Sie erst einen Mietvertrag aus!", "Mietvertrag?");
        return;
    }
    ZTConsumer c;
    c.request(QStringLiteral("Mietvertrag"), QStringLiteral("getCorrespondingContract"),
              QStringList{QStringLiteral("id_mietvertrag")}, {vertragsnr->text()});
    // An answer that names no contract is no counterpart either: the click
    // says so rather than do nothing.
    const QString other =
        c.hasData ? c.getValue(Variant(QStringLiteral("vertragsnummer"))).toString().trimmed()
                  : QString();
    // toLongLong gives 0 for an empty or non-numeric text, so this one test covers a missing
    // answer, a missing value and a number of 0 or less.
    if (other.toLongLong() <= 0) {
        refusal("Es wurde kein korrespondierender Mietvertrag gefunden!",
                "Kein Mietvertrag gefunden");
        return;
    }
    Mietverwaltung::instance()->showmietvertrag(other, true);
}

// --- prints --------------------------------------------------------------------------

QString Mietverwaltung::printLanguage() const {
    const QStringList &codes = StartUp::documentLanguageCodes();
    // The entries of ReportLanguage must be in the order of the codes. With nothing selected the
    // index is -1 and the first code is used; an empty code list gives an empty text.
    return codes.value(ReportLanguage->currentIndex(), codes.value(0));
}

void Mietverwaltung::uebergabescheinDrucken() {
    if (vertragsnr->text().isEmpty())
        return;
    if (status[0]->isChecked()) {
        refusal("Übergabescheine können nur gedruckt werden, wenn die Übergabe bereits gebucht "
                "ist. Wenn das Fahrzeug jetzt übergeben werden soll, wählen Sie bitte die Option "
                "'vermieten' im Menu 'Vermietung'!",
                "Nicht möglich!");
        return;
    }
    Druckmodul::druckCheckout(Variant(vertragsnr->text()), Variant(0), printLanguage());
}

void Mietverwaltung::ruecknahmescheinDrucken() {
    if (vertragsnr->text().isEmpty())
        return;
    // The return slip is held back at status 0 and 1, the handover slip above only at 0.
    if (status[0]->isChecked() || status[1]->isChecked()) {
        refusal("Rücknahmescheine können nur gedruckt werden, wenn die Rücknahme gebucht wurde. "
                "Um das Fahrzeug jetzt zurückzunehmen, wählen Sie die Option 'Rücknahme' im Menu "
                "'Vermietung' und drucken Sie dort den Rücknahmeschein!",
                "Nicht möglich!");
        return;
    }
    Druckmodul::druckCheckin(Variant(vertragsnr->text()), Variant(0), printLanguage());
}
