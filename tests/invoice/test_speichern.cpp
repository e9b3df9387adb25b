/*
 * Drives the invoice editor by clicking its save key, then compares the recorded requests and the
 * editor's fields with fixed expectations. The fixture registers a good save reply before the
 * tests run. A test then builds a new invoice or loads a stored one, may change replies or editor
 * state, saves, and reads the service record. That record keeps growing during a test, so loops
 * that count requests take a count first and compare the difference. Replies have to be registered
 * before the click that needs them.
 */
#include "core/cltooltips.h"
#include "invoice_fixture.h"
#include "support/pasting.h"
#include "support/recorded.h"

#include "invoice/positionrow.h"

#include <QAction>
#include <QTest>
#include <QVBoxLayout>

namespace {

using ztreply::Row;

// Stand-ins for origin windows that are not built yet, found like the real
// ones by objectName and called through their invokable members.
class PurchaseWindow : public QWidget {
    Q_OBJECT
public:
    // The child box carries the contract number by which a save picks out this window among
    // several of the same name. It is owned by the window through its parent pointer.
    explicit PurchaseWindow(const QString &number) {
        setObjectName(QStringLiteral("Kaufneu"));
        auto *box = new QLineEdit(number, this);
        box->setObjectName(QStringLiteral("vertragsnr"));
    }
    // Q_INVOKABLE lets code that knows only the method's name call it through the meta-object.
    // That needs Q_OBJECT, and so the generated moc file included further down, after both window
    // classes are defined.
    Q_INVOKABLE void rechupdate(const QString &arg) { calls << arg; }
    QStringList calls;
};

// Unlike the purchase window, this one reveals its number through a method call instead of a child
// box, so the two origins exercise different ways of matching a window to an invoice.
class OrderWindow : public QWidget {
    Q_OBJECT
public:
    explicit OrderWindow(const QString &id)
        : id_(id) {
        setObjectName(QStringLiteral("VertriebBestellung"));
    }
    // Answers the key "id" alone; another key yields a null string, so a lookup under a wrong key
    // cannot match by accident.
    Q_INVOKABLE QString getDataValue(const QString &key) { return key == u"id" ? id_ : QString(); }
    Q_INVOKABLE void updateRechnungen(bool status) { calls << status; }
    QList<bool> calls;

private:
    QString id_;
};

class Speichern : public InvoiceTest {
protected:
    // The base fixture is set up first, then the default reply is registered on its service.
    // Number 4711 in this reply is what later assertions expect in Text1(0) and in the follow-up
    // requests.
    void SetUp() override {
        InvoiceTest::SetUp();
        answersSave(ztreply::rows({{{"rechnungsnummer", "4711"},
                                    {"rechnungnr_frei", "20260099"},
                                    {"leistungsdatum", "2026-12-19"}}}));
    }
    // Registers one reply for both save actions, so a test need not care which of them the invoice
    // kind selects. Calling it again replaces the reply, which the tests for bad numbers and
    // failed saves rely on.
    void answersSave(const std::string &reply) {
        for (const char *action : {"doSaveRechnung", "doSaveProFormaRechnung"})
            service.on(QStringLiteral("RechnungController"), QLatin1String(action), reply);
    }
    // A new invoice as a builder leaves it: customer, kind, one typed row.
    showrechnung *fresh(const char *kind = "5") {
        showrechnung *w = editor();
        w->setBoxText(QStringLiteral("Text1(12)"), QStringLiteral("10023"));
        w->setBoxText(QStringLiteral("Text1(2)"), QStringLiteral("Spedition Nord GmbH"));
        w->setBoxText(QStringLiteral("Text1(3)"), QLatin1String(kind));
        w->setBoxText(QStringLiteral("Text1(4)"), QStringLiteral("815"));
        appendPosition(control<QTreeWidget>(w, "ListView1"),
                       {"2", "Tag", "Miete", "50,00", "100,00"});
        return w;
    }
    // Callers read the service record directly after this returns, without waiting for events.
    // They depend on the save and its follow-up requests having finished within the click.
    void save(showrechnung *w) { w->toolbarClick(QStringLiteral("Speichern")); }
    // Filters the whole record of the running test by action name and keeps the sending order. The
    // module is not compared, so two modules with an action of the same name would be counted
    // together.
    std::vector<ClientRequest> sent(const char *action) {
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.action() == QLatin1String(action))
                out.push_back(r);
        return out;
    }
    // Drops the names that identify the caller and the call, leaving the payload. Order and
    // repetitions survive, so a two-row invoice yields the row names twice and a wrong sequence
    // fails the comparison.
    static QStringList parameters(const ClientRequest &r) {
        QStringList names = r.names();
        for (const char *identity :
             {"module", "action", "__ZT_VERSION", "mitarbeiterid", "md5pass", "_ZTlanguage_"})
            names.removeAll(QLatin1String(identity));
        return names;
    }
    // Builds a request object that already holds an answer with one row per id, without sending
    // anything. The editor can then read the trips as if a query had just returned them.
    static std::shared_ptr<ZTConsumer> trips(const QStringList &ids) {
        std::vector<Row> rows;
        for (const QString &id : ids)
            rows.push_back({{"id", id}});
        auto request = sharedConsumer().getInstance();
        request->setResponse(QString::fromStdString(ztreply::rows(rows)));
        return request;
    }
};

