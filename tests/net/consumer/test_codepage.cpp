// Characters that Windows-1252 lacks are named before a request goes out;
// only what the user agreed to reaches the server.

#include "consumer_fixture.h"

#include "core/ztbox.h"
#include "net/transaction.h"
#include "support/transactionserver.h"

namespace {

// One typed text and its fate: the answer decides whether a question is expected at all, and
// onWire whether a request is.
struct Case {
    const char *typed;
    int answer;         // 0: no question expected
    const char *named;  // the characters the question names
    const char *onWire; // Windows-1252 bytes; nullptr: nothing sent
};

// ü, ö and € exist in Windows-1252 as FC, F6 and 80, so the first row raises no question. In Łódź
// only ó survives, as F3, and Ł and ź each become a question mark. The byte strings are split
// after F3 because the hex escape would otherwise take the following d as another digit. The
// smiley is two UTF-16 units in a QString but is replaced by a single question mark.
const Case kCases[] = {
    {"Müller & Söhne €", 0, nullptr, "M\xFCller &amp; S\xF6hne \x80"},
    {"Łódź", ZTBox::vbNo, "\"Ł\", \"ź\"", nullptr},
    {"Łódź", ZTBox::vbYes, "\"Ł\", \"ź\"",
     "?\xF3"
     "d?"},
    {"Łódź Łódź", ZTBox::vbYes, "\"Ł\", \"ź\"",
     "?\xF3"
     "d? ?\xF3"
     "d?"}, // each named once
    {"Smile 😀", ZTBox::vbYes, "\"😀\"", "Smile ?"},
    {"Wie? So!", 0, nullptr, "Wie? So!"}, // a typed "?" is no loss
};

TEST_F(ConsumerTest, CharactersTheCodePageLacksAreNamedBeforeSending) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.typed);
        service.on("Kunden", "doSave", ztreply::emptyData());
        // The service lives through the whole loop, so requests are counted from here for each
        // case.
        const size_t before = service.count();
        ZTBoxAnswers answers;
        if (c.answer)
            answers.push(c.answer);
        ZTConsumer consumer;
        consumer.initializeAction(session().serverHost, "Kunden", "doSave");
        consumer.addParameter("ort", QString::fromUtf8(c.typed));
        consumer.process();

        if (!c.answer) {
            EXPECT_TRUE(answers.asked().empty());
        } else {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Zeichen nicht speicherbar");
            // Only the end is compared, so the wording in front of the listed characters may
            // change.
            EXPECT_TRUE(answers.asked()[0].text.endsWith(QString::fromUtf8(c.named)))
                << answers.asked()[0].text.toStdString();
            // The mask keeps the low three bits, which hold the button set, and ignores other
            // flags such as the icon.
            EXPECT_EQ(answers.asked()[0].buttons & 0x7, ZTBox::vbYesNo);
        }
        if (!c.onWire) {
            EXPECT_EQ(service.count(), before) << "sent although the user said no";
            // A refusal counts as a failure the user already knows of: hasError is set for the
            // caller, and failureShown along with it.
            EXPECT_TRUE(consumer.hasError);
            EXPECT_TRUE(consumer.failureShown);
            continue;
        }
        ASSERT_EQ(service.count(), before + 1);
        EXPECT_FALSE(consumer.hasError);
        const std::vector<ClientPart> &parts = service.last().parts;
        const auto ort = std::find_if(parts.begin(), parts.end(),
                                      [](const ClientPart &p) { return p.name == u"ort"; });
        ASSERT_NE(ort, parts.end());
        // content holds the bytes as received, so the check sees the code page and the encoded
        // ampersand themselves.
        EXPECT_EQ(ort->content, QByteArray(c.onWire));
    }
}

TEST_F(ConsumerTest, AnAgreedRequestIsNotAskedAgainWhenRepeated) {
    service.on("Kunden", "doSave", ztreply::emptyData());
    ZTBoxAnswers answers;
    // Only one answer is queued. The second process() must get by without asking, and the question
    // about ř later falls back to the default answer.
    answers.push(ZTBox::vbYes);
    ZTConsumer consumer;
    consumer.initializeAction(session().serverHost, "Kunden", "doSave");
    consumer.addParameter("ort", QStringLiteral("Łódź"));
    consumer.process();
    consumer.process(); // the confirmation exchange sends the same body again
    EXPECT_EQ(service.count(), 2u);
    EXPECT_EQ(answers.asked().size(), 1u);
    // A new character asks again; the default answer sends nothing.
    consumer.addParameter("name", QStringLiteral("Dvořák"));
    consumer.process();
    EXPECT_EQ(answers.asked().size(), 2u);
    // Still 2: the extended request was held back as a whole, including the ort value agreed to
    // before.
    EXPECT_EQ(service.count(), 2u);
}

TEST_F(ConsumerTest, NumberedTransactionsAskBeforeSendingToo) {
    TransactionServer transactions{server};
    transactions.script("792", TransactionServer::envelope("OK"));
    {
        // The inner block ends this answer queue before the next one is created, so the two never
        // overlap.
        ZTBoxAnswers answers;
        answers.push(ZTBox::vbNo);
        transaction(QStringLiteral("792"), QStringLiteral("where ort = 'Łódź'"));
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.endsWith(u"\"Ł\", \"ź\""));
        EXPECT_TRUE(transactions.received().empty());
        EXPECT_TRUE(transactionError());
    }
    ZTBoxAnswers answers;
    answers.push(ZTBox::vbYes);
    transaction(QStringLiteral("792"), QStringLiteral("where ort = 'Łódź'"));
    // One entry in all, since the refused call left nothing behind. The quotes and ó of the
    // condition arrive intact and only Ł and ź are replaced.
    ASSERT_EQ(transactions.received().size(), 1u);
    EXPECT_EQ(transactions.received().at(0).value("arg1"), QByteArray("where ort = '?\xF3"
                                                                      "d?'"));
}

} // namespace
