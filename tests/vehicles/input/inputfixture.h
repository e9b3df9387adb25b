#pragma once

// The vehicle window shown, active and in the German locale, so focus
// changes and typed keys reach its boxes as a user's do.

#include "vehicles/vehiclefixture.h"

#include "platform/widgets/formcontrols.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

class VehicleInputTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        haupt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        w = openWindow();
    }
    void TearDown() override { VehicleTest::TearDown(); }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(w, QLatin1String(name)); }
    QString text(const char *name) const { return box(name)->text(); }
    // Focus into the box, then out of it (into the vehicle number).
    void enterAndLeave(const char *name) {
        box(name)->setFocus();
        QCoreApplication::processEvents();
        (QLatin1String(name) == u"fznr2" ? box("fznr") : box("fznr2"))->setFocus();
        QCoreApplication::processEvents();
    }

    Fahrzeugverwaltung *w = nullptr;
};
