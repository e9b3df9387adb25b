// The window check itself: each planted fault is found and named, a window
// without faults gives nothing, and the list of known findings only shrinks.

#include "knownfindings.h"
#include "support/windowcheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// A main window of 1000 x 700 at the screen's top left with an MDI area.
class Checker : public ::testing::Test {
protected:
    // The area is measured last, once the window has been shown and its events handled, so that
    // the frame has its real place and size.
    void SetUp() override {
        main = std::make_unique<QMainWindow>();
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        main->move(0, 0);
        main->resize(1000, 700);
        main->show();
        QApplication::processEvents();
        check.area = main->frameGeometry();
    }
    // The findings of a child window built by fill, shown in the area at pos.
    std::vector<WindowFinding> childFindings(const std::function<void(QWidget *)> &fill,
                                             QPoint pos = QPoint(20, 20)) {
        auto *content = new QWidget;
        // has() accepts findings of this window name only, so the name must stay the same in both
        // places.
        content->setObjectName(QStringLiteral("planted"));
        fill(content);
        QMdiSubWindow *sub = area->addSubWindow(content);
        // At {20, 20} the window ends at 420 x 320, well inside the main window. At {700, 500} it
        // would reach 1100 x 800 and pass the 1000 x 700 edge, which is how the placement fault is
        // planted.
        sub->resize(400, 300);
        sub->move(pos);
        sub->show();
        QApplication::processEvents();
        // The window is checked at its given size and then by checkGrown(). Both results go into
        // one list, so a test does not tell which check found a fault.
        std::vector<WindowFinding> found = check.run(sub, content);
        for (const WindowFinding &f : check.checkGrown(sub, content))
            found.push_back(f);
        // addSubWindow() made content a child of sub, so this deletes both and leaves the area
        // empty for the next case.
        delete sub;
        return found;
    }
    static bool has(const std::vector<WindowFinding> &found, const QString &control,
                    const QString &kind) {
        for (const WindowFinding &f : found)
            if (f.window == u"planted" && f.control == control && f.kind == kind)
                return true;
        return false;
    }
    // One line for each finding, for the failure message of an expectation.
    static std::string all(const std::vector<WindowFinding> &found) {
        std::string text;
        for (const WindowFinding &f : found)
            text += (f.window + u' ' + f.control + u' ' + f.kind + u' ' + f.detail + u'\n')
                        .toStdString();
        return text;
    }

    std::unique_ptr<QMainWindow> main;
    // Owned by main and gone with it.
    QMdiArea *area = nullptr;
    WindowCheck check;
};

