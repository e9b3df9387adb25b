// The mandatory-field check of the vehicle save.

#include "vehicles/vehiclefixture.h"

#include "core/zttranslator.h"
#include "platform/widgets/formcontrols.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Checks the text that checkMandatoryFields returns: one line ending in "\r\n" for each missing
// item, in a fixed order, and an empty text for a complete form. The large table starts each case
// from makeComplete, applies one change and compares the whole list. All its cases share one
// window, so makeComplete has to set back whatever a case may have altered, including the
// exclusivity of radio buttons. The other tests look at an almost empty form with a translator,
// and at maintenance pages whose script yields no message.
class VehicleCheck : public VehicleTest {
protected:
    // Sets every control the rules read so that the form passes them all,
    // the extension's included.
    static void makeComplete(Fahrzeugverwaltung *w) {
        // Goes through the "text" property so that one helper serves different widget classes. The
        // result of findChild is used unchecked, so a wrong name crashes here.
        const auto set = [w](const char *name, const char *text) {
            w->findChild<QWidget *>(name)->setProperty("text", QString::fromUtf8(text));
        };
        set("id_kategorie", "Sattelzugmaschine");
        set("hersteller", "MAN");
        set("netto", "98500,00");
        set("mandant", "Demo Nutzfahrzeuge GmbH");
        set("standort", "Hamburg");
        // The use rule is met by any one of fzstatus(0), fzstatus(1) and firmenfahrzeug. Only
        // fzstatus(1) is ticked here, so a case can break the rule by unticking that single box.
        tick(w, "fzstatus(0)", Qt::Unchecked);
        tick(w, "fzstatus(1)", Qt::Checked);
        tick(w, "firmenfahrzeug", Qt::Unchecked);
        // With leasing off, the empty end date below is no gap.
        tick(w, "leasing_ja_nein", Qt::Unchecked);
        set("leasing_end_date", "");
        // The availability rules read the code in the control's tag, not the text on display. Code
        // 0 asks for an arrival date, which is set two lines further on.
        setControlTag(w->findChild<QLineEdit *>("verfuegbarkeit"), "0");
        set("verfuegbar_ab", "");
        set("eingang", "2026-01-10");
        // Five axles with four wheels each give twenty boxes, and one empty box is enough to
        // report the tyres.
        for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
            for (const char *wheel : {"l1", "l2", "r1", "r2"})
                w->findChild<QLineEdit *>(QStringLiteral("reifen_%1_%2").arg(axle, wheel))
                    ->setText("80");
        set("id_cab", "L-Fahrerhaus");
        // The case without a fuel switches exclusivity off for this button. It has to be on again
        // before the choice, or a button picked by an earlier case could stay checked beside it.
        w->findChild<QRadioButton *>("kraftstoff(0)")->setAutoExclusive(true);
        choose(w, "kraftstoff(0)");
        set("tankvolumen", "900");
        set("idnr", "WMA06XZZ0PM012345");
        // QPlainTextEdit has no "text" property, so the helper above would leave its content
        // untouched.
        w->findChild<QPlainTextEdit *>("aufbaubeschreibung")->setPlainText("Kühlkoffer");
        set("id_bodymanufacturer", "Schmitz");
        // Made exclusive again for the same reason as the fuel button. With the factory chosen,
        // the empty cost below is accepted.
        w->findChild<QRadioButton *>("assembly_ex_works(1)")->setAutoExclusive(true);
        choose(w, "assembly_ex_works(1)");
        set("kalk_ek_aufbau", "");
        set("ez", "2026-02-01");
    }
    static void tick(Fahrzeugverwaltung *w, const char *name, Qt::CheckState state) {
        auto *box = w->findChild<QCheckBox *>(name);
        // The cases need the grey third state, which setChecked with its bool cannot express.
        box->setTristate(true);
        box->setCheckState(state);
    }
    // Only checks the named button; the others are released by the exclusivity of the group, which
    // must be on for that.
    static void choose(Fahrzeugverwaltung *w, const char *name) {
        w->findChild<QRadioButton *>(name)->setChecked(true);
    }
};

