#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "platform/ui/uistyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class ZTBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        session().serverHost.clear();
        auto t = std::make_shared<ZTTranslator>();
        t->setTranslations({{"Hinweis", "Note"},
                            {"Rechnungen erstellen?", "Create invoices?"},
                            {"Es wird die folgende Anzahl an Rechnungen erstellt. Fortfahren?",
                             "The following number of invoices will be created. Continue?"},
                            {"Fahrgestellnummer", "Chassis number"}});
        session().translator = t;
    }
    void TearDown() override { session().translator.reset(); }
    ZTBox box;
};

TEST_F(ZTBoxTest, PromptOnlyIsAnOkBoxWithTheTranslatedDefaultTitle) {
    ZTBoxAnswers answers;
    EXPECT_EQ(box.show("Hinweis"), ZTBox::vbOK);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Note");
    EXPECT_EQ(answers.asked()[0].text, "Note");
    EXPECT_EQ(answers.asked()[0].buttons, 0);
    EXPECT_EQ(answers.unanswered(), 1);
}

TEST_F(ZTBoxTest, HintFollowsALineBreakUntranslated) {
    ZTBoxAnswers answers;
    answers.push(ZTBox::vbOK);
    answers.push(ZTBox::vbCancel);
    const QString prompt = "Es wird die folgende Anzahl an Rechnungen erstellt. Fortfahren?";
    EXPECT_EQ(box.show(prompt, 1, "Rechnungen erstellen?", QString("12")), ZTBox::vbOK);
    EXPECT_EQ(box.show(prompt, 1, "Rechnungen erstellen?", QString("Hinweis")), ZTBox::vbCancel);
    EXPECT_EQ(box.show(prompt, 0, "Hinweis", QString()), ZTBox::vbOK);
    ASSERT_EQ(answers.asked().size(), 3u);
    const QString translated = "The following number of invoices will be created. Continue?";
    EXPECT_EQ(answers.asked()[0].text, translated + "\r\n12");
    EXPECT_EQ(answers.asked()[0].title, "Create invoices?");
    EXPECT_EQ(answers.asked()[1].text, translated + "\r\nHinweis");
    // An empty hint still adds the line break.
    EXPECT_EQ(answers.asked()[2].text, translated + "\r\n");
}

TEST_F(ZTBoxTest, UntranslatedTextsShowAsTheProgramHoldsThem) {
    session().translator.reset();
    ZTBoxAnswers answers;
    box.show(Variant(42), 64, "Unbekannt");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "42");
    EXPECT_EQ(answers.asked()[0].title, "Unbekannt");
}

TEST_F(ZTBoxTest, PlainBoxKeepsPromptAndTitleAsGiven) {
    ZTBoxAnswers answers;
    EXPECT_EQ(box.showPlain("Fahrgestellnummer", ZTBox::vbOKOnly, "Hinweis"), ZTBox::vbOK);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Fahrgestellnummer");
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");
    EXPECT_FALSE(answers.asked()[0].translated);
    box.show("Fahrgestellnummer");
    EXPECT_TRUE(answers.asked()[1].translated);
}

TEST(ZTBoxButtons, SetsAndDefaults) {
    struct Case {
        int buttons;
        std::vector<int> set;
        int defaultAnswer;
    } cases[] = {
        {0, {1}, 1},    {1, {1, 2}, 1},       {2, {3, 4, 5}, 3},         {3, {6, 7, 2}, 6},
        {4, {6, 7}, 6}, {5, {4, 2}, 4},       {4 + 32 + 256, {6, 7}, 7}, {3 + 512, {6, 7, 2}, 2},
        {16, {1}, 1},   {1 + 512, {1, 2}, 1}, // a third default on a two-button set falls back to
                                              // the first
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZTBox::buttonSet(c.buttons), c.set) << c.buttons;
        EXPECT_EQ(ZTBox::defaultAnswer(c.buttons), c.defaultAnswer) << c.buttons;
    }
}

TEST_F(ZTBoxTest, QueuedAnswersComeBackInOrder) {
    ZTBoxAnswers answers;
    answers.push(ZTBox::vbYes);
    answers.push(ZTBox::vbNo);
    EXPECT_EQ(box.show("Löschen?", 4), ZTBox::vbYes);
    EXPECT_EQ(box.show("Löschen?", 4), ZTBox::vbNo);
    EXPECT_EQ(answers.pending(), 0u);
    EXPECT_EQ(answers.unanswered(), 0);
}