// The tests compare this list including its order, so a field added to the save must be entered at
// the place where it is sent. "object" stands last because a stored invoice appends object_id and
// id_rechnung directly behind it.
const QStringList kHeader = {"rechnungnr_frei",
                             "bezugsnummer",
                             "rechnungsart",
                             "mietbeginn",
                             "mietende",
                             "gedruckt",
                             "firma",
                             "datum",
                             "leistungsdatum",
                             "fusszeile",
                             "mwst",
                             "strasse",
                             "plz",
                             "ort",
                             "kopfzeile",
                             "id_kunde",
                             "freiekdnr",
                             "sachbearbeiter",
                             "land",
                             "zahlungsbedingungen",
                             "lieferart",
                             "rabatt",
                             "rabattbetrag",
                             "endbetrag",
                             "letztertag",
                             "use_finanzierung",
                             "finanzierung_prozent",
                             "finanzierung_tage",
                             "finanzierung_kosten",
                             "auftraggeber",
                             "bestellnr",
                             "vermerk",
                             "id_zahlart",
                             "date_zahlfrist",
                             "id_rechnungstyp",
                             "id_currency",
                             "object"};
// One block of names for one position. The expectations append the whole block per row, which
// fixes that fields go out row by row and not as one run of amounts followed by one run of units.
const QStringList kRow = {"posAnzahl[]",      "posStueckelung[]", "posBeschreibung[]",
                          "posEinzelpreis[]", "posGesamtpreis[]", "posMietvertragBaustein[]"};

TEST_F(Speichern, NewInvoiceSendsTheHeaderThenEveryRow) {
    showrechnung *w = fresh();
    // This row fills the sixth and seventh cells, while the row from fresh() has neither. The save
    // must therefore send "standzeit" for this one and "0" for the other.
    appendPosition(control<QTreeWidget>(w, "ListView1"),
                   {"3", "Tag", "Standzeit", "0,125", "0,38", "1", "standzeit"});
    w->setBoxText(QStringLiteral("Text1(19)"), QStringLiteral("10"));
    save(w);
    const ClientRequest r = service.last();
    EXPECT_EQ(r.action(), u"doSaveRechnung");
    EXPECT_EQ(parameters(r), kHeader + kRow + kRow);
    EXPECT_EQ(r.param(QStringLiteral("object")), u"");
    // The rows add up to 100,38, and 10 percent of that is 10,038, sent as 10,04. The remaining
    // 90,34 with 19 percent tax gives 107,5046, sent as 107,5 because the totals drop a trailing
    // zero.
    EXPECT_EQ(r.param(QStringLiteral("rabattbetrag")), u"10,04");
    EXPECT_EQ(r.param(QStringLiteral("endbetrag")), u"107,5");
    // Row prices keep the text of the list: 0,125 must not be cut to two decimals, and 50,00 keeps
    // its zeros although the totals lose theirs.
    EXPECT_EQ(r.values(QStringLiteral("posEinzelpreis[]")), QStringList({"50,00", "0,125"}));
    EXPECT_EQ(r.values(QStringLiteral("posGesamtpreis[]")), QStringList({"100,00", "0,38"}));
    EXPECT_EQ(r.values(QStringLiteral("posMietvertragBaustein[]")),
              QStringList({"0", "standzeit"}));
    EXPECT_EQ(r.param(QStringLiteral("id_kunde")), u"10023");
    // With no payment type chosen the field is still sent, as -1, so the list of names stays the
    // same.
    EXPECT_EQ(r.param(QStringLiteral("id_zahlart")), u"-1");
    // These three values come from the reply, so they show that the editor takes over what the
    // server assigned, not just that the request went out.
    EXPECT_EQ(text(w, "Text1(0)"), u"4711");
    EXPECT_EQ(text(w, "rechnungnr_frei"), u"20260099");
    EXPECT_EQ(text(w, "leistungsdatum"), u"2026-12-19");
}