// Each case plants one fault and asks only for its control and kind. Further findings in the same
// window do not fail the test.
TEST_F(Checker, FindsEachPlantedFaultByControlAndKind) {
    struct Case {
        const char *fault;
        std::function<void(QWidget *)> fill;
        QPoint pos;
        const char *control;
        const char *kind;
    } cases[] = {
        {"clipped label",
         [](QWidget *w) {
             auto *layout = new QVBoxLayout(w);
             auto *label = new QLabel(QStringLiteral("Leasinggesellschaft"));
             label->setObjectName(QStringLiteral("Label1"));
             label->setFixedWidth(40);
             layout->addWidget(label);
         },
         {20, 20},
         "Label1",
         "cut"},
        {"value wider than its box",
         [](QWidget *w) {
             // Placed without a layout, so the box keeps its 60 px whatever its 31 characters
             // would need.
             auto *edit = new QLineEdit(QStringLiteral("Demo Nutzfahrzeuge GmbH Hamburg"), w);
             edit->setObjectName(QStringLiteral("firma"));
             edit->setGeometry(10, 10, 60, 24);
         },
         {20, 20},
         "firma",
         "cut"},
        {"empty box without room to type",
         [](QWidget *w) {
             // There is no text here that could be cut. The box itself is held to 14 px, and the
             // stretch takes up the room left in the row.
             auto *layout = new QHBoxLayout(w);
             layout->addWidget(new QLabel(QStringLiteral("Fahrgestellnummer")));
             auto *edit = new QLineEdit;
             edit->setObjectName(QStringLiteral("vin"));
             edit->setMaximumWidth(14);
             layout->addWidget(edit);
             layout->addStretch(1);
         },
         {20, 20},
         "vin",
         "cut"},
        {"narrow column header",
         [](QWidget *w) {
             // The list has no rows, so the heading in the 30 px column is the only text that can
             // be cut. Columns count from 0 in the reported name.
             auto *layout = new QVBoxLayout(w);
             auto *list = new QTreeWidget;
             list->setObjectName(QStringLiteral("ListView1"));
             list->setHeaderLabels({QStringLiteral("Kennzeichen"), QStringLiteral("Baujahr")});
             list->setColumnWidth(0, 30);
             layout->addWidget(list);
         },
         {20, 20},
         "ListView1 header 0",
         "cut"},
        {"cell cut in a number column",
         [](QWidget *w) {
             // The counterpart of the case before: the heading "Nr" is short and the cell is long,
             // so the finding has to name the column and not the header.
             auto *layout = new QVBoxLayout(w);
             auto *list = new QTreeWidget;
             list->setObjectName(QStringLiteral("ListView1"));
             list->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Firma")});
             new QTreeWidgetItem(list, {QStringLiteral("PR-2026-0017"), QStringLiteral("x")});
             list->setColumnWidth(0, 40);
             layout->addWidget(list);
         },
         {20, 20},
         "ListView1 column 0",
         "cut"},
        {"dialog off the visible area",
         [](QWidget *w) { new QVBoxLayout(w); },
         {700, 500},
         "frame",
         "placement"},
        {"toolbar without any button",
         [](QWidget *w) {
             auto *layout = new QVBoxLayout(w);
             auto *bar = new QToolBar;
             bar->setObjectName(QStringLiteral("Toolbar1"));
             layout->addWidget(bar);
         },
         {20, 20},
         "Toolbar1",
         "band"},
        {"toolbar button without text or picture",
         [](QWidget *w) {
             auto *layout = new QVBoxLayout(w);
             auto *bar = new QToolBar;
             // The expected control is the action's name, not the toolbar's, so the finding must
             // lead to the single button.
             bar->addAction(QString())->setObjectName(QStringLiteral("neu"));
             layout->addWidget(bar);
         },
         {20, 20},
         "neu",
         "band"},
        {"button band without any button",
         [](QWidget *w) {
             auto *layout = new QVBoxLayout(w);
             auto *band = new QDialogButtonBox;
             band->setObjectName(QStringLiteral("buttonBox"));
             layout->addWidget(band);
         },
         {20, 20},
         "buttonBox",
         "band"},
        {"calendar in another language",
         [](QWidget *w) {
             auto *layout = new QVBoxLayout(w);
             auto *calendar = new QCalendarWidget;
             calendar->setObjectName(QStringLiteral("Kalender1"));
             calendar->setLocale(QLocale(QLocale::English));
             layout->addWidget(calendar);
         },
         {20, 20},
         "Kalender1",
         "language"},
        {"controls left in a corner when maximised",
         [](QWidget *w) {
             // Without a layout the button keeps its corner and its 80 x 28 px however large the
             // window becomes. The fault is expected on the frame, not on the button.
             auto *button = new QPushButton(QStringLiteral("OK"), w);
             button->setGeometry(5, 5, 80, 28);
         },
         {20, 20},
         "frame",
         "placement"},
        {"title the frame cuts",
         [](QWidget *w) {
             // A title of more than 80 characters in a window 400 px wide. It is reported under
             // "window title", as it belongs to no control.
             new QVBoxLayout(w);
             w->setWindowTitle(QStringLiteral("Übersicht der offenen Mietanfragen aller Standorte "
                                              "und Mitarbeiter mit Angebotsstatus"));
         },
         {20, 20},
         "window title",
         "cut"},
    };
    for (const Case &c : cases) {
        // Names the case in a failure. As the check below is an EXPECT, the remaining cases still
        // run.
        SCOPED_TRACE(c.fault);
        const std::vector<WindowFinding> found = childFindings(
            [&c](QWidget *w) {
                c.fill(w);
                // The title case sets its own long title in fill, which must survive; the other
                // cases get a short one.
                if (w->windowTitle().isEmpty())
                    w->setWindowTitle(QStringLiteral("Fenster"));
            },
            c.pos);
        EXPECT_TRUE(has(found, QString::fromUtf8(c.control), QString::fromUtf8(c.kind)))
            << all(found);
    }
}