// One change to a complete form and the full list it must produce. Because the whole text is
// compared, a line too many fails a case just as a missing one does.
struct CheckCase {
    const char *name;
    std::function<void(Fahrzeugverwaltung *)> change;
    const char *expected; // the whole list
    // Both flags come last with the usual value as default, so a row names them only to switch
    // something off. A row that turns off just the report still has to write the extension's true
    // first.
    bool extension = true;
    bool creationReport = true;
};

TEST_F(VehicleCheck, EachRuleAddsItsLine) {
    // The returned function keeps the two pointers, not copies of the text, so the arguments must
    // be string literals or otherwise outlive the table.
    const auto text = [](const char *name, const char *value) {
        return [name, value](Fahrzeugverwaltung *w) {
            w->findChild<QWidget *>(name)->setProperty("text", QString::fromUtf8(value));
        };
    };
    // Takes the tag, the expected date and the arrival date, and overwrites all three, so the
    // arrival date from makeComplete is not left behind. With code 2 the expected date is required
    // in place of the arrival: an ISO date passes, as does a German one with a two or four digit
    // year, but the 31st of February counts as missing. The tag is compared exactly: " 2" is not 2
    // and falls under the arrival rule.
    const auto code = [](const char *c, const char *expected, const char *arrival) {
        return [c, expected, arrival](Fahrzeugverwaltung *w) {
            setControlTag(w->findChild<QLineEdit *>("verfuegbarkeit"), c);
            w->findChild<QLineEdit *>("verfuegbar_ab")->setText(expected);
            w->findChild<QLineEdit *>("eingang")->setText(arrival);
        };
    };
    const CheckCase cases[] = {
        {"complete", [](Fahrzeugverwaltung *) {}, ""},
        {"category", text("id_kategorie", ""), "Fahrzeugkategorie\r\n"},
        {"make", text("hersteller", ""), "Fahrzeughersteller\r\n"},
        {"price", text("netto", ""), "Verkaufspreis\r\n"},
        {"blank price is filled", text("netto", " "), ""},
        {"tenant", text("mandant", ""), "Mandant\r\n"},
        {"location", text("standort", ""), "Standort\r\n"},
        {"no use", [](Fahrzeugverwaltung *w) { tick(w, "fzstatus(1)", Qt::Unchecked); },
         "Einsatzbereich\r\n"},
        {"sale alone",
         [](Fahrzeugverwaltung *w) {
             // Removes the tick from makeComplete first, so that the sale box alone has to satisfy
             // the rule.
             tick(w, "fzstatus(1)", Qt::Unchecked);
             tick(w, "fzstatus(0)", Qt::Checked);
         },
         ""},
        {"a grey use box has a value",
         [](Fahrzeugverwaltung *w) {
             // Grey is enough for the use rule, although a grey leasing box further down does not
             // count as ticked.
             tick(w, "fzstatus(1)", Qt::Unchecked);
             tick(w, "fzstatus(0)", Qt::PartiallyChecked);
         },
         ""},
        {"company vehicle alone",
         [](Fahrzeugverwaltung *w) {
             tick(w, "fzstatus(1)", Qt::Unchecked);
             tick(w, "firmenfahrzeug", Qt::Checked);
         },
         ""},
        {"leasing without end",
         [](Fahrzeugverwaltung *w) { tick(w, "leasing_ja_nein", Qt::Checked); }, "Leasingende\r\n"},
        {"grey leasing does not count",
         [](Fahrzeugverwaltung *w) { tick(w, "leasing_ja_nein", Qt::PartiallyChecked); }, ""},
        {"leasing with end",
         [](Fahrzeugverwaltung *w) {
             tick(w, "leasing_ja_nein", Qt::Checked);
             w->findChild<QLineEdit *>("leasing_end_date")->setText("2028-01-31");
         },
         ""},
        {"code 0 without arrival", code("0", "", ""), "Eingang (Datum Flottenzulauf)\r\n"},
        {"code 2, ISO date, no arrival", code("2", "2025-03-01", ""), ""},
        {"code 2, ISO date and arrival", code("2", "2025-03-01", "2026-01-10"), ""},
        {"code 2 with a blank is no code 2", code(" 2", "", ""),
         "Eingang (Datum Flottenzulauf)\r\n"},
        {"code 2: no date and no arrival, one entry", code("2", "", ""), "Verfügbar ab\r\n"},
        {"code 2, German date", code("2", "01.03.2025", ""), ""},
        {"code 2, short German date", code("2", "01.03.25", ""), ""},
        {"code 2, impossible date", code("2", "31.02.2025", ""), "Verfügbar ab\r\n"},
        {"code 2, no date", code("2", "", ""), "Verfügbar ab\r\n"},
        {"code 4 needs no expected date", code("4", "", "2026-01-10"), ""},
        {"one tyre missing", text("reifen_ha2_r1", ""), "Bereifung\r\n"},
        {"every tyre missing, one line",
         [](Fahrzeugverwaltung *w) {
             // Selects the boxes by the start of their names, so all twenty from makeComplete are
             // emptied, yet the list gets a single line.
             for (QLineEdit *box :
                  w->findChildren<QLineEdit *>(QRegularExpression("^reifen_(va|ha)")))
                 box->clear();
         },
         "Bereifung\r\n"},
        {"a dash is a tyre", text("reifen_ha3_r2", "-"), ""},
        {"cab", text("id_cab", ""), "Fahrerhaus\r\n"},
        {"diesel without tank", text("tankvolumen", ""), "Tankvolumen / Kraftstoff\r\n"},
        {"petrol without tank",
         [](Fahrzeugverwaltung *w) {
             choose(w, "kraftstoff(1)");
             w->findChild<QLineEdit *>("tankvolumen")->clear();
         },
         "Tankvolumen / Kraftstoff\r\n"},
        {"hybrid without tank",
         [](Fahrzeugverwaltung *w) {
             choose(w, "kraftstoff(4)");
             w->findChild<QLineEdit *>("tankvolumen")->clear();
         },
         "Tankvolumen / Kraftstoff\r\n"},
        {"no fuel chosen without tank",
         [](Fahrzeugverwaltung *w) {
             // Qt does not let the checked button of an exclusive group be unchecked, so
             // exclusivity goes off first. With no button checked, the tank volume is still
             // required; only kraftstoff(2) and kraftstoff(3) waive it.
             auto *b = w->findChild<QRadioButton *>("kraftstoff(0)");
             b->setAutoExclusive(false);
             b->setChecked(false);
             w->findChild<QLineEdit *>("tankvolumen")->clear();
         },
         "Tankvolumen / Kraftstoff\r\n"},
        {"no fuel needs no tank",
         [](Fahrzeugverwaltung *w) {
             // This button is a choice of its own and waives the tank, unlike a group in which
             // nothing is chosen.
             choose(w, "kraftstoff(2)");
             w->findChild<QLineEdit *>("tankvolumen")->clear();
         },
         ""},
        {"electric needs no tank",
         [](Fahrzeugverwaltung *w) {
             choose(w, "kraftstoff(3)");
             w->findChild<QLineEdit *>("tankvolumen")->clear();
         },
         ""},
        {"chassis number", text("idnr", ""), "Fahrgestellnummer\r\n"},
        {"conversion",
         [](Fahrzeugverwaltung *w) {
             w->findChild<QPlainTextEdit *>("aufbaubeschreibung")->clear();
         },
         "Umbau\r\n"},
        {"converter", text("id_bodymanufacturer", ""), "Converter\r\n"},
        {"external conversion without cost",
         [](Fahrzeugverwaltung *w) { choose(w, "assembly_ex_works(0)"); }, "Umbaukosten\r\n"},
        {"external conversion with cost",
         [](Fahrzeugverwaltung *w) {
             // The cost is demanded for button 0 alone. The case before this one leaves it empty
             // and gets the line.
             choose(w, "assembly_ex_works(0)");
             w->findChild<QLineEdit *>("kalk_ek_aufbau")->setText("15000");
         },
         ""},
        {"factory conversion without cost",
         [](Fahrzeugverwaltung *w) { choose(w, "assembly_ex_works(1)"); }, ""},
        {"neither factory nor external",
         [](Fahrzeugverwaltung *w) {
             // Exclusivity has to go off before the button can be released, as with the fuel
             // above. A missing choice gives a line of its own and no demand for the cost.
             auto *b = w->findChild<QRadioButton *>("assembly_ex_works(1)");
             b->setAutoExclusive(false);
             b->setChecked(false);
         },
         "Umbau durch Werk / extern\r\n"},
        {"extension off: its rules do not apply",
         [](Fahrzeugverwaltung *w) {
             // With the extension on, the first two of these would add "Fahrgestellnummer" and
             // "Converter". The first registration also depends on the creation report, which this
             // row switches off as well.
             w->findChild<QLineEdit *>("idnr")->clear();
             w->findChild<QLineEdit *>("id_bodymanufacturer")->clear();
             w->findChild<QLineEdit *>("ez")->clear();
         },
         "", false, false},
        {"first registration for a creation report", text("ez", ""), "Erstzulassung\r\n"},
        {"no creation report, no first registration", text("ez", ""), "", true, false},
    };
    // One window serves the whole table, so the state of one case reaches the next unless
    // makeComplete undoes it.
    Fahrzeugverwaltung *w = openWindow();
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, because the one before may have switched the extension off.
        settingsStore().set(QStringLiteral("Extensions:qdm:enabled"),
                            c.extension ? QStringLiteral("1") : QStringLiteral("0"));
        // Must come before the change, which it would otherwise overwrite.
        makeComplete(w);
        c.change(w);
        EXPECT_EQ(w->checkMandatoryFields(c.creationReport), QString::fromUtf8(c.expected));
    }
}