TEST_F(Speichern, StoredInvoiceSendsItsIdAndOrigin) {
    // Each invoiceRow becomes one position. The first map overrides invoice fields and the second
    // overrides fields of the position, so the discount is given on the first row and the second
    // row keeps the fixture's defaults.
    showrechnung *w =
        load({invoiceRow({{"rabattpro", "10"}}, {{"ep", "79,5"}, {"gp", "148,5"}}), invoiceRow()});
    save(w);
    const ClientRequest r = service.last();
    QStringList header = kHeader;
    header << "object_id"
           << "id_rechnung";
    EXPECT_EQ(parameters(r), header + kRow + kRow);
    EXPECT_EQ(r.param(QStringLiteral("object")), u"mietvertrag");
    EXPECT_EQ(r.param(QStringLiteral("object_id")), u"815");
    EXPECT_EQ(r.param(QStringLiteral("id_rechnung")), u"4711");
    // The positions add up to 148,50 + 100,00 = 248,50. Ten percent is 24,85, and the remaining
    // 223,65 with 19 percent tax gives 266,1435, sent as 266,14.
    EXPECT_EQ(r.param(QStringLiteral("rabattbetrag")), u"24,85");
    EXPECT_EQ(r.param(QStringLiteral("endbetrag")), u"266,14");
    // The price was loaded as 79,5 and leaves as 79,50: loading brings it to two decimals, whereas
    // a typed row is sent as it stands.
    EXPECT_EQ(r.values(QStringLiteral("posEinzelpreis[]")), QStringList({"79,50", "100,00"}));
    EXPECT_EQ(r.values(QStringLiteral("posMietvertragBaustein[]")), QStringList({"0", "0"}));
    EXPECT_EQ(r.param(QStringLiteral("id_zahlart")), u"1");
    EXPECT_EQ(r.param(QStringLiteral("letztertag")), u"1");
}

// A discount goes to the server in one form, whether it was loaded with a
// point or typed: the point becomes the comma the box types.
TEST_F(Speichern, ADiscountGoesInOneFormLoadedOrTyped) {
    struct Case {
        const char *loaded;
        const char *typed; // nullptr: left as loaded
        const char *shown;
        const char *sent;
    } cases[] = {
        {"10.5", nullptr, "10,5", "10,5"}, {"10,5", nullptr, "10,5", "10,5"},
        {"10", nullptr, "10", "10"},       {"0", "10.5", "10,5", "10,5"},
        {"0", "7.25", "7,25", "7,25"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.loaded) + " / " + (c.typed ? c.typed : "-"));
        showrechnung *w = load({invoiceRow({{"rabattpro", c.loaded}}), invoiceRow()});
        // Real key events are needed, because the change from point to comma is expected while
        // typing. Selecting everything first lets the keys replace the loaded 0; otherwise the
        // text would be added to it.
        if (c.typed) {
            auto *box = control<QLineEdit>(w, "Text1(19)");
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(text(w, "Text1(19)"), QString::fromLatin1(c.shown));
        save(w);
        EXPECT_EQ(service.last().param(QStringLiteral("rabatt")), QString::fromLatin1(c.sent));
    }
}