// The counterpart of the planted faults, built from the same kinds of controls. Here the whole
// list has to be empty, so a false alarm of any kind fails the test.
TEST_F(Checker, AWindowLaidOutWellGivesNothing) {
    const std::vector<WindowFinding> found = childFindings([](QWidget *w) {
        auto *layout = new QVBoxLayout(w);
        auto *bar = new QToolBar;
        bar->addAction(QStringLiteral("Neu"));
        layout->addWidget(bar);
        layout->addWidget(new QLabel(QStringLiteral("Leasinggesellschaft")));
        layout->addWidget(new QLineEdit(QStringLiteral("Hamburg")));
        auto *list = new QTreeWidget;
        list->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Kennzeichen")});
        new QTreeWidgetItem(list, {QStringLiteral("4711"), QStringLiteral("HH-ZT 101")});
        // Fits the columns to their contents; a default width might cut "Kennzeichen" and raise a
        // finding that is not meant here.
        for (int column = 0; column < 2; ++column)
            list->resizeColumnToContents(column);
        // The stretch factor hands the list the spare height when the window is enlarged.
        layout->addWidget(list, 1);
        auto *calendar = new QCalendarWidget;
        // Set explicitly, so the result does not depend on the language of the machine running the
        // test.
        calendar->setLocale(QLocale(QLocale::German));
        layout->addWidget(calendar);
    });
    EXPECT_TRUE(found.empty()) << all(found);
}

TEST_F(Checker, TopLevelDialogOffTheMainWindowAndOneThatIgnoresEscape) {
    // QDialog answers Escape by calling reject(), so an empty override keeps the dialog open.
    class Stubborn : public QDialog {
    public:
        void reject() override {}
    };
    Stubborn dialog;
    dialog.setObjectName(QStringLiteral("planted"));
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    new QVBoxLayout(&dialog);
    dialog.resize(300, 200);
    // 900 + 300 and 600 + 200 put the far corner at about 1200 x 800, past the main window's 1000
    // x 700.
    dialog.move(900, 600);
    dialog.show();
    QApplication::processEvents();
    // A top-level dialog has no MDI frame around it, so it is passed as both frame and content.
    EXPECT_TRUE(
        has(check.run(&dialog, &dialog), QStringLiteral("frame"), QStringLiteral("placement")));
    EXPECT_FALSE(closesOnEscape(&dialog));

    // An ordinary dialog shows that closesOnEscape() can also say yes; otherwise a function that
    // returned false for everything would pass.
    QDialog plain;
    plain.show();
    QApplication::processEvents();
    EXPECT_TRUE(closesOnEscape(&plain));
}

TEST(KnownFindings, AFindingOffTheListAndAnEntryNoLongerFoundBothCount) {
    // The first finding is on the list below and the second is not. Sizes and case names differ as
    // well but take no part in the match.
    const std::vector<SeenFinding> found = {
        {{QStringLiteral("Leasing"), QStringLiteral("frame"), QStringLiteral("placement"), {}},
         QStringLiteral("1280x800"),
         QStringLiteral("Leasing")},
        {{QStringLiteral("Reservierung"), QStringLiteral("ort"), QStringLiteral("cut"), {}},
         QStringLiteral("1600x1000"),
         QStringLiteral("Reservierung show_res 17")},
    };
    // The second entry shares its window with a finding but differs in control and kind. It must
    // still count as gone, which a match by window alone would miss.
    const std::vector<KnownFinding> known = {{"Leasing", "frame", "placement"},
                                             {"Leasing", "Escape", "escape"}};
    const Comparison c = compareWithKnown(found, known);
    // ASSERT and not EXPECT, because the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(c.unexpected.size(), 1u);
    EXPECT_EQ(c.unexpected[0].finding.control, QStringLiteral("ort"));
    ASSERT_EQ(c.gone.size(), 1u);
    EXPECT_STREQ(c.gone[0].kind, "escape");
}

} // namespace
