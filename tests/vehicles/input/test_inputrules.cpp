// What the vehicle form lets users type: key filters, Enter as search, the
// power boxes filling each other, the net-price check and the tyre shading.

#include "inputfixture.h"

#include <QAction>
#include <QPalette>

namespace {

class InputRules : public VehicleInputTest {};

TEST_F(InputRules, LeavingAPowerBoxConvertsIntoTheOther) {
    struct Case {
        const char *box;
        const char *typed;
        const char *otherBefore;
        const char *otherAfter;
    };
    const Case cases[] = {
        {"kw", "100", "", "136"},
        {"ps", "136", "", "100"},
        {"ps", "100", "", "74"},
        // Every loss of focus converts again: PS 100 gave kW 74, and 74 kW is 101 PS.
        {"kw", "74", "100", "101"},
        // The quotients lie just below .5 in double precision.
        {"ps", "17", "", "12"},
        {"ps", "85", "", "62"},
        // Exactly 37.5: ties go to the even neighbour.
        {"ps", "51", "", "38"},
        // A loaded decimal comma counts as 76 kW.
        {"kw", "75,5", "", "103"},
        {"kw", "", "999", "999"},
        {"kw", "3000000000", "999", "999"},
        {"ps", "abc", "5", "5"},
    };
    for (const Case &c : cases) {
        const bool fromKw = QLatin1String(c.box) == u"kw";
        QLineEdit *other = box(fromKw ? "ps" : "kw");
        other->setText(QString::fromLatin1(c.otherBefore));
        box(c.box)->setText(QString::fromLatin1(c.typed));
        enterAndLeave(c.box);
        EXPECT_EQ(other->text(), QString::fromLatin1(c.otherAfter)) << c.box << " " << c.typed;
        EXPECT_EQ(text(c.box), QString::fromLatin1(c.typed)) << "the box keeps its text";
    }
}

TEST_F(InputRules, KeyFiltersLetThroughWhatTheirKindAllows) {
    struct Case {
        const char *box;
        const char *start;
        const char *typed;
        const char *result;
    };
    const Case cases[] = {
        // numeric: digits and backspace only, no sign, no decimal sign
        {"fznr", "", "12a-3", "123"},
        {"kw", "", "1,5", "15"},
        {"km", "", "-5", "5"},
        {"sollkonto", "123", "\b", "12"},
        // waehrung: thousands points before one decimal comma, never two marks in a row
        {"netto", "", "12,5.3", "12,53"},
        {"kalk_lfd_fzg", "", "1.234,5.0", "1.234,50"},
        {"vkhandel", "", "1..2,,3", "1.23"}, // "1.2," could not be read: the comma is refused
        {"vkhandel", "", "1.2.3", "1.23"},
        {"vkhandel", "", "12.5,", "12.5"},
        {"vkhandel", "", "1.234,5", "1.234,5"},
        {"ek", "12,5", ".", "12,5"},
        {"vkhandel", "", "1a2", "12"},
        {"kalk_restwert", "12,5", "\b\b.7", "12.7"},
        // reifenlayout: a digit replaces a lone "x" or "-"; "x" and "-" replace any text
        {"reifen_va1_l1", "12", "x", "x"},
        {"reifen_va1_l1", "x", "5", "5"},
        {"reifen_va1_l1", "-", "7", "7"},
        {"reifen_va1_l1", "80", "-", "-"},
        {"reifen_va1_r1", "", "x", "x"},
        {"reifen_ha3_r2", "", "-", "-"},
        {"reifen_va2_r1", "", "X", ""},
        {"reifen_va2_l1", "", "9a", "9"},
        {"reifen_va2_l2", "80", "\b", "8"},
        // skl: one digit 0 to 6 on an empty box, "c" or "d" only after "6"
        {"skl", "", "6d", "6d"},
        {"skl", "", "6c", "6c"},
        {"skl", "", "6D", "6"},
        {"skl", "", "0", "0"},
        {"skl", "", "5c", "5"},
        {"skl", "", "7", ""},
        {"skl", "", "45", "4"},
        {"skl", "6d", "\b", "6"},
        // Boxes without a filter take anything.
        {"kennzeichen", "", "HH-ZT 1", "HH-ZT 1"},
        {"reifen_reserve1", "", "X9", "X9"},
    };
    // The emission class is read-only until a record frees the fields.
    w->unlockVehicleFields();
    for (const Case &c : cases) {
        QLineEdit *b = box(c.box);
        b->setText(QString::fromLatin1(c.start));
        b->setFocus();
        QTest::keyClicks(b, QString::fromLatin1(c.typed));
        EXPECT_EQ(b->text(), QString::fromLatin1(c.result)) << c.box << " " << c.typed;
    }
}

TEST_F(InputRules, EnterSearchesOnlyWhileSearchIsEnabled) {
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({}));
    QAction *search = w->toolbarKey(QStringLiteral("Suchen"));
    for (const char *name : {"fznr", "fznr2", "fzaufbau", "kennzeichen", "idnr", "briefnr",
                             "vorgangsnr", "kostenstelle"}) {
        for (bool enabled : {true, false}) {
            search->setEnabled(enabled);
            const size_t before = requestsOf("getFahrzeugListe");
            box(name)->setText(QStringLiteral("1"));
            box(name)->setFocus();
            QTest::keyClick(box(name), Qt::Key_Return);
            EXPECT_EQ(requestsOf("getFahrzeugListe"), before + (enabled ? 1 : 0))
                << name << (enabled ? " enabled" : " disabled");
            EXPECT_EQ(text(name), "1") << "Enter is not typed into " << name;
        }
    }
    // Enter elsewhere never searches.
    search->setEnabled(true);
    const size_t before = requestsOf("getFahrzeugListe");
    box("farbe")->setFocus();
    QTest::keyClick(box("farbe"), Qt::Key_Return);
    EXPECT_EQ(requestsOf("getFahrzeugListe"), before);
}