TEST_F(Speichern, AmountsGoInThePlainLocalForm) {
    struct Case {
        const char *position;
        const char *rabatt;
        const char *rabattbetrag;
        const char *endbetrag;
    };
    // Tax is 19 percent throughout. 100,00 less 15 leaves 85,00 and gives 101,15; 135,00 gives
    // 160,65; 0,50 gives 0,595, which rounds to 0,60 and is sent as 0,6. The discount of 15
    // likewise goes without decimals.
    const Case cases[] = {{"100,00", "15", "15", "101,15"},
                          {"135,00", "0", "0", "160,65"},
                          {"0,50", "0", "0", "0,6"}};
    for (const Case &c : cases) {
        showrechnung *w = fresh();
        auto *list = control<QTreeWidget>(w, "ListView1");
        // fresh() has already put in a row worth 100,00, which would otherwise be added to the
        // amount under test.
        list->clear();
        appendPosition(list, {"1", "Stück", "x", c.position, c.position});
        w->setBoxText(QStringLiteral("Text1(19)"), QLatin1String(c.rabatt));
        save(w);
        EXPECT_EQ(service.last().param(QStringLiteral("rabattbetrag")),
                  QLatin1String(c.rabattbetrag))
            << c.position;
        EXPECT_EQ(service.last().param(QStringLiteral("endbetrag")), QLatin1String(c.endbetrag))
            << c.position;
    }
}

TEST_F(Speichern, ProFormaAndWindows1252OnTheWire) {
    // Kind 20 is what switches the save to the pro forma action; the other kinds used in these
    // tests go to doSaveRechnung.
    showrechnung *w = fresh("20");
    w->setBoxText(QStringLiteral("Text1(2)"), QStringLiteral("Müller € Söhne"));
    save(w);
    const ClientRequest r = service.last();
    EXPECT_EQ(r.action(), u"doSaveProFormaRechnung");
    const auto parts = r.parts;
    // The raw part is searched instead of calling param(), because the test is about the bytes and
    // not the decoded text. The assertion that follows must come before the iterator is
    // dereferenced.
    const auto firma = std::find_if(parts.begin(), parts.end(),
                                    [](const ClientPart &p) { return p.name == u"firma"; });
    ASSERT_NE(firma, parts.end());
    // In Windows-1252 the three special characters take one byte each: FC, 80 and F6. In UTF-8
    // they would take two, three and two bytes.
    EXPECT_EQ(firma->content, QByteArray("M\xFCller \x80 S\xF6hne"));
}

TEST_F(Speichern, ChecksStopTheSaveInOrder) {
    struct Case {
        const char *what;
        bool rows;
        const char *kunde;
        const char *kind;
        const char *prompt; // nullptr: saved
        const char *title;
    };
    // The early cases lack several things at once. The first has no rows, no customer and no kind,
    // yet exactly one prompt may appear, which proves both the order of the checks and that the
    // first failure ends the save. The last case shows that the customer is not trimmed: a single
    // blank passes and is sent unchanged.
    const Case cases[] = {
        {"empty list first", false, "", "", "Sie müssen mindestens eine Position hinterlegen!",
         "Kein Inhalt!"},
        {"no customer", true, "", "", "Bitte wählen Sie einen Kunden aus!", "Kein Kunde!"},
        {"no kind", true, "10023", "", "Bitte wählen Sie die Rechnungsart aus.", "Rechnungsart"},
        {"a blank is a customer", true, " ", "5", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        showrechnung *w = fresh(c.kind);
        w->setBoxText(QStringLiteral("Text1(0)"), QString());
        w->setBoxText(QStringLiteral("Text1(12)"), QLatin1String(c.kunde));
        if (!c.rows)
            control<QTreeWidget>(w, "ListView1")->clear();
        const size_t before = sent("doSaveRechnung").size();
        answers.clear();
        save(w);
        if (!c.prompt) {
            EXPECT_EQ(sent("doSaveRechnung").size(), before + 1) << c.what;
            EXPECT_EQ(service.last().param(QStringLiteral("id_kunde")), u" ");
            continue;
        }
        ASSERT_EQ(answers.asked().size(), 1u) << c.what;
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.prompt));
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(sent("doSaveRechnung").size(), before) << c.what;
    }
}

