/*
 * Drives the text block window against a recorded service and checks its rows, its requests and
 * the text it hands back. A test first sets the replies with serve, then calls open, which
 * installs a show hook and goes through the picker as a caller would. The test's function works on
 * the window inside that hook, and the picker's answer comes back from open. Requests and errors
 * pile up over a whole test, so a test that opens the window repeatedly and checks them compares
 * only what was added since its last mark.
 */
#include "core/windows.h"
#include "net/consumer/consumer_fixture.h"
#include "net/module4_pickers.h"
#include "shell/haupt.h"
#include "support/recorded.h"
#include "textblocks/registration.h"
#include "textblocks/textbausteine.h"
#include "textblocks/ucscrolladd.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

using ztreply::Row;
using Params = std::vector<std::pair<QString, QString>>;

// The base colours of rows without the highlight: green for a server block, white for an own one.
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

// Builds a successful reply with one row per text, each row holding just the given field. An empty
// list gives a reply without rows, which is not the same as an error reply.
std::string blocks(const char *field, const std::vector<QString> &texts) {
    std::vector<Row> rows;
    for (const QString &t : texts)
        rows.push_back({{QString::fromLatin1(field), t}});
    return ztreply::rows(rows);
}

// Gives each test a user, a main window and the registered text block windows on top of the
// recorded service. The helpers below set the replies, open the window and read back what was
// sent.
class TextbausteineTest : public ConsumerTest {
protected:
    void SetUp() override {
        ConsumerTest::SetUp();
        // The settings store must exist before the user id is written to it. This id is the one
        // the requests are expected to carry as id_user.
        session().settingsStore = std::make_shared<BigArray>();
        settingsStore().set(QStringLiteral("User:id"), Variant("31"));
        haupt = std::make_unique<Haupt>();
        textblocks::registerWindows();
    }
    void TearDown() override {
        // The hook refers to locals of an open call that has long returned, so it is dropped
        // before anything else is taken down. The main window and the registry then go before the
        // base fixture does.
        Textbausteine::setShowHook({});
        haupt.reset();
        windows::clearRegistry();
        ConsumerTest::TearDown();
    }
    // Server blocks and own blocks as the two lists answer them; nullopt
    // answers with an error.
    void serve(const std::optional<std::vector<QString>> &server,
               const std::optional<std::vector<QString>> &own) {
        // The two lists name their text differently: "content" for server blocks, "text" for own
        // ones. Each can fail by itself, so a test can see what the window still shows with the
        // other.
        service.on("TextbausteineController", "getList",
                   server ? blocks("content", *server) : ztreply::error(3, "Liste gesperrt"));
        service.on("MitarbeiterController", "getUserSetting",
                   own ? blocks("text", *own) : ztreply::error(3, "Einstellung gesperrt"));
        // Saving is answered with success and no data, whatever was sent.
        service.on("MitarbeiterController", "setUserSetting", ztreply::emptyData());
    }
    // Opens the window for the context and runs fn on it; the window's
    // answer (the main window's Tag) is returned.
    QString open(const QString &context, const std::function<void(Textbausteine &)> &fn) {
        // The hook holds fn by reference, which is valid only until open returns. Each call
        // replaces the hook of the call before.
        Textbausteine::setShowHook([&](Textbausteine &w) { fn(w); });
        return Module4::selectTextbaustein(Variant(context));
    }
    std::vector<ClientRequest> requestsOf(const char *action) const {
        // Looks through every request since the test began and keeps the order in which they were
        // sent.
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.action() == QLatin1String(action))
                out.push_back(r);
        return out;
    }
    // Leaves out the parts that name the call or identify client and user, so that a test compares
    // only the action's own parameters. Their order is kept and counts in the comparison.
    static Params sent(const ClientRequest &r) {
        Params out;
        for (const ClientPart &p : r.parts)
            if (p.name != "module" && p.name != "action" && p.name != "__ZT_VERSION" &&
                p.name != "mitarbeiterid" && p.name != "md5pass" && p.name != "_ZTlanguage_")
                out.emplace_back(p.name, p.text());
        return out;
    }
    static QPushButton *button(Textbausteine &w, const char *name) {
        // Finds the button by its object name and gives null if the window has none of that name.
        return w.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    std::unique_ptr<Haupt> haupt;
};

