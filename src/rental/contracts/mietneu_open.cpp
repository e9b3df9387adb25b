// The ways the contract form is opened: new, copied, internal, edited and
// taken over from a rental offer.

#include "rental/contracts/mietneu.h"

#include "core/kalender.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace {

std::optional<QDate> givenDate(const QString &value) {
    if (value.trimmed().isEmpty())
        return std::nullopt;
    return Kalender::readDate(Variant(value));
}

} // namespace

void Mietneu::showNewContractLook() {
    actionPrinting->setEnabled(false);
    actionMerkliste->setEnabled(false);
    setWindowTitle(translateText(QStringLiteral("Neuer Mietvertrag")));
    btn_select_kunde->setVisible(true);
    select_truck->setVisible(true);
    btn_add_kunde->setVisible(false);
    intern->setText(QStringLiteral("0"));
    vn_extern->setText(QStringLiteral("0"));
}

void Mietneu::takeSessionDefaults() {
    mandant->setText(session().mandantName);
    setControlTag(id_standort, settingsStore().text(QStringLiteral("User:id_standort")));
    id_standort->setText(settingsStore().text(QStringLiteral("User:standort_label")));
    setControlTag(id_stornobedingungen,
                  settingsStore().text(QStringLiteral("Mandant:id_stornobedingungen_extern")));
    id_stornobedingungen->setText(
        settingsStore().text(QStringLiteral("Mandant:stornobedingungen_extern_label")));
}

void Mietneu::makemietvertrag(const QString &nr, const QString &startDatum,
                              const QString &endeDatum) {
    showWindow();
    vertragsnr->clear();
    quellAngebot.reset();
    showNewContractLook();
    if (!nr.isEmpty())
        fahrzeugLaden(nr);
    // Given dates count as chosen by the user: the period follows them.
    if (const std::optional<QDate> start = givenDate(startDatum)) {
        setCalendar(Calendar1, start->toString(QStringLiteral("yyyy-MM-dd")));
        calendarChosen(Calendar1);
    }
    if (const std::optional<QDate> end = givenDate(endeDatum)) {
        setCalendar(Calendar2, end->toString(QStringLiteral("yyyy-MM-dd")));
        calendarChosen(Calendar2);
    }
    showWindow();
    vertragsnr->clear();
    takeSessionDefaults();
    showBausteine(QStringLiteral("id=0"));
}