TEST_F(Speichern, OnlyAPositiveInvoiceNumberIsTaken) {
    // Covers a negative number, text, zero and an empty value. The rest of the reply is well
    // formed, so the number alone decides the refusal.
    for (const char *number : {"-5", "abc", "0", ""}) {
        answersSave(ztreply::rows({{{"rechnungsnummer", number},
                                    {"rechnungnr_frei", "1"},
                                    {"leistungsdatum", "2026-12-19"}}}));
        showrechnung *w = fresh("3");
        w->setBoxText(QStringLiteral("Text1(0)"), QString());
        // Toll trips on a kind 3 invoice and an active plan would each cause a follow-up request
        // after a good save. Setting both makes the two empty checks below meaningful.
        w->state.mautFahrten = trips({"5"});
        w->state.geplanteRechnungAktiv = true;
        answers.clear();
        save(w);
        ASSERT_EQ(answers.asked().size(), 1u) << number;
        EXPECT_EQ(answers.asked()[0].text,
                  u"Der Server hat keine gültige Rechnungsnummer gemeldet.");
        EXPECT_EQ(answers.asked()[0].title, u"Speichern");
        EXPECT_EQ(text(w, "Text1(0)"), u"") << number;
        EXPECT_TRUE(sent("setRechnungForEinzelfahrten").empty()) << number;
        EXPECT_TRUE(sent("setGeplanteRechnung").empty()) << number;
    }
}

// A failed save changes nothing and is reported once: by the request when
// the exchange failed, by the editor when the answer holds no invoice.
TEST_F(Speichern, FailedSaveChangesNothing) {
    // The two counts exclude each other: an exchange that fails is reported through shown.errors,
    // an answer without data through a message box. Checking both catches a failure that is told
    // twice.
    struct Case {
        const char *what;
        std::string reply;
        size_t errors;
        size_t messages;
    };
    const Case cases[] = {{"no data", ztreply::emptyData(), 0, 1},
                          {"error", ztreply::error(3, QStringLiteral("gesperrt")), 1, 0}};
    for (const Case &c : cases) {
        showrechnung *w = fresh();
        w->setBoxText(QStringLiteral("Text1(0)"), QString());
        // The key is switched off by hand, so finding it enabled afterwards could only be the work
        // of the failed save.
        w->toolbarButton(QStringLiteral("Drucken"))->setEnabled(false);
        shown.errors.clear();
        answers.clear();
        answersSave(c.reply);
        save(w);
        EXPECT_EQ(shown.errors.size(), c.errors) << c.what;
        ASSERT_EQ(answers.asked().size(), c.messages) << c.what;
        if (c.messages)
            EXPECT_EQ(answers.asked()[0].text, u"Der Server hat das Speichern nicht bestätigt. "
                                               u"Die Rechnung ist nicht gespeichert.");
        EXPECT_EQ(text(w, "Text1(0)"), u"") << c.what;
        EXPECT_EQ(text(w, "Text1(2)"), u"Spedition Nord GmbH");
        EXPECT_FALSE(keyEnabled(w, "Drucken")) << c.what;
    }
    showrechnung *w = fresh();
    shown.errors.clear();
    // Stopping the server covers a request that gets no answer at all. It comes last because the
    // cases above need a running service.
    server.stop();
    save(w);
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(text(w, "Text1(0)"), u"");
    EXPECT_FALSE(keyEnabled(w, "Drucken"));
}

TEST_F(Speichern, ToolbarAfterTheSave) {
    // The e-invoice key needs both this client setting and the customer's own flag. The setting
    // stays on while the loop varies the flag, so the key has to follow the flag.
    settingsStore().set(QStringLiteral("Mandant:invoice_mail"), Variant(QStringLiteral("1")));
    for (bool customer : {true, false}) {
        showrechnung *w = fresh("0");
        w->setBoxText(QStringLiteral("Text1(0)"), QString());
        w->state.kundeEmailRechnung = customer;
        // Every action but the save key is switched off first, so each key found enabled below was
        // enabled by the save itself.
        for (QAction *a : w->findChildren<QAction *>())
            a->setEnabled(a->objectName() == u"Speichern");
        save(w);
        for (const char *key :
             {"Drucken", "storno", "notices", "documents", "erweitert", "gutschrift", "printmaut"})
            EXPECT_TRUE(keyEnabled(w, key)) << key;
        EXPECT_EQ(keyEnabled(w, "eInvoice"), customer);
        EXPECT_TRUE(keyEnabled(w, "Speichern"));
        EXPECT_TRUE(control<QPushButton>(w, "Command21")->isEnabled());
    }
}