// The window shows the server blocks first and then at least 15 own rows, more if more are saved.
// So 3 server and 2 own blocks make 3 + 15 = 18 rows, while 20 own blocks without a server block
// make 20. A failed list counts as empty and reports one error, and the other list is still shown.
TEST_F(TextbausteineTest, RowsFollowTheServerBlocksAndTheOwnBlocks) {
    using List = std::optional<std::vector<QString>>;
    const std::vector<QString> twenty(20, QStringLiteral("eigener Baustein"));
    // listAsked tells whether the server list is requested at all, which an empty context
    // prevents. staticRows is the number of server rows, and so also the index of the first own
    // row.
    struct Case {
        const char *name;
        QString context;
        List server;
        List own;
        bool listAsked;
        int staticRows;
        QStringList ownTexts; // the own rows that hold a text
        int rows;
        int errors;
    } const cases[] = {
        {"empty context", "", List({"nie gezeigt"}), List({"Gruß"}), false, 0, {"Gruß"}, 15, 0},
        {"3 server + 2 own",
         "paymentCondition",
         List({"Zahlbar sofort", "Zahlbar in 14 Tagen", "Skonto 2 %"}),
         List({"Mein Text", "Noch einer"}),
         true,
         3,
         {"Mein Text", "Noch einer"},
         18,
         0},
        {"20 own", "", List(std::vector<QString>{}), List(twenty), false, 0,
         QStringList(20, "eigener Baustein"), 20, 0},
        {"block list fails",
         "paymentCondition",
         std::nullopt,
         List({"Mein Text"}),
         true,
         0,
         {"Mein Text"},
         15,
         1},
        {"user setting fails",
         "paymentCondition",
         List({"Zahlbar sofort"}),
         std::nullopt,
         true,
         1,
         {},
         16,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The marks from which this case's requests and errors are counted, as both lists still
        // hold those of the cases before.
        const size_t before = service.count();
        const size_t errorsBefore = shown.errors.size();
        serve(c.server, c.own);
        open(c.context, [&](Textbausteine &w) {
            // A failed ASSERT leaves only this lambda. The checks on the requests after open still
            // run.
            ASSERT_EQ(w.rowCount(), c.rows);
            for (int i = 0; i < w.rowCount(); ++i) {
                const bool server = i < c.staticRows;
                EXPECT_EQ(w.rowKind(i), server ? "static" : "custom") << i;
                if (i > 0) { // row 0 holds the focus and is highlighted
                    EXPECT_EQ(w.row(i)->palette().color(QPalette::Base), server ? kGreen : kWhite)
                        << i;
                }
                // The place among the own rows: with 3 server rows, row 4 is own row 1 and shows
                // "Noch einer". Rows past the saved texts must be there but empty.
                const int own = i - c.staticRows;
                if (!server) {
                    EXPECT_EQ(w.rowText(i), own < c.ownTexts.size() ? c.ownTexts[own] : "") << i;
                }
            }
            // A freshly opened window has its first row highlighted, whether that is a server row
            // or an own one.
            EXPECT_TRUE(w.isHighlighted(0));
        });
        const std::vector<ClientRequest> all = service.requests();
        // Cuts off the requests of earlier cases, leaving one or two: the block list if there is a
        // context, then the user setting.
        const std::vector<ClientRequest> asked(all.begin() + long(before), all.end());
        ASSERT_EQ(asked.size(), c.listAsked ? 2u : 1u);
        if (c.listAsked) {
            EXPECT_EQ(recorded::at(asked, 0).action(), "getList");
            EXPECT_EQ(sent(recorded::at(asked, 0)),
                      (Params{{"id_language", "0"}, {"context", c.context}}));
        }
        // The own blocks are requested last, and also when the block list before them failed.
        EXPECT_EQ(recorded::last(asked).action(), "getUserSetting");
        EXPECT_EQ(sent(recorded::last(asked)),
                  (Params{{"id_user", "31"}, {"key", "textbausteine"}}));
        EXPECT_EQ(shown.errors.size() - errorsBefore, size_t(c.errors));
    }
}

// With 3 server rows the 15 own rows have the indexes 3 to 17. The saved keys carry these window
// indexes and do not start again at 0.
TEST_F(TextbausteineTest, SaveSendsEveryOwnRowByItsIndexAndNoServerRow) {
    serve(std::vector<QString>{"A", "B", "C"}, std::vector<QString>{"Mein Text", "Noch einer"});
    open("paymentCondition", [&](Textbausteine &w) {
        // A change to a server row stays in the window, and the expected parameters below have no
        // trace of it.
        w.row(0)->setPlainText("geänderter Serverbaustein");
        // Row 5 had no saved text. Its plain "\n" must reach the service as "\r\n".
        w.row(5)->setPlainText("Neu\ngeschrieben");
        button(w, "Command2")->click();
        // Saving does not close the window, unlike taking over a text.
        EXPECT_TRUE(w.isVisible());
    });
    const auto saves = requestsOf("setUserSetting");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(recorded::at(saves, 0).module(), "MitarbeiterController");
    Params expected{{"id_user", "31"}, {"key", "textbausteine"}};
    // Empty own rows are sent as well, so there are 15 values although only three hold a text.
    for (int i = 3; i <= 17; ++i)
        expected.emplace_back(QStringLiteral("value[%1][text]").arg(i), i == 3   ? "Mein Text"
                                                                        : i == 4 ? "Noch einer"
                                                                        : i == 5
                                                                            ? "Neu\r\ngeschrieben"
                                                                            : "");
    EXPECT_EQ(sent(recorded::at(saves, 0)), expected);
}

// A line counts 250 twips, so two lines make 500 and three make 750. A server block of blanks only
// shrinks to 0, while an empty own row keeps 500 to be written in.
TEST_F(TextbausteineTest, RowHeightsCountLinesAndKeepRoomInEmptyOwnRows) {
    serve(std::vector<QString>{"Eine Zeile", "Erste\r\nZweite", "   "},
          std::vector<QString>{"  ", "Drei\r\nZeilen\r\nhier"});
    open("paymentCondition", [&](Textbausteine &w) {
        // Rows 0 to 2 are the server blocks, rows 3 and 4 the saved own ones. Row 5 is the first
        // own row without a saved text and gets the same 500 as the blank one in row 3.
        const int expected[] = {250, 500, 0, 500, 750, 500};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w.rowHeightTwips(i), expected[i]) << i;
        EXPECT_EQ(w.rowText(1), "Erste\r\nZweite");
        EXPECT_GT(w.row(3)->height(), 0); // an own block saved empty can be written again
        // Each row below the one before, the buttons below the last row.
        for (int i = 1; i < w.rowCount(); ++i)
            EXPECT_GT(w.row(i)->y(), w.row(i - 1)->y() + w.row(i - 1)->height() - 1) << i;
        QWidget *frame = w.findChild<QWidget *>("btn_frame");
        QWidget *last = w.row(w.rowCount() - 1);
        EXPECT_GT(frame->y(), last->y() + last->height());
        // Rows and buttons share one parent, which makes their positions comparable and lets the
        // buttons scroll along with the rows.
        EXPECT_EQ(frame->parentWidget(), last->parentWidget());
        EXPECT_EQ(frame->parentWidget()->objectName(), "_pbScrollContainerucScrollAdd1");
    });
}

