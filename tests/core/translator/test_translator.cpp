/*
 * Pins ZTTranslator: looking texts up in a dictionary, reporting those it lacks, and translating
 * the captions of a whole form. translate() only queues a missing term and returns at once; the
 * report goes out when idle() runs the event loop, so checks on reports follow that call. The
 * fixture puts in a reporter that records the terms and answers from a table, and an answer then
 * serves later lookups. The reporter, the memory of reported terms and the session's host are
 * shared by all translators, so each fixture test sets them up and resets them.
 */
#include "core/session.h"
#include "core/zttranslator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One term as it reached the reporter. No context is kept apart from an empty one.
struct Report {
    QString term;
    std::optional<QString> context;
};

// Records every report and answers from a table (no entry: no answer).
class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a host no report is sent. Any text that is not empty will do, as the reporter
        // below never connects.
        session().serverHost = "127.0.0.1:1";
        // A term counts as reported for the rest of the run, so those of an earlier test would
        // otherwise stay silent here.
        ZTTranslator::forgetReportedTerms();
        previous_ = ZTTranslator::setMissingTermReporter(
            [this](const std::vector<ZTTranslator::MissingTerm> &terms) {
                ++requests;
                // The result holds one entry per term, in the same order; an entry without a value
                // means no answer.
                std::vector<std::optional<Variant>> out;
                for (const auto &term : terms) {
                    reports.push_back({term.term, term.context});
                    auto it = answers.find(term.term);
                    out.push_back(it == answers.end() ? std::optional<Variant>()
                                                      : std::optional<Variant>(*it));
                }
                return out;
            });
    }
    void TearDown() override {
        // The order matters: first send what is still queued while the recording reporter is in
        // place, then put the old reporter back, as this one refers to the fixture that is about
        // to go. Forgetting comes last, since sending marks terms as reported.
        ZTTranslator::reportMissingTerms();
        ZTTranslator::setMissingTermReporter(previous_);
        ZTTranslator::forgetReportedTerms();
        session().serverHost.clear();
    }
    // With this dictionary a term other than these two is missing.
    void load() { t.setTranslations({{"Hinweis", "Note"}, {"Speichern", ""}}); }
    // What the event loop does once the caller is done.
    static void idle() { QCoreApplication::processEvents(); }

    ZTTranslator t;
    std::vector<Report> reports;
    // Counts calls of the reporter, not terms; one call can carry several.
    int requests = 0;
    // Looked up by the term exactly as it was sent, blanks included.
    QMap<QString, QString> answers;
    ZTTranslator::MissingTermReporter previous_;
};

TEST_F(TranslatorTest, BeforeAnyDictionaryTextsPassUnchangedAndNothingIsSent) {
    EXPECT_FALSE(t.loaded());
    EXPECT_EQ(t.translate(Variant("Hinweis")).toString(), "Hinweis");
    // The flag asks for a result fit for use as a name, but before a dictionary is loaded even
    // that leaves the umlaut and the hyphen in place.
    EXPECT_EQ(t.translate(Variant("Übergabe-Standort"), true).toString(), "Übergabe-Standort");
    // A number comes back as a number, not as text.
    EXPECT_EQ(t.translate(Variant(12)), Variant(12));
    idle();
    EXPECT_TRUE(reports.empty());
}

TEST_F(TranslatorTest, KeyIsTrimmedOfBlanks) {
    load();
    EXPECT_EQ(t.translate(Variant("  Hinweis ")).toString(), "Note");
    EXPECT_EQ(t.translate(Variant("hinweis")).toString(), "Note"); // keys ignore letter case
    // An empty translation maps the text to itself.
    EXPECT_EQ(t.translate(Variant("Speichern")).toString(), "Speichern");
    idle();
    EXPECT_TRUE(reports.empty());
}

TEST_F(TranslatorTest, EmptyTextIsEmptyAndNotReported) {
    load();
    // Both the empty text and the empty Variant give an empty text.
    EXPECT_EQ(t.translate(Variant("")), Variant(QString()));
    EXPECT_EQ(t.translate(Variant()), Variant(QString()));
    idle();
    EXPECT_TRUE(reports.empty());
}