TEST_F(Speichern, TollTripsAreLinkedOnceAndAFailedLinkGoesAgain) {
    service.on(QStringLiteral("MautController"), QStringLiteral("setRechnungForEinzelfahrten"),
               ztreply::error(5));
    showrechnung *w = fresh("3");
    w->state.mautFahrten = trips({"31", "7", "1200"});
    save(w);
    ASSERT_EQ(sent("setRechnungForEinzelfahrten").size(), 1u);
    const ClientRequest link = recorded::at(sent("setRechnungForEinzelfahrten"), 0);
    EXPECT_EQ(link.values(QStringLiteral("id_einzelfahrt[]")), QStringList({"31", "7", "1200"}));
    // The id name is repeated once per trip and precedes the two invoice fields, and the ids keep
    // the order of the list: 31, 7, 1200, neither sorted nor joined.
    EXPECT_EQ(parameters(link), QStringList({"id_einzelfahrt[]", "id_einzelfahrt[]",
                                             "id_einzelfahrt[]", "id_rechnung", "id_mietvertrag"}));
    EXPECT_EQ(link.param(QStringLiteral("id_rechnung")), u"4711");
    EXPECT_EQ(link.param(QStringLiteral("id_mietvertrag")), u"815");

    service.on(QStringLiteral("MautController"), QStringLiteral("setRechnungForEinzelfahrten"),
               ztreply::emptyData());
    // The invoice already has its number by now, so the link is repeated because the trips were
    // kept after the error. Once it succeeds they count as done, and the third save must leave the
    // count at 2.
    save(w);
    EXPECT_EQ(sent("setRechnungForEinzelfahrten").size(), 2u);
    save(w);
    EXPECT_EQ(sent("setRechnungForEinzelfahrten").size(), 2u);
}

TEST_F(Speichern, FollowUpsOnlyForTheSaveThatCreatesTheInvoice) {
    service.on(QStringLiteral("MautController"), QStringLiteral("setRechnungForEinzelfahrten"),
               ztreply::emptyData());
    service.on(QStringLiteral("RechnungController"), QStringLiteral("setGeplanteRechnung"),
               ztreply::emptyData());
    struct Case {
        const char *what;
        const char *kind;
        bool trips;
        bool planned;
        size_t links;
        size_t plans;
    };
    // Trips are linked for kind 3 only; the second case has trips but kind 5 and expects no link.
    // The plan request depends on the active flag and goes out for kind 5 as well.
    const Case cases[] = {{"toll invoice", "3", true, false, 1, 0},
                          {"toll trips on another kind", "5", true, false, 0, 0},
                          {"planned invoice", "5", false, true, 0, 1},
                          {"neither", "5", false, false, 0, 0}};
    for (const Case &c : cases) {
        const size_t links = sent("setRechnungForEinzelfahrten").size();
        const size_t plans = sent("setGeplanteRechnung").size();
        showrechnung *w = fresh(c.kind);
        w->setBoxText(QStringLiteral("Text1(0)"), QString());
        w->state.mautFahrten = c.trips ? trips({"1"}) : nullptr;
        w->state.geplanteRechnungAktiv = c.planned;
        // This id is above 2147483647, the largest signed 32-bit value. A narrowing on the way to
        // the request would turn it into -1294967296 and fail the comparison below.
        w->state.geplanteRechnungId = 3000000000LL;
        w->state.geplanteDatumLetzte = QStringLiteral("2026-11-01");
        save(w);
        // The second save works on an invoice that now has a number. The differences below must
        // still be those of a single save, so it may not repeat a link or a plan request.
        save(w);
        EXPECT_EQ(sent("setRechnungForEinzelfahrten").size() - links, c.links) << c.what;
        EXPECT_EQ(sent("setGeplanteRechnung").size() - plans, c.plans) << c.what;
        if (c.plans) {
            const ClientRequest plan = recorded::last(sent("setGeplanteRechnung"));
            EXPECT_EQ(parameters(plan), QStringList({"id", "datum_letzte", "id_neu"}));
            EXPECT_EQ(plan.param(QStringLiteral("id")), u"3000000000");
            EXPECT_EQ(plan.param(QStringLiteral("datum_letzte")), u"2026-11-01");
            EXPECT_EQ(plan.param(QStringLiteral("id_neu")), u"4711");
        }
    }
}

