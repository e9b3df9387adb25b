/*
 * Checks which fields of a loaded page ZTConsumer takes over as request parameters, and with which
 * values. The test serves a form, changes some fields by script, lets the consumer read the live
 * page and splits the resulting body back into name=value strings.
 */
#include "net/ztconsumer.h"

#include "platform/webview/webview.h"
#include "webtestsupport.h"

#include <QRegularExpression>

namespace {

using WebForm = WebSessionTest;

// (name, value) of the text parts of a request body, in order.
QStringList parts(const QByteArray &body) {
    QStringList out;
    // The blank line must follow the name directly, so parts with further headers are passed over.
    // A value ends at the first CR, which is enough for the single-line values used here.
    static const QRegularExpression re(
        QStringLiteral("Content-Disposition: name=\"([^\"]*)\"\r\n\r\n([^\r]*)\r\n"));
    auto it = re.globalMatch(QString::fromLatin1(body));
    while (it.hasNext()) {
        const auto m = it.next();
        out << m.captured(1) + u'=' + m.captured(2);
    }
    return out;
}

TEST_F(WebForm, MarkedInputsOfThePageBecomeParametersByKind) {
    pages.set("form", R"(
<textarea class="zt_input" name="notiz">Text eins</textarea>
<input class="zt_input" name="name" value="Meier">
<input class="zt_input" type="checkbox" name="aktiv" checked>
<input class="zt_input" type="checkbox" name="gesperrt">
<input class="zt_input" type="checkbox" name="neu">
<input class="zt_input" type="checkbox" name="alt" checked>
<input class="zt_input" type="radio" name="zahlart" value="bar">
<input class="zt_input" type="radio" name="zahlart" value="karte" checked>
<input class="zt_input" type="hidden" name="id" value="44">
<input class="ZT_INPUT" name="gross" value="x">
<input name="ohne" value="y">
<select class="zt_input" name="auswahl"><option selected>a</option></select>
<textarea name="frei">nein</textarea>)");
    WebView view;
    view.navigate(QUrl(server.baseUrl() + "/zantor/zantserv/clientservice.php?action=form"));
    ASSERT_TRUE(view.waitForLoad());
    // What the user changed counts, not the markup.
    view.evaluate("document.getElementsByName('name')[0].value = 'Schulz';"
                  "document.getElementsByName('gesperrt')[0].checked = true;"
                  "document.getElementsByName('alt')[0].checked = false;");

    ZTConsumer consumer;
    consumer.initializeAction(session().serverHost, "KundenController", "saveKunde");
    consumer.addParametersFromWebForm(&view);
    const QStringList sent = parts(consumer.body());
    // The inputs come in page order and the textarea after them, although it stands first in the
    // page. An unchecked box is sent as 0, while a radio group yields just its checked value.
    const QStringList expected = {"name=Schulz", "aktiv=1",       "gesperrt=1", "neu=0",
                                  "alt=0",       "zahlart=karte", "id=44",      "notiz=Text eins"};
    // The consumer may put parameters of its own first, so the tail is compared; this check keeps
    // the start index from going negative.
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(sent.mid(sent.size() - expected.size()), expected);
    EXPECT_FALSE(sent.join(' ').contains("gross"));
    EXPECT_FALSE(sent.join(' ').contains("auswahl"));
}

} // namespace