TEST_F(TranslatorTest, MissingTermsAreReportedTogetherOnceTheCallerIsDone) {
    load();
    answers["  Kunde "] = "Customer";
    // Nobody waits for the report: the text shows as it is for now.
    EXPECT_EQ(t.translate(Variant("  Kunde ")).toString(), "  Kunde ");
    EXPECT_EQ(t.translate(Variant("Vertrag"), false, QString("ctx")).toString(), "Vertrag");
    // Trimmed, this is the key that "  Kunde " has already queued, so the report holds two terms
    // and not three.
    EXPECT_EQ(t.translate(Variant("Kunde")).toString(), "Kunde"); // the same key
    EXPECT_EQ(requests, 0);
    idle();
    EXPECT_EQ(requests, 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].term, "  Kunde "); // sent untrimmed
    EXPECT_FALSE(reports[0].context.has_value());
    EXPECT_EQ(reports[1].term, "Vertrag");
    EXPECT_EQ(reports[1].context, QString("ctx"));

    // The answer is kept; an unanswered term is not reported again this run.
    EXPECT_EQ(t.translate(Variant("Kunde")).toString(), "Customer");
    EXPECT_EQ(t.translate(Variant("Vertrag")).toString(), "Vertrag");
    idle();
    EXPECT_EQ(requests, 1);

    // Nor by the next login's translator of the same server and language.
    ZTTranslator next;
    next.setTranslations({{"Hinweis", "Note"}});
    next.translate(Variant("Vertrag"));
    idle();
    EXPECT_EQ(requests, 1);
    // Another language lacks its own terms.
    next.setLanguage(3);
    next.translate(Variant("Vertrag"));
    idle();
    EXPECT_EQ(requests, 2);
}

TEST_F(TranslatorTest, TermsOfATranslatorThatWentAreStillReported) {
    answers["Kunde"] = "Customer";
    {
        ZTTranslator gone;
        gone.setTranslations({{"Hinweis", "Note"}});
        // The translator is destroyed before the event loop runs, so the queue has to outlive it.
        gone.translate(Variant("Kunde"));
    }
    load();
    t.translate(Variant("Ort"));
    idle();
    // The terms of both translators travel in one request.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(reports.size(), 2u);
    // The answer for the one that went goes nowhere.
    EXPECT_EQ(t.translate(Variant("Kunde")).toString(), "Kunde");
}

TEST_F(TranslatorTest, EmptyServerHostSendsNoReport) {
    load();
    session().serverHost.clear();
    // An answer stands ready, so the empty list shows that nothing was asked.
    answers["Kunde"] = "Customer";
    EXPECT_EQ(t.translate(Variant("Kunde")).toString(), "Kunde");
    idle();
    EXPECT_TRUE(reports.empty());
}

TEST_F(TranslatorTest, SanitizedResults) {
    load();
    // The text is translated first and then reduced: "é" becomes "e", the umlauts here and the
    // hyphen vanish, and "ß", blanks and the other marks each become "_". In "Größe" the "ö" goes
    // and the "ß" turns into "_", which gives "Gr_e".
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"Übergabe-Standort", "bergabeStandort"},
        {"Hinweis", "Note"},
        {"Rechnung Nr. 12/2024", "Rechnung_Nr__12_2024"},
        {"Café à la crème", "Cafe_a_la_creme"},
        {"Straße (ß)!", "Stra_e_____"},
        {"a{b}c[d]e\\f~g", "a_b_c_d_e_f_g"},
        {"Größe", "Gr_e"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(t.translate(Variant(c.in), true).toString(), c.out) << c.in;
}

