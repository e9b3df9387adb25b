/*
 * Registers the canned server answers that the sales window tests share and gives those tests
 * small lookup helpers. SetUp runs the planning set-up first and then adds its handlers to the
 * inherited service, so a derived fixture calls it before adding answers of its own. Both handlers
 * compute their row from the requested id, which lets a test tell from a box's text which record a
 * window has loaded.
 */
#pragma once

// The sales windows against the stand-in server: the planning session (a
// logged-in main window, the pickers standing in under their registry names)
// plus vehicles 77 to 80 and customers 10042 and 10043.

#include "rental/planning/planning_fixture.h"

#include "platform/widgets/plaintextedit.h"

#include <QPushButton>
#include <QScrollBar>

class SalesTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        // The texts are built from the id: 78 gives fznr F-1078, typ 18.78 and netto 78000. An id
        // outside 77 to 80, or a text that is no number and so becomes 0, gets the empty reply.
        service.on("Fahrzeuge", "doGetFahrzeug", [](const ClientRequest &r) {
            const int id = r.param(QStringLiteral("id_fahrzeug")).toInt();
            if (id < 77 || id > 80)
                return ztreply::emptyData();
            const QString n = QString::number(id);
            return ztreply::rows({{{"id", n},
                                   {"fznr", "F-10" + n},
                                   {"freiefznr", "FR-" + n},
                                   {"hersteller", "MAN"},
                                   {"modell", "TGX"},
                                   {"typ", "18." + n},
                                   {"kennzeichen", "B-ZT " + n},
                                   {"kategorie", "Sattelzug"},
                                   {"netto", n + "000"}}});
        });
        service.on("KundenController", "getKunde", [](const ClientRequest &r) {
            const QString id = r.param(QStringLiteral("id_kunde"));
            if (id != u"10042" && id != u"10043")
                return ztreply::emptyData();
            // Only 10042 has a house number, so its address reads Hafenstr. 12, while 10043 shows
            // what happens without one.
            return ztreply::rows({{{"kdnr", id},
                                   {"freiekdnr", "K-" + id},
                                   {"firma", "Spedition Nord " + id},
                                   {"strasse", "Hafenstr."},
                                   {"hausnummer", id == u"10043" ? "" : "12"},
                                   {"plz", "20457"},
                                   {"ort", "Hamburg"},
                                   {"land", "D"},
                                   {"email", "nord@example.test"},
                                   {"tel", "040 1"},
                                   {"fax", "040 2"}}});
        });
    }

    // findChild gives null for an unknown name, and the tests use the result unchecked.
    static QPushButton *button(QWidget *w, const QString &name) {
        return w->findChild<QPushButton *>(name);
    }
    // Builds the object name of one element of a control array: Text1 and 3 give Text1(3).
    static QString arrayName(const char *base, int i) {
        return QStringLiteral("%1(%2)").arg(QString::fromLatin1(base)).arg(i);
    }
    // What the caller added to a request, as name=value lines.
    static QStringList sent(const ClientRequest &r) {
        QStringList out;
        for (const QString &name : callerParams(r))
            out << name + u'=' + r.param(name);
        return out;
    }
};
