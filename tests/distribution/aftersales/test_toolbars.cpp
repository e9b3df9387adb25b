// The pictures of the after-sales toolbars.

#include "aftersales_fixture.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/aftersales/vertriebersatzteilbestellungliste.h"
#include "distribution/aftersales/vertriebersatzteile.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/aftersales/vertriebgarantieliste.h"
#include "distribution/aftersales/vertriebworkunits.h"
#include "distribution/aftersales/wareneingang.h"

#include <QToolBar>
#include <QToolButton>

namespace {

using ToolbarTest = AfterSalesTest;

// Builds one window after another, walks through its toolbars and checks the icon on the button
// behind each action. A window without a toolbar passes, as the loops then have nothing to check.
TEST_F(ToolbarTest, EveryButtonShowsAPicture) {
    // Each lambda returns its window as a plain QWidget pointer, so windows of different classes
    // fit into one table.
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"VertriebGarantie", [] { return ZTWindow::fresh<VertriebGarantie>(); }},
        {"VertriebErsatzteilBestellung",
         [] { return ZTWindow::fresh<VertriebErsatzteilBestellung>(); }},
        {"VertriebErsatzteile", [] { return ZTWindow::shared<VertriebErsatzteile>(); }},
        {"VertriebWorkUnits", [] { return ZTWindow::shared<VertriebWorkUnits>(); }},
        {"Wareneingang", [] { return ZTWindow::shared<Wareneingang>(); }},
        {"VertriebGarantieListe", [] { return ZTWindow::fresh<VertriebGarantieListe>(); }},
        {"VertriebErsatzteilBestellungListe",
         [] { return ZTWindow::shared<VertriebErsatzteilBestellungListe>(); }},
    };
    for (const auto &[name, make] : windows) {
        SCOPED_TRACE(name);
        QWidget *w = make();
        ASSERT_NE(w, nullptr);
        for (QToolBar *bar : w->findChildren<QToolBar *>()) {
            for (QAction *a : bar->actions()) {
                QWidget *face = bar->widgetForAction(a);
                const auto *button = qobject_cast<QToolButton *>(face);
                // The cast gives null for a face that is not a tool button, such as a separator.
                // ASSERT then ends the whole test, so the windows after it are not looked at.
                ASSERT_NE(button, nullptr);
                const QString key =
                    a->objectName().isEmpty() ? face->objectName() : a->objectName();
                // EXPECT lets the loop go on, so one run reports all buttons without a picture,
                // each by its key and window.
                EXPECT_FALSE(button->icon().isNull()) << key.toStdString();
            }
        }
    }
}

} // namespace
