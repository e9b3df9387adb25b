// The documents dialog of a vehicle's creation report.

#include "vehicles/vehiclefixture.h"

#include "core/filedialog.h"
#include "support/testfiles.h"
#include "vehicles/qdm_fahrzeuganlage.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the documents dialog through two hooks instead of a user. The file dialog hook from SetUp
// records each request and answers it from the front of choices, while run installs a show hook
// that lets a test's steps act on the dialog and then hands back the result of createVehicle. A
// test therefore fills choices before it calls run, and looks at labels and buttons inside the
// steps. The tests cover the size limit, what a refused file does to its row, and the ways to
// cancel.
class QdmDialog : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // An exhausted queue and an empty entry both come out as a cancelled file dialog, so a
        // step that asks for more files than were queued is cancelled too.
        filedialog::setTestHook([this](const FileDialogRequest &r) -> std::optional<QStringList> {
            requests.append(r);
            const QString answer = choices.isEmpty() ? QString() : choices.takeFirst();
            if (answer.isEmpty())
                return std::nullopt;
            return QStringList{answer};
        });
    }
    void TearDown() override {
        // Both hooks hold pointers into this fixture, so they are removed before it goes away.
        filedialog::setTestHook({});
        QDM_Fahrzeuganlage::setShowHookForTests({});
        VehicleTest::TearDown();
    }
    // The content is filler; the tests only need a file of an exact size, which then passes or
    // fails the limit.
    QString file(const char *name, qint64 size) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeTestFile(path, QByteArray(size, 'x'));
        return path;
    }
    // Runs the dialog with the steps a user takes in it.
    QDM_Fahrzeuganlage::Result run(std::function<void(QDM_Fahrzeuganlage &)> steps) {
        // The hook refers to steps by reference, which is only good until run returns; each run
        // installs a new one.
        QDM_Fahrzeuganlage::setShowHookForTests([&](QDM_Fahrzeuganlage &d) {
            // Set before the steps run, because they may call row, which reads through this
            // pointer.
            dialog = &d;
            steps(d);
        });
        return QDM_Fahrzeuganlage::createVehicle(QStringLiteral("WMA06XZZ0PM012345"));
    }
    QString row(const char *box) const { return dialog->findChild<QLabel *>(box)->text(); }

    QTemporaryDir dir;
    QStringList choices; // "" cancels a file dialog
    QList<FileDialogRequest> requests;
    QDM_Fahrzeuganlage *dialog = nullptr;
};

TEST_F(QdmDialog, ShowsTheVinAndConfirmsOnlyWithTwoValidFiles) {
    // Exactly the limit, which is still accepted; the next test goes one byte over it.
    const QString zb1 = file("zb1.pdf", QDM_Fahrzeuganlage::kMaxFileSize);
    const QString telvar = file("telvar.pdf", 10);
    settingsStore().set(QStringLiteral("documentUploadMaxFileSize"), QStringLiteral("9000000"));
    choices = {zb1, telvar};
    const auto result = run([&](QDM_Fahrzeuganlage &d) {
        EXPECT_EQ(d.windowTitle(), "Fahrzeuganlage");
        auto *vin = d.findChild<QLabel *>("vinBox");
        EXPECT_EQ(vin->text(), "WMA06XZZ0PM012345");
        EXPECT_TRUE(vin->font().bold());
        EXPECT_EQ(vin->font().pointSize(), 12);
        // isHidden reads the button's own state, whereas isVisible would also be false whenever
        // the dialog itself is not on screen.
        EXPECT_TRUE(d.confirmButton()->isHidden());
        d.findChild<QPushButton *>("btnZulassung")->click();
        EXPECT_TRUE(d.confirmButton()->isHidden()); // one file is not enough
        d.findChild<QPushButton *>("btnTelvar")->click();
        EXPECT_FALSE(d.confirmButton()->isHidden());
        d.confirmButton()->click();
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.registration, zb1);
    EXPECT_EQ(result.telvar, telvar);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].filters.value(0), qMakePair(QString("Pdf-Dateien"), QString("*.pdf")));
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(QdmDialog, RefusalsClearOnlyTheirOwnRow) {
    const QString zb1 = file("zb1.pdf", 100);
    const QString telvar = file("telvar.pdf", 100);
    const QString large = file("gross.pdf", QDM_Fahrzeuganlage::kMaxFileSize + 1);
    const struct {
        const char *name;
        QString choice;
        const char *message; // nullptr: none
        const char *title;
    } refusals[] = {
        {"nothing chosen", QString(), nullptr, nullptr},
        {"missing file", dir.filePath("fehlt.pdf"), "Die Datei konnte nicht eingelesen werden",
         "Fehler"},
        {"one byte too large", large,
         "Die maximal erlaubte Dateigröße der Datei beträgt 2 MB. Bitte prüfen Sie Ihre Datei.",
         "Hinweis"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.name);
        answers.clear();
        // The first two answers fill both rows, and the third goes to the second choice of the
        // telvar row.
        choices = {zb1, telvar, r.choice};
        const auto result = run([&](QDM_Fahrzeuganlage &d) {
            d.chooseRegistration();
            d.chooseTelvar();
            EXPECT_FALSE(d.confirmButton()->isHidden());
            // A refused choice empties the row instead of keeping the earlier valid file, and so
            // hides the confirm button again.
            d.chooseTelvar();
            EXPECT_EQ(row("boxTelvar"), "");
            // The label shows native separators, while the result keeps the path as the file
            // dialog gave it.
            EXPECT_EQ(row("boxZulassung"), QDir::toNativeSeparators(zb1));
            EXPECT_TRUE(d.confirmButton()->isHidden());
            // QDialog turns a close into a reject only while it is visible.
            d.show();
            d.close(); // the close box cancels
        });
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.registration, zb1);
        EXPECT_EQ(result.telvar, "");
        if (r.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, r.message);
            EXPECT_EQ(answers.asked()[0].title, r.title);
        } else {
            EXPECT_TRUE(answers.asked().empty());
        }
    }
}

TEST_F(QdmDialog, CancelAndEscapeReturnNotOk) {
    const QString zb1 = file("zb1.pdf", 1);
    const QString telvar = file("telvar.pdf", 1);
    for (const char *way : {"cancel", "escape"}) {
        SCOPED_TRACE(way);
        choices = {zb1, telvar};
        const auto result = run([&](QDM_Fahrzeuganlage &d) {
            d.chooseRegistration();
            d.chooseTelvar();
            d.show();
            // QByteArray compares the characters; comparing the two pointers would not.
            if (QByteArray(way) == "cancel") {
                EXPECT_EQ(d.findChild<QPushButton *>("Image3")->toolTip(),
                          "Abbrechen und Fahrzeug nicht anlegen");
                d.findChild<QPushButton *>("Image3")->click();
            } else {
                QTest::keyClick(&d, Qt::Key_Escape);
            }
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.telvar, telvar); // kept, the caller ignores it
    }
}

} // namespace
