/*
 * Checks the settings dialog, the folder picker and the about box through their real widgets,
 * found by object name. The settings dialog fills its fields from the stored settings when
 * constructed and writes them back only when confirmed with Command1. The folder picker hands its
 * answer over in the tag of the main window, where an empty tag means no choice, so the main
 * window must exist before a dialog is opened. The about box looks up a system information tool in
 * the registry when its button is clicked, and shows a message if none can be started. Hooks
 * replace the picker and the program start, so no test waits for a user or runs a tool.
 */
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "platform/registry/registry.h"
#include "shell/dirselect.h"
#include "shell/haupt.h"
#include "shell/information.h"
#include "shell/options.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// These sections are both emptied before each test and read by everything(). A setting stored in
// another section would be neither reset nor compared.
const QStringList kSections{"Reports", "Bilder", "Options"};

class OptionsTest : public ::testing::Test {
protected:
    // The settings are emptied before the main window is built, so it cannot start from values
    // left by an earlier test.
    void SetUp() override {
        for (const QString &s : kSections)
            deleteSetting(s);
        haupt = std::make_unique<Haupt>();
    }
    void TearDown() override {
        // A test's hook may hold references to its local variables, which are gone by now, so it
        // is dropped before anything else is taken down.
        Dirselect::setTestHook({});
        haupt.reset();
        windows::clearRegistry();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong name
    // is therefore reported, but the caller still gets a null pointer.
    template <class T> T *child(QWidget *w, const char *name) {
        T *c = w->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Flattens the settings to lines such as "Options/mwst=19", so that one comparison catches a
    // changed value as well as a key added or lost.
    QStringList everything() const {
        QStringList all;
        for (const QString &s : kSections)
            for (const auto &[key, value] : getAllSettings(s))
                all << s + u'/' + key + u'=' + value;
        return all;
    }
    std::unique_ptr<Haupt> haupt;
};

TEST_F(OptionsTest, FreshWorkstationShowsAndWritesTheDefaults) {
    options dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Programmeinstellungen"));
    auto *tabs = child<QTabWidget>(&dialog, "TabStrip1");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Währung und Sprachen"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(&dialog, "Text1(0)")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(&dialog, "Text2")->text(), QString());
    EXPECT_EQ(child<QComboBox>(&dialog, "Combo2")->currentText(), QStringLiteral("EURO"));
    EXPECT_EQ(child<QComboBox>(&dialog, "mv_language")->currentText(), QStringLiteral("Deutsch"));
    EXPECT_EQ(child<QComboBox>(&dialog, "zantor_language")->currentText(),
              QStringLiteral("Deutsch"));
    EXPECT_FALSE(child<QCheckBox>(&dialog, "online")->isChecked());

    child<QPushButton>(&dialog, "Command1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Confirming writes every key, including the untouched ones and mwst, for which this test
    // looks at no field.
    QStringList expected{
        "Reports/Path=",   "Bilder/Path=",     "Options/Waehrung=0",       "Options/mv_language=0",
        "Options/mwst=19", "Options/online=0", "Options/zantor_language=0"};
    QStringList written = everything();
    // Both lists are sorted because the order in which the settings come back is not part of what
    // is tested.
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
}

TEST_F(OptionsTest, CancelAfterChangesWritesNothing) {
    // With 1 stored, choosing entry 0 below is a real change. On an empty store 0 is already the
    // default, and the list would have stayed as it was.
    saveSetting(QStringLiteral("Options"), QStringLiteral("Waehrung"), QStringLiteral("1"));
    const QStringList before = everything();
    options dialog;
    child<QLineEdit>(&dialog, "Text1(0)")->setText(QStringLiteral("/srv/reports"));
    child<QComboBox>(&dialog, "Combo2")->setCurrentIndex(0);
    child<QCheckBox>(&dialog, "online")->setChecked(true);
    child<QPushButton>(&dialog, "Command2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(everything(), before);
}

TEST_F(OptionsTest, StoredValuesAreShownAndWrittenBackUnchanged) {
    const struct {
        const char *section;
        const char *key;
        // Each value differs from the default written on a fresh workstation, so a dialog that
        // wrote a default in place of a stored value would fail the comparison. The value 7.7 also
        // has to survive as text, without rounding.
        const char *value;
    } stored[] = {{"Reports", "Path", "/srv/reports"}, {"Bilder", "Path", "/var/cache/bilder"},
                  {"Options", "Waehrung", "1"},        {"Options", "mv_language", "3"},
                  {"Options", "zantor_language", "2"}, {"Options", "online", "1"},
                  {"Options", "mwst", "7.7"}};
    for (const auto &s : stored)
        saveSetting(QString::fromUtf8(s.section), QString::fromUtf8(s.key),
                    QString::fromUtf8(s.value));
    const QStringList before = everything();
    options dialog;
    EXPECT_EQ(child<QLineEdit>(&dialog, "Text2")->text(), QStringLiteral("/var/cache/bilder"));
    EXPECT_EQ(child<QComboBox>(&dialog, "Combo2")->currentText(), QStringLiteral("SFr"));
    // The two language lists are separate: index 3 is "English" in this one, while index 2 is
    // "Französisch" in the other, so their indices cannot be exchanged.
    EXPECT_EQ(child<QComboBox>(&dialog, "mv_language")->currentText(), QStringLiteral("English"));
    EXPECT_EQ(child<QComboBox>(&dialog, "zantor_language")->currentText(),
              QStringLiteral("Französisch"));
    EXPECT_TRUE(child<QCheckBox>(&dialog, "online")->isChecked());
    child<QPushButton>(&dialog, "Command1")->click();
    EXPECT_EQ(everything(), before);
}

// What a user types and picks comes back unchanged when the dialog opens
// again, field by field.
TEST_F(OptionsTest, EveryFieldTypedComesBackWhenReopened) {
    struct Field {
        const char *name;
        const char *typed; // text boxes: typed; lists: the entry chosen
    };
    const Field texts[] = {{"Text1(0)", "/srv/Berichte für Müller/Maß"},
                           {"Text2", "/var/cache/Bilder Grüße"}};
    const Field lists[] = {
        {"Combo2", "SFr"}, {"mv_language", "Nederlands"}, {"zantor_language", "Englisch"}};
    {
        // This dialog lives only in the inner block. It is destroyed before the second one opens,
        // so what that one shows can only come from the stored settings.
        options dialog;
        dialog.show();
        for (const Field &f : texts) {
            auto *box = child<QLineEdit>(&dialog, f.name);
            // The events carry each character as text with an unknown key code. The line edit
            // inserts that text, so "ü" and "ß" need no key of their own.
            box->setFocus();
            // Key by key, umlauts included.
            for (const QChar ch : QString::fromUtf8(f.typed))
                QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, ch,
                                    Qt::NoModifier);
        }
        for (const Field &f : lists) {
            // Stepping ends at the last entry even if the wanted text is not in the list. The
            // comparison after reopening then fails, instead of the loop running forever.
            auto *list = child<QComboBox>(&dialog, f.name);
            list->setFocus();
            // Down the list as a user steps through it, to the entry wanted.
            while (list->currentText() != QString::fromUtf8(f.typed) &&
                   list->currentIndex() < list->count() - 1)
                QTest::keyClick(list, Qt::Key_Down);
        }
        // One click is enough to switch it on, since the emptied settings leave the box unchecked.
        QTest::mouseClick(child<QCheckBox>(&dialog, "online"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "Command1"), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    options again;
    for (const Field &f : texts)
        EXPECT_EQ(child<QLineEdit>(&again, f.name)->text(), QString::fromUtf8(f.typed)) << f.name;
    for (const Field &f : lists)
        EXPECT_EQ(child<QComboBox>(&again, f.name)->currentText(), QString::fromUtf8(f.typed))
            << f.name;
    EXPECT_TRUE(child<QCheckBox>(&again, "online")->isChecked());
}

// Index 5 has no entry in mv_language, so the list shows none and reports -1. Confirming must keep
// the stored 5 and not write -1, whereas the list the user changed goes from 6 to 1.
TEST_F(OptionsTest, AnIndexTheListCannotShowIsKeptUnlessTheUserPicksOne) {
    saveSetting(QStringLiteral("Options"), QStringLiteral("mv_language"), QStringLiteral("5"));
    saveSetting(QStringLiteral("Options"), QStringLiteral("zantor_language"), QStringLiteral("6"));
    options dialog;
    EXPECT_EQ(child<QComboBox>(&dialog, "mv_language")->currentIndex(), -1);
    child<QComboBox>(&dialog, "zantor_language")->setCurrentIndex(1);
    child<QPushButton>(&dialog, "Command1")->click();
    EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("mv_language")),
              QStringLiteral("5"));
    EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("zantor_language")),
              QStringLiteral("1"));
}

TEST_F(OptionsTest, BrowseTakesTheChosenFolderAndCancelLeavesTheBox) {
    QStringList startFolders;
    QString answer;
    // The hook takes the place of the picker. It reads answer by reference, so the test can change
    // the reply between two clicks; an empty reply stands for cancel.
    Dirselect::setTestHook([&](const QString &start) {
        startFolders << start;
        return answer;
    });
    options dialog;
    auto *reports = child<QLineEdit>(&dialog, "Text1(0)");
    auto *pictures = child<QLineEdit>(&dialog, "Text2");
    reports->setText(QStringLiteral("/alt"));
    answer = QString();
    child<QPushButton>(&dialog, "Command3")->click();
    EXPECT_EQ(reports->text(), QStringLiteral("/alt"));
    answer = QStringLiteral("/srv/bilder");
    child<QPushButton>(&dialog, "Command4")->click();
    EXPECT_EQ(pictures->text(), QStringLiteral("/srv/bilder"));
    EXPECT_EQ(reports->text(), QStringLiteral("/alt"));
    // Both calls start with an empty folder although one box held "/alt": the text in the box is
    // not passed to the picker.
    EXPECT_EQ(startFolders, (QStringList{QString(), QString()}));
    // The choice also stays in the tag of the main window, as it does after the real picker.
    EXPECT_EQ(haupt->tag(), QStringLiteral("/srv/bilder"));
}

// Adds a small folder tree, with a/inner and b under a temporary root that is deleted with the
// fixture. The tag starts as "vorher", so a test can see that opening the picker empties it.
class DirselectTest : public OptionsTest {
protected:
    void SetUp() override {
        // Must run first, because it creates the main window whose tag is set below.
        OptionsTest::SetUp();
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("a/inner")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("b")));
        haupt->setTag(QStringLiteral("vorher"));
    }
    QString path(const char *sub) const {
        return QDir(root.path()).filePath(QString::fromUtf8(sub));
    }
    QTemporaryDir root;
};