// Trimming takes blanks only: a leading or trailing line break stays, and
// counts as a line.
TEST_F(TextbausteineTest, TrimmingKeepsLeadingAndTrailingLineBreaks) {
    // The third block loses the blanks at both ends but keeps both breaks, which makes three lines
    // and 750 twips. The own block comes down to a bare line break, two lines and 500.
    serve(std::vector<QString>{"\r\nZeile", "Zeile\r\n", "  \r\nZeile\r\n  "},
          std::vector<QString>{" \r\n "});
    open("paymentCondition", [&](Textbausteine &w) {
        const char *texts[] = {"\r\nZeile", "Zeile\r\n", "\r\nZeile\r\n", "\r\n"};
        const int heights[] = {500, 500, 750, 500};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.rowText(i), QString::fromLatin1(texts[i])) << i;
            EXPECT_EQ(w.rowHeightTwips(i), heights[i]) << i;
        }
    });
}

// Opens the window at three font sizes and checks that no button or wrapped text is cut off. Each
// button must also be reachable with the scroll bars, however far the contents outgrow the window.
TEST_F(TextbausteineTest, InALargerFontTheButtonsAndTextsStayWholeAndCanBeScrolledTo) {
    const QString longBlock = QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug, "
                                             "innerhalb von 8 Tagen mit 2 % Skonto");
    serve(std::vector<QString>{longBlock}, std::vector<QString>{"Mein Text"});
    // The font belongs to the whole application, so it is kept here and put back at the end. Each
    // scale starts from this font and not from the one enlarged before.
    const QFont designed = QApplication::font();
    for (const double scale : {1.0, 1.6, 2.2}) {
        SCOPED_TRACE(scale);
        QFont larger = designed;
        larger.setPointSizeF(designed.pointSizeF() * scale);
        QApplication::setFont(larger);
        open("paymentCondition", [&](Textbausteine &w) {
            auto *scroll = w.findChild<ucScrollAdd *>();
            QWidget *box = scroll->content();
            QWidget *frame = w.findChild<QWidget *>("btn_frame");
            // The scrolled area must have grown around the whole button frame, or part of it could
            // not be scrolled to.
            EXPECT_TRUE(box->rect().contains(frame->geometry()));
            // The wrapped block is as tall as its lines.
            const QRect text = w.row(0)->fontMetrics().boundingRect(
                w.row(0)->contentsRect().adjusted(4, 0, -4, 0), Qt::TextWordWrap, longBlock);
            EXPECT_GE(w.row(0)->contentsRect().height(), text.height());
            for (const char *name : {"Command1", "Command3", "Command2"}) {
                SCOPED_TRACE(name);
                QPushButton *b = button(w, name);
                // The size hint follows the current font, so a button of fixed size would fail
                // here at the larger scales.
                EXPECT_GE(b->width(), b->sizeHint().width());
                EXPECT_GE(b->height(), b->sizeHint().height());
                EXPECT_TRUE(frame->rect().contains(b->geometry()));
                // Scrolled to, the button shows whole beside the bars.
                const QRect inBox(b->mapTo(box, QPoint(0, 0)), b->size());
                // The buttons lie below the last row, hence the scroll to the very bottom.
                // Sideways the button's left edge is aimed at, and the bar limits the value to its
                // range.
                scroll->verticalBar()->setValue(scroll->verticalBar()->maximum());
                scroll->horizontalBar()->setValue(inBox.left());
                // The part of the window not covered by bars. Room for the vertical bar is always
                // taken off, for the horizontal one only while it is shown.
                const QRect view(0, 0, w.width() - scroll->ScrollBarSize(),
                                 w.height() - (scroll->horizontalBar()->isHidden()
                                                   ? 0
                                                   : scroll->ScrollBarSize()));
                EXPECT_TRUE(view.contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())))
                    << QRect(b->mapTo(&w, QPoint(0, 0)), b->size()).x();
            }
        });
    }
    QApplication::setFont(designed);
}

