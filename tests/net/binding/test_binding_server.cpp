#include "binding_form.h"

#include "core/session.h"
#include "net/binding.h"
#include "net/ztconsumer.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>
#include <QTreeWidget>

namespace {

class BindingServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        session() = Session();
        session().serverHost = server.hostPort();
        session().userId = "4711";
    }
    void TearDown() override { session() = Session(); }

    // The parameters of a request without the ones every request carries.
    static FormParameters sent(const ClientRequest &r) {
        static const QSet<QString> framing{"module",        "action",  "__ZT_VERSION",
                                           "mitarbeiterid", "md5pass", "_ZTlanguage_"};
        // A list of pairs keeps the order and repeated names of the request; the two telefon
        // entries below depend on it.
        FormParameters out;
        for (const ClientPart &p : r.parts)
            if (!framing.contains(p.name))
                out.append({p.name, p.text()});
        return out;
    }

    // The server is declared before the service, which is constructed from it and must be
    // destroyed first.
    StandInServer server;
    ClientService service{server};
    ShownWindows shown;
};

TEST_F(BindingServerTest, FormReachesTheServerAsItsControlsShowIt) {
    service.on("Kunde", "save", ztreply::rows({{{"ok", "1"}}}));
    BindingForm form;
    form.showPreviousRecord();
    form.control<QLineEdit>("name")->setText("Müller & Söhne <GmbH>");
    ZTConsumer c;
    c.initializeAction(session().serverHost, "Kunde", "save");
    addParameterFromForm(c, &form);
    c.process();
    ASSERT_TRUE(c.hasData);
    // Index 2 is the name parameter, the one control changed after the previous record was shown.
    // The others must arrive unchanged and in the same order.
    FormParameters expected = BindingForm::previousRecordParameters();
    expected[2].second = "Müller & Söhne <GmbH>";
    EXPECT_EQ(sent(service.last()), expected);
}

TEST_F(BindingServerTest, ReplyFillsTheFormAndTheFormSendsItBack) {
    service.on("Kunde", "load",
               ztreply::rows({{{"id_kunde", "42"},
                               {"kunde", "Muster"},
                               {"datum", "0000-00-00"},
                               {"status", "16"},
                               {"limit", "9999"},
                               {"aktiv", "2"},
                               {"zahlart", ""},
                               {"vertragsbeginn", "0000-00-00"},
                               {"kaution", "1234.5"}}}));
    service.on("Kunde", "save", ztreply::rows({{{"ok", "1"}}}));
    BindingForm form;
    // The old record goes in first, so that a value the reply fails to replace would turn up in
    // the request.
    form.showPreviousRecord();
    ZTConsumer load;
    load.initializeAction(session().serverHost, "Kunde", "load");
    load.process();
    ASSERT_TRUE(load.hasData);
    load.fillForm(&form);

    ZTConsumer save;
    save.initializeAction(session().serverHost, "Kunde", "save");
    save.addParameterFromForm(&form);
    save.process();
    // The no-match list and the empty date send nothing, so the previous
    // record's values never reach this one.
    const FormParameters expected{
        {"id_kunde", "42"},
        {"datum", ""},
        {"name", "Alt"},
        {"status", "16"},
        {"anrede", "0"},
        {"ort", "Bonn"},
        {"aktiv", "2"},
        {"zahlart", "0"},
        {"abholung", "01.01.2020 08:00"},
        {"kaution", "1234,5"},
        {"bemerkung", "alt"},
        {"telefon", "0711"},
        {"telefon", "0712"},
        {"versteckt", "unsichtbar"},
    };
    // datum and vertragsbeginn both arrive as 0000-00-00, yet datum is sent as an empty text and
    // vertragsbeginn not at all. An empty zahlart is sent as 0. Fields the reply lacks, such as
    // name and ort, go out as the form already had them.
    EXPECT_EQ(sent(service.last()), expected);
    EXPECT_EQ(form.shown("id_kunde"), "Muster|42");
    EXPECT_EQ(form.shown("kaution"), "1234,50");
}

TEST_F(BindingServerTest, ListFromAReply) {
    service.on("Rechnung", "list",
               ztreply::rows({{{"id", "1"}, {"name", "A & B"}, {"netto", "12.5"}},
                              {{"id", "2"}, {"name", "C"}, {"netto", "1234.567"}}}));
    ZTConsumer c;
    c.initializeAction(session().serverHost, "Rechnung", "list");
    c.process();
    QTreeWidget list;
    list.setColumnCount(3);
    // The suffix on netto asks for an amount with a comma and two decimals: 12.5 shows as 12,50
    // and 1234.567 is rounded to 1234,57. The fourth argument names the field whose value becomes
    // the item's tag.
    c.fillListView(&list, {"id", "name", "netto__WAEHRUNG__"}, "id", false);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(1), "A & B");
    EXPECT_EQ(list.topLevelItem(0)->text(2), "12,50");
    EXPECT_EQ(list.topLevelItem(1)->text(2), "1234,57");
    EXPECT_EQ(itemTag(list.topLevelItem(1)), "2");
    // Moves to the second row explicitly, wherever filling the list left the position. The record
    // set then gives the rounded text too, no longer 1234.567.
    c.dataset->MoveLast();
    EXPECT_EQ(c.dataset->text("netto"), "1234,57");
}

} // namespace