TEST_F(InputRules, NetPriceTakesAPointAsCommaAndRefusesWhatIsNoAmount) {
    QLineEdit *netto = box("netto");
    QLineEdit *elsewhere = box("farbe");
    const auto leaveByClick = [&] {
        netto->setFocus();
        QCoreApplication::processEvents();
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QCoreApplication::processEvents();
    };

    netto->setText(QStringLiteral("12.5"));
    leaveByClick();
    EXPECT_EQ(netto->text(), "12,5");
    EXPECT_TRUE(answers.texts().empty());
    EXPECT_TRUE(elsewhere->hasFocus());

    netto->setText(QString());
    leaveByClick();
    EXPECT_TRUE(answers.texts().empty());
    EXPECT_TRUE(elsewhere->hasFocus());

    netto->setText(QStringLiteral(","));
    answers.push(ZTBox::vbOK);
    leaveByClick();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bitte geben Sie einen Betrag im Format XXX,XX  ein!");
    EXPECT_EQ(answers.asked()[0].title, "Format Fehler");
    EXPECT_TRUE(netto->hasFocus());
    EXPECT_EQ(netto->text(), ",");
}

// The net price read as an amount: what a user types (through the box's key
// filter) or another control sets keeps its value when the box is left; a
// date or a text that could mean two amounts is refused, never saved changed.
TEST_F(InputRules, NetPriceKeepsTheValueOfWhatWasTypedOrRefusesIt) {
    QLineEdit *netto = box("netto");
    QLineEdit *elsewhere = box("farbe");
    struct Case {
        const char *input;
        bool typed; // through the keys, else set as another control sets it
        const char *shown;
        const char *message; // empty: left without one
    };
    const Case cases[] = {
        {"48500,00", true, "48500,00", ""},
        {"1234567,89", true, "1234567,89", ""},
        {"48500.00", false, "48500,00", ""},
        {"1.234,50", true, "1234,50", ""},
        {"1.234,50", false, "1234,50", ""},
        {"1.234.567,89", false, "1234567,89", ""},
        // The second point could group no thousands: refused at once, with the hint.
        {"31.02.2026", true, "31.022026", "Bitte geben Sie einen Betrag im Format XXX,XX  ein!"},
        {"12,345", true, "12,345", "Bitte geben Sie einen Betrag im Format XXX,XX  ein!"},
        {"1.234", true, "1.234", "„1.234“: 1.234,00 oder 1,234"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        answers.clear();
        netto->clear();
        netto->setFocus();
        QCoreApplication::processEvents();
        if (c.typed)
            QTest::keyClicks(netto, QString::fromUtf8(c.input));
        else
            netto->setText(QString::fromUtf8(c.input));
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(netto->text(), QString::fromUtf8(c.shown));
        if (*c.message == 0) {
            EXPECT_TRUE(answers.texts().empty());
            EXPECT_TRUE(elsewhere->hasFocus());
        } else {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_TRUE(answers.asked()[0].text.contains(QString::fromUtf8(c.message)))
                << answers.asked()[0].text.toStdString();
            EXPECT_TRUE(netto->hasFocus());
        }
    }
}

TEST_F(InputRules, TyrePositionsWithoutTyreAreShadedOnEveryChange) {
    const QColor darkGrey(64, 64, 64);
    struct Case {
        const char *text;
        bool noTyre;
    };
    const Case cases[] = {{" - ", true}, {"-", true}, {"x", false}, {"12", false}, {"", false}};
    for (const Case &c : cases) {
        box("reifen_ha2_r1")->setText(QString::fromLatin1(c.text));
        // The grid is shaded as a whole: a changed box leaves the others right.
        for (const char *name : {"reifen_ha2_r1", "reifen_reserve1"}) {
            const bool expected = c.noTyre && QLatin1String(name) == u"reifen_ha2_r1";
            QLineEdit *b = box(name);
            EXPECT_EQ(b->palette().color(QPalette::Base) == darkGrey, !expected)
                << name << " '" << c.text << "'";
            EXPECT_EQ(b->hasFrame(), expected) << name << " '" << c.text << "'";
            EXPECT_EQ(b->palette().color(QPalette::Text), QColor(Qt::white));
        }
    }
    box("reifen_reserve1")->setText(QStringLiteral("-"));
    EXPECT_TRUE(box("reifen_reserve1")->hasFrame());
}

TEST_F(InputRules, QTestTypingIntoKwAndTabbingOutFillsPs) {
    QLineEdit *kw = box("kw");
    kw->setFocus();
    QTest::keyClicks(kw, QStringLiteral("250"));
    QTest::keyClick(kw, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(kw->hasFocus());
    EXPECT_EQ(text("ps"), "340");
}

} // namespace