// Two server blocks and 19 own ones make 21 rows, so row 20 is the last and lies beyond the usual
// 15 own rows. The first three cases take over a text, the others leave without one and must
// answer with an empty string.
TEST_F(TextbausteineTest, TakeOverAnswersTheRowsCurrentText) {
    serve(std::vector<QString>{"Zahlbar sofort", "Skonto"}, std::vector<QString>(19, "Eigener"));
    struct Case {
        const char *name;
        std::function<void(Textbausteine &)> act;
        QString answer;
    } const cases[] = {
        {"double-click",
         [](Textbausteine &w) {
             // The double-click alone takes the row over and closes the window, with no button
             // pressed.
             QTest::mouseDClick(w.row(1)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
         },
         "Skonto"},
        {"Übernehmen on row 20 focused",
         [](Textbausteine &w) {
             w.row(20)->setPlainText("Zeile zwanzig");
             // A widget gets the keyboard focus only in the active window. Without this the
             // setFocus below would not move the highlight away from row 0.
             QApplication::setActiveWindow(&w);
             w.row(20)->setFocus();
             EXPECT_TRUE(w.isHighlighted(20));
             EXPECT_FALSE(w.isHighlighted(0));
             button(w, "Command3")->click();
         },
         "Zeile zwanzig"},
        {"edited server row",
         [](Textbausteine &w) {
             // The answer must be what the row holds now, not the block the server sent.
             w.row(0)->setPlainText("Zahlbar sofort ohne Abzug");
             QTest::mouseClick(w.row(0)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
             button(w, "Command3")->click();
         },
         "Zahlbar sofort ohne Abzug"},
        {"Abbrechen",
         [](Textbausteine &w) { QTest::mouseClick(button(w, "Command1"), Qt::LeftButton); }, ""},
        {"close box", [](Textbausteine &w) { w.close(); }, ""},
        {"Escape", [](Textbausteine &w) { QTest::keyClick(&w, Qt::Key_Escape); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true so that the test also fails if the hook never ran.
        bool stillOpen = true;
        const QString answer = open("paymentCondition", [&](Textbausteine &w) {
            c.act(w);
            stillOpen = w.isVisible();
        });
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(answer, c.answer);
    }
}

// The context is kept outside the window object and can still be read after the window has closed.
TEST_F(TextbausteineTest, ContextStaysForTheNextOpening) {
    serve(std::vector<QString>{"A"}, std::vector<QString>{});
    open("paymentCondition", [](Textbausteine &w) { w.close(); });
    EXPECT_EQ(Textbausteine::Context, "paymentCondition");
}

// Goes the whole way with the mouse: a single click only highlights the row, and the button then
// takes it over.
TEST_F(TextbausteineTest, UserPicksABlockThroughThePicker) {
    serve(std::vector<QString>{"Zahlbar innerhalb von 14 Tagen netto", "Zahlbar sofort"},
          std::vector<QString>{"Mein eigener Text"});
    const QString answer = open("paymentCondition", [](Textbausteine &w) {
        EXPECT_EQ(w.windowTitle(), "Textbausteine");
        QTest::mouseClick(w.row(1)->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_TRUE(w.isHighlighted(1));
        QTest::mouseClick(button(w, "Command3"), Qt::LeftButton);
    });
    EXPECT_EQ(answer, "Zahlbar sofort");
    // The picker's return value and the main window's tag must hold the same text.
    EXPECT_EQ(haupt->tag(), "Zahlbar sofort");
}

} // namespace