TEST_F(TranslatorTest, SetTranslationsReplacesCacheAndReportsMissingRows) {
    answers["Kunde"] = "Customer";
    load();
    t.translate(Variant("Kunde"));
    // An empty list makes the call return false, yet it still replaces the dictionary and the
    // translator counts as loaded.
    EXPECT_FALSE(t.setTranslations({}));
    EXPECT_TRUE(t.loaded());
    EXPECT_EQ(t.termDictionary().count(), 0);
    // The later of two rows that differ in case wins.
    EXPECT_TRUE(t.setTranslations({{"Datum", "Date"}, {"DATUM", "DATE"}}));
    EXPECT_EQ(t.translate(Variant("Datum")).toString(), "DATE");
}

// Without a translator in the session the language is 0. This test runs without the fixture, so it
// clears the shared session itself before and after.
TEST(TranslatorLanguage, SessionLanguageFollowsTheTranslator) {
    session().translator.reset();
    EXPECT_EQ(ZTTranslator::sessionLanguage(), 0);
    session().translator = std::make_shared<ZTTranslator>();
    session().translator->setLanguage(3);
    EXPECT_EQ(ZTTranslator::sessionLanguage(), 3);
    session().translator.reset();
}

// The class name is the last part of the context sent with a form's missing terms. Q_OBJECT is
// needed for that: without it the meta object would report QWidget.
class Mietverwaltung : public QWidget {
    Q_OBJECT
};

TEST_F(TranslatorTest, FormTextsAreTranslatedWithTheFormContext) {
    // None of the translations is itself a key, so a text that was translated twice would turn up
    // as a missing term.
    t.setTranslations({{"Verträge", "Contracts"},
                       {"Kunde", "Customer"},
                       {"Kundennummer", "Customer number"},
                       {"Allgemein", "General"},
                       {"Status", "State"},
                       {"Offen", "Open"},
                       {"Geschlossen", "Closed"},
                       {"Datei", "File"},
                       {"Neu", "New"},
                       {"Druck", "Print"},
                       {"Drucken", "Print it"},
                       {"Adresse", "Address"}});
    Mietverwaltung form;
    form.setWindowTitle("Verträge");
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel("Kunde");
    auto *tipLabel = new QLabel("Kunde");
    tipLabel->setToolTip("Kundennummer");
    auto *edit = new QLineEdit;
    edit->setObjectName("kunde");
    // The content is a known term on purpose: had the text box been translated, it would now read
    // "Customer".
    edit->setText("Kunde");
    auto *spin = new QSpinBox;
    auto *combo = new QComboBox;
    combo->addItems({"Offen", "Geschlossen", "Status"});
    // A combo box without items must pass through unharmed.
    auto *emptyCombo = new QComboBox;
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, "Allgemein");
    tabs->addTab(new QWidget, "Status");
    tabs->setTabToolTip(1, "Status");
    auto *tree = new QTreeWidget;
    tree->setHeaderLabels({"Kunde", "Status"});
    auto *group = new QGroupBox("Adresse");
    auto *menuBar = new QMenuBar;
    QMenu *fileMenu = menuBar->addMenu("Datei");
    QAction *newAction = fileMenu->addAction("Neu");
    auto *toolBar = new QToolBar;
    // A second pass over the shared action would look up "New", which the dictionary lacks.
    toolBar->addAction(newAction); // shown in menu and bar, translated once
    // This menu hangs in no menu bar; its parent, the form, is the only way to reach it.
    auto *contextMenu = new QMenu("Datei", &form);
    QAction *contextNew = contextMenu->addAction("Neu");
    QAction *printAction = toolBar->addAction("Druck");
    // An action without a tooltip of its own answers with its text, so a different one is set to
    // show that both are translated.
    printAction->setToolTip("Drucken");
    // addWidget() makes the form the parent of each widget, which puts it among the form's
    // children and hands over ownership.
    for (QWidget *w : std::initializer_list<QWidget *>{menuBar, toolBar, label, tipLabel, edit,
                                                       spin, combo, emptyCombo, tabs, tree, group})
        layout->addWidget(w);

    t.translateForm(&form);

    EXPECT_EQ(form.windowTitle(), "Contracts");
    EXPECT_EQ(label->text(), "Customer");
    EXPECT_EQ(label->toolTip(), "Customer"); // an empty tooltip takes the caption
    EXPECT_EQ(tipLabel->toolTip(), "Customer number");
    EXPECT_EQ(edit->text(), "Kunde"); // a text box has no caption
    EXPECT_TRUE(edit->toolTip().isEmpty());
    EXPECT_EQ(combo->itemText(0), "Open");
    EXPECT_EQ(combo->itemText(1), "Closed");
    EXPECT_EQ(combo->itemText(2), "State");
    EXPECT_EQ(emptyCombo->count(), 0);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabToolTip(0), ""); // an empty tab tooltip stays empty
    EXPECT_EQ(tabs->tabToolTip(1), "State");
    EXPECT_EQ(tree->headerItem()->text(0), "Customer");
    EXPECT_EQ(tree->headerItem()->text(1), "State");
    EXPECT_EQ(group->title(), "Address");
    EXPECT_EQ(fileMenu->title(), "File");
    EXPECT_EQ(newAction->text(), "New");
    EXPECT_EQ(contextMenu->title(), "File");
    EXPECT_EQ(contextNew->text(), "New");
    EXPECT_EQ(printAction->text(), "Print");
    EXPECT_EQ(printAction->toolTip(), "Print it");

    // Every term was in the dictionary: nothing was reported, so no inner
    // widget (spin box editor, tab bar, tool buttons) was taken for a control.
    idle();
    for (const Report &r : reports)
        ADD_FAILURE() << r.term.toStdString();
}