TEST_F(ZTBoxTest, GuardsNestAndRestore) {
    ZTBoxAnswers outer;
    {
        ZTBoxAnswers inner;
        inner.push(ZTBox::vbNo);
        EXPECT_EQ(box.show("a", 4), ZTBox::vbNo);
        EXPECT_EQ(inner.asked().size(), 1u);
    }
    outer.push(ZTBox::vbRetry);
    EXPECT_EQ(box.show("b", 5), ZTBox::vbRetry);
    EXPECT_EQ(outer.asked().size(), 1u);
}

TEST_F(ZTBoxTest, DialogTranslatesAndAnswers) {
    ZTBoxAnswers answers;
    answers.pushText("WVWZZZ1KZ");
    answers.pushCancel();
    EXPECT_EQ(box.Dialog("Fahrgestellnummer", "Hinweis", "ABC"), "WVWZZZ1KZ");
    EXPECT_EQ(box.Dialog("Fahrgestellnummer", "Hinweis", "ABC"), "");
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].kind, ZTBoxRequest::Kind::Input);
    EXPECT_EQ(answers.asked()[0].text, "Chassis number");
    EXPECT_EQ(answers.asked()[0].title, "Note");
    EXPECT_EQ(answers.asked()[0].defaultText, "ABC");
}

// Clicks a button of the next modal box as soon as it shows.
void clickWhenShown(QMessageBox::StandardButton which) {
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, which] {
        if (auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            mb->button(which)->click();
        }
    });
    timer->start(0);
}

TEST_F(ZTBoxTest, RealBoxMapsEveryButtonToItsNumber) {
    struct Case {
        int buttons;
        QMessageBox::StandardButton click;
        int answer;
    } cases[] = {
        {0, QMessageBox::Ok, 1},    {1, QMessageBox::Cancel, 2}, {2, QMessageBox::Abort, 3},
        {2, QMessageBox::Retry, 4}, {2, QMessageBox::Ignore, 5}, {4, QMessageBox::Yes, 6},
        {4, QMessageBox::No, 7},    {3, QMessageBox::Cancel, 2}, {5, QMessageBox::Retry, 4},
    };
    for (const Case &c : cases) {
        clickWhenShown(c.click);
        EXPECT_EQ(box.show("Frage", c.buttons), c.answer) << c.buttons;
    }
}

TEST_F(ZTBoxTest, RealInputBoxReturnsTextOrEmptyOnCancel) {
    for (bool accept : {true, false}) {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, accept] {
            if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                EXPECT_EQ(d->labelText(), "Chassis number");
                EXPECT_EQ(d->textValue(), "ABC");
                d->setTextValue("XYZ");
                accept ? d->accept() : d->reject();
            }
        });
        timer->start(0);
        EXPECT_EQ(box.Dialog("Fahrgestellnummer", "Hinweis", "ABC"), accept ? "XYZ" : "");
    }
}

TEST_F(ZTBoxTest, MessageAndInputBoxesAreAsWideAsTheirWholeTitle) {
    // A short text under a long title, as a refused paste shows it.
    const QString title = QStringLiteral("Eingabe nicht übernommen");
    int messageWidth = 0, messageNeeds = 0, inputWidth = 0, inputNeeds = 0;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        const int width = shown->frameGeometry().width();
        const int needs = uistyle::titleBarWidth(shown, shown->windowTitle());
        if (auto *message = qobject_cast<QMessageBox *>(shown)) {
            messageWidth = width;
            messageNeeds = needs;
            message->accept();
        } else if (auto *input = qobject_cast<QInputDialog *>(shown)) {
            inputWidth = width;
            inputNeeds = needs;
            input->reject();
        }
    });
    timer->start(0);
    box.show(QStringLiteral("Nur Ziffern"), ZTBox::vbOKOnly | ZTBox::vbExclamation, title,
             QStringLiteral("\"x\""));
    box.Dialog(QStringLiteral("VIN"), title + QStringLiteral(" beim Abfragen"), QString());
    delete timer;
    EXPECT_GT(messageNeeds, 0);
    EXPECT_GE(messageWidth, messageNeeds);
    EXPECT_GT(inputNeeds, 0);
    EXPECT_GE(inputWidth, inputNeeds);
}

} // namespace