TEST_F(VehicleCheck, EverythingMissingInRuleOrderTranslatedButTheTyres) {
    // Knows just two of the texts. "Fahrzeugkategorie" comes back as "Category", "Bereifung" stays
    // German in spite of its entry, and texts without an entry appear unchanged.
    auto translator = std::make_shared<ZTTranslator>();
    translator->setTranslations({{QStringLiteral("Fahrzeugkategorie"), QStringLiteral("Category")},
                                 {QStringLiteral("Bereifung"), QStringLiteral("Tyres")}});
    session().translator = translator;
    // The extension's lines are expected below, so "2" has to count as switched on, just like "1".
    settingsStore().set(QStringLiteral("Extensions:qdm:enabled"), QStringLiteral("2"));
    // The page reports through a variable: its function fills validation_error, and that text
    // becomes one line of the list, after the tank and before the extension's lines.
    pages.set("getWartungsTab",
              "<html><head><script>var validation_error = '';"
              "function client_validate() { validation_error = 'Wartung: Datum fehlt'; }"
              "</script></head><body></body></html>");
    Fahrzeugverwaltung *w = openWindow();
    // On an empty form the cost line appears only once the external conversion is chosen.
    choose(w, "assembly_ex_works(0)");
    w->findChild<QRadioButton *>("kraftstoff(0)")->setChecked(true);
    // Code 2 brings the "Verfügbar ab" line and keeps the arrival line out of the list.
    setControlTag(w->findChild<QLineEdit *>("verfuegbarkeit"), "2");
    // Sixteen lines: ten from the general rules, one from the page and five from the extension and
    // the report. The end of leasing is absent because leasing is not ticked.
    EXPECT_EQ(w->checkMandatoryFields(true),
              "Category\r\nFahrzeughersteller\r\nVerkaufspreis\r\nMandant\r\nStandort\r\n"
              "Einsatzbereich\r\nBereifung\r\nVerfügbar ab\r\nFahrerhaus\r\n"
              "Tankvolumen / Kraftstoff\r\nWartung: Datum fehlt\r\nFahrgestellnummer\r\nUmbau\r\n"
              "Converter\r\nUmbaukosten\r\nErstzulassung\r\n");
}

TEST_F(VehicleCheck, APageWithoutItsScriptAddsNothing) {
    // No function at all, a function that throws, and one that leaves validation_error undefined.
    // None of them may block a save, so the list has to stay empty.
    const char *pagesWithout[] = {
        "<html><body>keine Prüfung</body></html>",
        "<html><head><script>function client_validate() { throw 'kaputt'; }</script></head></html>",
        "<html><head><script>function client_validate() {}</script></head></html>",
    };
    settingsStore().set(QStringLiteral("Extensions:qdm:enabled"), QStringLiteral("1"));
    for (const char *page : pagesWithout) {
        SCOPED_TRACE(page);
        pages.set("getWartungsTab", page);
        // Each page gets a window of its own, closed at the end of the round, so nothing from the
        // page before can linger.
        Fahrzeugverwaltung *w = openWindow();
        makeComplete(w);
        EXPECT_EQ(w->checkMandatoryFields(true), "");
        w->closeWindow();
    }
}

} // namespace