TEST_F(TranslatorTest, MissingFormTermsCarryTheFormContext) {
    load();
    Mietverwaltung form;
    form.setWindowTitle("Vertragsliste");
    // The form as parent makes the label one of its children; no layout is needed.
    auto *label = new QLabel("Kennzeichen", &form);
    (void)label;
    t.translateForm(&form);
    idle();
    ASSERT_EQ(reports.size(), 2u);
    // The window title is handled before the child widgets, so its term comes first.
    EXPECT_EQ(reports[0].term, "Vertragsliste");
    EXPECT_EQ(reports[1].term, "Kennzeichen");
    EXPECT_EQ(reports[0].context, QString("ZTClient:Form:Mietverwaltung"));
    EXPECT_EQ(reports[1].context, QString("ZTClient:Form:Mietverwaltung"));
}

TEST_F(TranslatorTest, BackgroundSteps) {
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // The colour that takes the place of a button-face background.
    const QColor grey(240, 240, 240);
    for (bool keep : {false, true}) {
        QWidget form;
        auto *label = new QLabel("x", &form);
        label->setAutoFillBackground(true);
        auto *frame = new QGroupBox(&form);
        QPalette p = frame->palette();
        // The role is asked of the widget itself, here and in the checks below, so that setting
        // and checking use the same palette entry.
        p.setColor(frame->backgroundRole(), buttonFace);
        frame->setPalette(p);
        auto *list = new QTreeWidget(&form);
        p = list->palette();
        p.setColor(list->backgroundRole(), buttonFace);
        list->setPalette(p);
        // A colour other than the button face, which must survive.
        auto *red = new QLabel(&form);
        p = red->palette();
        p.setColor(red->backgroundRole(), Qt::red);
        red->setPalette(p);

        // The flag decides only about the label's filled background, which is switched off unless
        // keep is true. The group box turns grey in both rounds, while the tree keeps the button
        // face although it was set in the same way.
        t.translateForm(&form, keep);

        EXPECT_EQ(label->autoFillBackground(), keep);
        EXPECT_EQ(frame->palette().color(frame->backgroundRole()), grey) << keep;
        EXPECT_EQ(list->palette().color(list->backgroundRole()), buttonFace) << keep;
        EXPECT_EQ(red->palette().color(red->backgroundRole()), QColor(Qt::red)) << keep;
    }
}

} // namespace

#include "test_translator.moc"
