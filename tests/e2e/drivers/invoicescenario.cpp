/*
 * Takes the stored invoice 4711 through one full edit: a position is typed in on the second tab,
 * the invoice saved, then printed, and each stage is reported on standard error. The whole
 * scenario runs inside one call, with no timer between the steps. It reaches the controls by
 * object name and takes nothing from the way() record that the rental steps share, so it can run
 * alone as long as invoice 4711 exists.
 */
#include "story.h"

#include "core/windows.h"
#include "invoice/showrechnung.h"
#include "loginautomation.h"
#include "print/pdfprinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace story {

// The end of a rental's way: a stored invoice opened as a page link opens
// it, a position added, the invoice saved and printed as the server's PDF.
void registerInvoiceEdit() {
    LoginAutomation::registerScenario(QStringLiteral("rechnung"), [](auto done) {
        if (!windows::call(QStringLiteral("new:showrechnung"), QStringLiteral("rechshow"),
                           Variant(QStringLiteral("4711")))) {
            done(false);
            return;
        }
        showrechnung *w = nullptr;
        // The window is looked for among all widgets; with several invoice windows open, the last
        // one in the list is used.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *found = qobject_cast<showrechnung *>(widget))
                w = found;
        // The number is checked before anything is typed, so that the steps below never change
        // another invoice.
        if (!w || w->boxText(QStringLiteral("Text1(0)")) != u"4711") {
            LoginAutomation::say(QStringLiteral("no invoice 4711"));
            done(false);
            return;
        }
        LoginAutomation::say(QStringLiteral("invoice opened: ") +
                             w->boxText(QStringLiteral("Text1(2)")));
        w->findChild<QTabBar *>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
        w->setBoxText(QStringLiteral("Text6(0)"), QStringLiteral("1"));
        w->findChild<QComboBox *>(QStringLiteral("Combo1"))
            ->setEditText(QStringLiteral("Reinigung"));
        w->setBoxText(QStringLiteral("Text6(1)"), QStringLiteral("Innenreinigung"));
        w->setBoxText(QStringLiteral("Text6(2)"), QStringLiteral("85"));
        w->findChild<QPushButton *>(QStringLiteral("Command8"))->click();
        // Counted before the save, so the report gives the positions as Command8 left them.
        const int rows =
            w->findChild<QTreeWidget *>(QStringLiteral("ListView1"))->topLevelItemCount();
        w->toolbarClick(QStringLiteral("Speichern"));
        LoginAutomation::say(QStringLiteral("invoice saved: %1 with %2 positions, total %3")
                                 .arg(w->boxText(QStringLiteral("Text1(0)")))
                                 .arg(rows)
                                 .arg(w->boxText(QStringLiteral("Text1(21)"))));
        w->toolbarClick(QStringLiteral("Drucken"));
        QString file;
        // Only a printer that shows a file counts; the others leave the name found so far. With
        // none, file stays empty and the scenario fails.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *pdf = qobject_cast<PDFPrinter *>(widget))
                file = pdf->shownFile().isEmpty() ? file : pdf->storedFileName();
        LoginAutomation::say(QStringLiteral("invoice printed: ") + file);
        done(!file.isEmpty() &&
             w->findChild<QCheckBox *>(QStringLiteral("is_printed"))->isChecked());
    });
}

} // namespace story