TEST_F(Speichern, OriginWindowsShowTheNewInvoice) {
    std::vector<QString> contracts;
    // The rental side is observed through a registered operation instead of a window: the save
    // hands over the contract id, and the callback collects it.
    windows::registerOperation(QStringLiteral("Mietverwaltung"), QStringLiteral("rechupdate"),
                               windows::ArgKind::Id,
                               [&](const Variant &id) { contracts.push_back(id.toString()); });
    // Two windows share number 77 to show that all matching windows are told, not just the first
    // one found. The window with 78 must stay silent.
    PurchaseWindow first(QStringLiteral("77")), second(QStringLiteral("77")),
        other(QStringLiteral("78"));
    OrderWindow order(QStringLiteral("9")), otherOrder(QStringLiteral("10"));
    struct Case {
        const char *object;
        const char *id;
    };
    // Three cases carry 77 and two carry 9, yet each matching window records a single call at the
    // end. A fitting id is therefore not enough: the origin name has to match too, including its
    // case, and an empty origin tells nobody.
    const Case cases[] = {{"mietvertrag", "815"}, {"kaufvertrag", "77"},
                          {"qfleet_order", "9"},  {"qfleet_spare_part_order", "9"},
                          {"Kaufvertrag", "77"},  {"", "77"}};
    for (const Case &c : cases) {
        showrechnung *w = fresh();
        w->setBoxText(QStringLiteral("object"), QLatin1String(c.object));
        w->setBoxText(QStringLiteral("object_id"), QLatin1String(c.id));
        save(w);
    }
    EXPECT_EQ(contracts, std::vector<QString>{QStringLiteral("815")});
    EXPECT_EQ(first.calls, QStringList({"0"}));
    EXPECT_EQ(second.calls, QStringList({"0"}));
    EXPECT_TRUE(other.calls.isEmpty());
    EXPECT_EQ(order.calls, QList<bool>({true}));
    EXPECT_TRUE(otherOrder.calls.isEmpty());
}

} // namespace

#include "test_speichern.moc"

namespace {

// The free invoice number takes digits only, however the text comes in: a
// pasted or dropped text with anything else is refused with a message, and
// the save sends the number the box kept.
TEST_F(Speichern, APastedFreeNumberWithLettersIsToldAndNotSent) {
    // The box is filled with 2026 once and the cursor set behind it before each attempt. A filter
    // that merely dropped the letters would turn 17a into 202617, so the unchanged text proves
    // that the whole insertion is refused.
    showrechnung *w = fresh();
    auto *number = control<QLineEdit>(w, "rechnungnr_frei");
    number->setText("2026");
    for (const pasting::Way &way : pasting::kWays) {
        for (const char *pasted : {"R-2026-17", "17a", "2026 17"}) {
            SCOPED_TRACE(std::string(way.name) + " " + pasted);
            // Catches message boxes during this one attempt. It has to stay empty, because the
            // refusal is told by a hint at the field, whose counter must rise by exactly one.
            ZTBoxAnswers told;
            number->setFocus();
            number->setCursorPosition(4);
            const int hints = inputHintOf(number).count;
            way.put(*number, QString::fromUtf8(pasted));
            EXPECT_EQ(number->text(), "2026");
            EXPECT_TRUE(told.asked().empty());
            EXPECT_EQ(inputHintOf(number).count, hints + 1);
            EXPECT_EQ(inputHintOf(number).text, "Dieses Feld nimmt nur Ziffern an.");
        }
    }
    // Emptied first, so the dropped digits form the whole number and are not joined to 2026.
    number->clear();
    pasting::drop(*number, "20260017");
    EXPECT_EQ(number->text(), "20260017");
    save(w);
    EXPECT_EQ(service.last().param(QStringLiteral("rechnungnr_frei")), u"20260017");
}

} // namespace