TEST_F(DirselectTest, OkAnswersTheOpenOrHighlightedFolder) {
    Dirselect dialog(path("a"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ordnerauswahl"));
    EXPECT_EQ(haupt->tag(), QString()); // emptied at load
    EXPECT_EQ(dialog.openFolder(), QDir::cleanPath(path("a")));
    dialog.accept();
    EXPECT_EQ(haupt->tag(), QDir::cleanPath(path("a")));

    // Here the root is open and b is only highlighted. The answer must be b, so a highlighted
    // entry goes before the open folder.
    Dirselect second(root.path());
    auto *list = child<QTreeWidget>(&second, "Dir1");
    QTreeWidgetItem *b = nullptr;
    // Entries are matched by the full path kept in Qt::UserRole, not by their label. If b is not
    // listed the pointer stays null, and the assertion stops the test before it is used.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == path("b"))
            b = list->topLevelItem(i);
    ASSERT_NE(b, nullptr);
    list->setCurrentItem(b);
    child<QPushButton>(&second, "OK")->click();
    EXPECT_EQ(haupt->tag(), path("b"));
}

TEST_F(DirselectTest, CancelAnswersNothing) {
    Dirselect dialog(path("b"));
    // Set after the constructor, which empties the tag itself. Without this the check below would
    // pass even if cancelling did nothing.
    haupt->setTag(QStringLiteral("x"));
    child<QPushButton>(&dialog, "Abbrechen")->click();
    EXPECT_EQ(haupt->tag(), QString());
}

TEST_F(DirselectTest, AMissingOrEmptyStartFolderOpensTheHomeFolder) {
    // The first path does not exist below the root, the second is empty; both lead to the home
    // folder and not to an error.
    for (const QString &start : {path("weg/damit"), QString()}) {
        Dirselect dialog(start);
        EXPECT_EQ(dialog.openFolder(), QDir::cleanPath(QDir::homePath()));
    }
}

TEST_F(DirselectTest, OpeningAFolderListsItsSubfolders) {
    Dirselect dialog(root.path());
    dialog.setOpenFolder(path("a"));
    auto *list = child<QTreeWidget>(&dialog, "Dir1");
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
    // Asks only whether the entry is present, which leaves room for others in the list. The folder
    // b is a sibling of a and must have gone.
    EXPECT_TRUE(shown.contains(path("a/inner")));
    EXPECT_FALSE(shown.contains(path("b")));
    // A missing folder is ignored once the dialog is open, and a stays open. Only a missing start
    // folder leads to the home folder.
    dialog.setOpenFolder(path("gibt/es/nicht"));
    EXPECT_EQ(dialog.openFolder(), QDir::cleanPath(path("a")));
}

TEST_F(OptionsTest, AboutBoxShowsTitleVersionAndSaysWhenNoSystemInfo) {
    // Stored before the box is first requested, since its label is expected to show this address.
    saveSetting(QStringLiteral("Options"), QStringLiteral("Support"),
                QStringLiteral("hilfe@example.org"));
    Information *about = Information::instance(haupt.get());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Info zu Zantor"));
    EXPECT_EQ(child<QLabel>(about, "lblTitle")->text(), QStringLiteral("Zantor"));
    EXPECT_EQ(child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version 7.19.1"));
    EXPECT_EQ(child<QLabel>(about, "lblDescription")->text(),
              QStringLiteral("Nutzfahrzeughandel und Vermietung"));
    EXPECT_EQ(child<QLabel>(about, "Label1")->text(),
              QStringLiteral("Support:  hilfe@example.org"));
    // A second request returns the same box, which is why the tests delete it themselves at the
    // end.
    EXPECT_EQ(Information::instance(haupt.get()), about);

    // Has to exist before the click, so that the message is recorded and answered here.
    ZTBoxAnswers answers;
    child<QPushButton>(about, "cmdSysInfo")->click();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              QStringLiteral("Systeminformationen sind momentan nicht verfügbar"));
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Hinweis"));
    delete about;
}

TEST_F(OptionsTest, SystemInfoStartsTheToolTheMachineKeysName) {
    QTemporaryDir dir;
    const QString withTool = dir.filePath("msinfo");
    const QString withoutTool = dir.filePath("leer");
    QDir().mkpath(withTool);
    QDir().mkpath(withoutTool);
    // An empty file will do: only its presence in the folder is checked, and the replaced starter
    // never runs it.
    QFile tool(withTool + "/MSINFO32.EXE");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    const QString named = QStringLiteral("/opt/sysinfo/msinfo");

    // The PATH value comes first and is used as it stands; the one here names a file this test
    // never creates. The folder value counts only if MSINFO32.EXE lies in it. A message appears
    // when no tool is found, and also when the starter returns false, although that attempt is
    // still recorded in started.
    struct Case {
        const char *what;
        QString pathKey;     // empty: absent
        QString locationKey; // empty: absent
        bool starts;
        QString started; // empty: nothing started
        bool message;
    } cases[] = {
        {"neither key", {}, {}, true, {}, true},
        {"folder key with the tool", {}, withTool, true, withTool + "/MSINFO32.EXE", false},
        {"folder key without the tool", {}, withoutTool, true, {}, true},
        {"path key first", named, withTool, true, named, false},
        {"the tool does not start", named, {}, false, named, true},
    };
    // One box serves all rounds although the keys change between them, so they must be read at
    // each click and not when the box is built.
    Information *about = Information::instance(haupt.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the keys of the round before; otherwise an empty field in the table would not
        // mean an absent key.
        QSettings(QStringLiteral("Zantor"), QStringLiteral("ForeignKeys")).clear();
        if (!c.pathKey.isEmpty())
            setRegistryValue(RegistryHive::LocalMachine,
                             QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                             QStringLiteral("PATH"), c.pathKey);
        if (!c.locationKey.isEmpty())
            setRegistryValue(RegistryHive::LocalMachine,
                             QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                             QStringLiteral("MSINFO"), c.locationKey);
        QStringList started;
        // The starter refers to variables of this round only. The next round replaces it, and it
        // is dropped after the loop.
        Information::setStarterForTests([&](const QString &program) {
            started << program;
            return c.starts;
        });
        ZTBoxAnswers answers;
        child<QPushButton>(about, "cmdSysInfo")->click();
        EXPECT_EQ(started, c.started.isEmpty() ? QStringList{} : QStringList{c.started});
        ASSERT_EQ(answers.asked().size(), c.message ? 1u : 0u);
        if (c.message)
            EXPECT_EQ(answers.asked()[0].text,
                      QStringLiteral("Systeminformationen sind momentan nicht verfügbar"));
    }
    Information::setStarterForTests({});
    QSettings(QStringLiteral("Zantor"), QStringLiteral("ForeignKeys")).clear();
    delete about;
}

} // namespace
