// The picture tab, the picture menu and the upload, against the stand-in
// server's transactions and client service.

#include "vehicles/vehiclefixture.h"

#include "core/filedialog.h"
#include "net/module4_rights.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "shell/popupmenus.h"
#include "support/recorded.h"
#include "support/testfiles.h"
#include "support/transactionserver.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Encodes a flat colour as a small JPEG in memory. Tests call it a second time to get the expected
// bytes, so a comparison such as cached file against jpeg(Qt::green) relies on the encoder giving
// equal bytes for equal colours.
QByteArray jpeg(const QColor &colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Each test starts with vehicle 4711 loaded in an open window and a temporary directory as the
// picture cache. A test places files there, selects tab 7 or picks a menu entry, and then checks
// the transactions, the files and the labels. Pictures count from 1 in file names and Image
// labels, but from 0 in menu() and the bildbutton names, so menu(1, ...) acts on picture 2.
class VehiclePictures : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // The path is set before the window opens, so the window works on the same directory that
        // cached() names.
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), cache.path());
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webRequests.append(r);
            return QString();
        });
        // Answers a file dialog from the front of fileAnswers. With no answer queued the dialog
        // counts as cancelled, so an unexpected dialog cannot block the test; it still shows up in
        // dialogs.
        filedialog::setTestHook([this](const FileDialogRequest &r) -> std::optional<QStringList> {
            dialogs.append(r);
            if (fileAnswers.isEmpty() || fileAnswers.front().isEmpty()) {
                // An empty entry is used up by its cancel. The check is needed because removeFirst
                // must not be called on an empty list.
                if (!fileAnswers.isEmpty())
                    fileAnswers.removeFirst();
                return std::nullopt;
            }
            return QStringList{fileAnswers.takeFirst()};
        });
        // Plays the user at the popup menu: it notes which entries are enabled and then returns
        // the chosen one, or nullptr when no entry has the chosen name. The states are gathered in
        // a loop of their own, because the second loop returns early and would leave later entries
        // out.
        PopupMenus::setPopupHookForTests([this](QMenu *menu) -> QAction * {
            for (QAction *a : menu->actions())
                menuStates[a->objectName()] = a->isEnabled();
            // The match ignores the enabled state, so a test can also pick a disabled entry and
            // check that nothing comes of it.
            for (QAction *a : menu->actions())
                if (a->objectName() == menuChoice)
                    return a;
            return nullptr;
        });
        // The reply has to be in place before loadFahrzeug asks for the vehicle.
        serveVehicle(vehicle("4711"));
        window = openWindow();
        window->loadFahrzeug(4711);
    }
    // The hooks capture this, so they are cleared while the fixture still exists; a later call
    // would otherwise reach a destroyed object.
    void TearDown() override {
        PopupMenus::setPopupHookForTests({});
        filedialog::setTestHook({});
        shell::setWebModuleHookForTests({});
        // The saved path names a directory that QTemporaryDir deletes along with the fixture, so
        // it must not be left for the next test.
        deleteSetting(QStringLiteral("Bilder"));
        VehicleTest::TearDown();
    }
    QString cached(int n) const { return cache.filePath(QStringLiteral("4711-%1.jpg").arg(n)); }
    QLabel *box(int n) const {
        return window->findChild<QLabel *>(QStringLiteral("Image%1").arg(n));
    }
    bool shows(int n) const { return !box(n)->pixmap().isNull(); }
    // Lists the arguments of the received transactions with this transid, oldest first, as
    // "/4711-2.jpg trucks". In these tests 300 fetches a picture and 310 deletes one. The list
    // covers the whole test, so callers note its size beforehand and use mid() to see what a later
    // step added.
    QStringList sent(const char *transid) const {
        QStringList out;
        for (const ReceivedTransaction &t : transactions.received())
            if (t.value("transid") == transid)
                out << QString::fromLatin1(t.value("arg1") + " " + t.value("arg2"));
        return out;
    }
    // Clicks the button of a zero-based slot; the popup hook then reads menuChoice, which must
    // therefore be set before the click. Clearing menuStates first keeps entries of an earlier
    // popup out of the checks.
    void menu(int slot, const QString &choice) {
        menuChoice = choice;
        menuStates.clear();
        window->findChild<QPushButton *>(QStringLiteral("bildbutton(%1)").arg(slot))->click();
    }

    QTemporaryDir cache;
    TransactionServer transactions{server};
    QList<shell::WebModuleRequest> webRequests;
    QList<FileDialogRequest> dialogs;
    QStringList fileAnswers; // "" cancels
    QString menuChoice;
    // Enabled state by object name, as found when the menu last popped up.
    std::map<QString, bool> menuStates;
    Fahrzeugverwaltung *window = nullptr;
};

TEST_F(VehiclePictures, TabFetchesOnlyMissingPicturesAndAsksForAbsentOnesAgain) {
    writeTestFile(cached(1), jpeg(Qt::red));
    writeTestFile(cached(3), jpeg(Qt::blue));
    // This one scripted reply answers both fetches, for pictures 2 and 4.
    transactions.script("300", TransactionServer::envelope(jpeg(Qt::green)));
    window->selectTab(7);
    EXPECT_EQ(sent("300"), QStringList({"/4711-2.jpg trucks", "/4711-4.jpg trucks"}));
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(shows(n)) << n;
    // A fetched picture is also written to the cache, which is why the next visit need not ask for
    // it.
    EXPECT_EQ(readTestFile(cached(2)), jpeg(Qt::green));

    // The server has no fourth picture any more: no file, asked again next time.
    QFile::remove(cached(4));
    transactions.script("300", TransactionServer::envelope("NOFILE"));
    window->selectTab(1);
    window->selectTab(7);
    window->selectTab(7);
    // mid(2) skips the fetches of the first visit. The two left belong to the two selections of
    // tab 7 above: a NOFILE reply is not remembered, and selecting the tab that is already open
    // loads again.
    EXPECT_EQ(sent("300").mid(2), QStringList({"/4711-4.jpg trucks", "/4711-4.jpg trucks"}));
    EXPECT_FALSE(QFileInfo::exists(cached(4)));
    // The slot showed the green picture before, so this also proves that a stale picture is taken
    // off the label.
    EXPECT_FALSE(shows(4));
    EXPECT_TRUE(shows(1));
}

TEST_F(VehiclePictures, NoVehicleOrNoIdShowsEmptySlotsAndSendsNothing) {
    writeTestFile(cached(1), jpeg(Qt::red));
    window->selectTab(7);
    // Picture 1 must be visible first, or the loop could not tell an emptied slot from one that
    // was never filled.
    EXPECT_TRUE(shows(1));
    const size_t asked = transactions.received().size();
    // Besides the empty id these are text, a path that would lead out of the file name pattern,
    // and zero. They must not reach a file name or a request.
    for (const char *id : {"", "abc", "4711/../1", "0"}) {
        SCOPED_TRACE(id);
        window->findChild<QLineEdit *>("id")->setText(id);
        window->selectTab(7);
        EXPECT_FALSE(shows(1));
        menu(0, "pic_import");
    }
    EXPECT_EQ(transactions.received().size(), asked);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(VehiclePictures, ContractAndRepairTabsLoadOnlyForAVehicle) {
    // Both lists get a row first, so that the loop below can show them being emptied.
    service.on("Mietvertrag", "doGetContractList",
               ztreply::rows({{{"vertragsnr", "77"},
                               {"mietbeginn", "2026-01-01"},
                               {"mietende", "2026-12-31"},
                               {"firma", "Spedition Nord"},
                               {"mandant", "Demo"}}}));
    service.on("ReparaturauftragController", "getList",
               ztreply::rows({{{"ID", "9"}, {"auftragsnr", "R-9"}, {"title", "Bremsen"}}}));
    window->selectTab(9);
    ASSERT_EQ(service.last().action(), "doGetContractList");
    EXPECT_EQ(service.last().param("id_fahrzeug"), "4711");
    EXPECT_EQ(service.last().param("status"), "0,1");
    auto *contracts = window->findChild<QTreeWidget *>("ListView3");
    ASSERT_EQ(contracts->topLevelItemCount(), 1);
    EXPECT_EQ(contracts->topLevelItem(0)->text(2), "Spedition Nord");
    // The contract number is kept as the tag of the row, while the company is in column 2.
    EXPECT_EQ(itemTag(contracts->topLevelItem(0)), "77");
    window->selectTab(10);
    EXPECT_EQ(service.last().param("show_done"), "1");
    auto *repairs = window->findChild<QTreeWidget *>("repairsList");
    ASSERT_EQ(repairs->topLevelItemCount(), 1);
    EXPECT_EQ(itemTag(repairs->topLevelItem(0)), "9");

    const size_t before = service.count();
    // An id made of blanks counts as no vehicle, just like an empty one or zero.
    for (const char *id : {"  ", "", "0"}) {
        SCOPED_TRACE(id);
        window->findChild<QLineEdit *>("id")->setText(id);
        window->selectTab(9);
        window->selectTab(10);
        EXPECT_EQ(contracts->topLevelItemCount(), 0);
        EXPECT_EQ(repairs->topLevelItemCount(), 0);
    }
    EXPECT_EQ(service.count(), before);
}

TEST_F(VehiclePictures, MenuEntriesFollowTheSlotAndTheVehicle) {
    writeTestFile(cached(2), jpeg(Qt::red));
    window->selectTab(7);
    const QStringList all = {"pic_import", "pic_reload", "pic_delete", "pic_show", "pic_save_as"};
    // Returns the enabled names in the order of all, so the lists compare directly. Indexing the
    // map yields false for an entry that did not pop up, which makes a missing entry count as
    // disabled.
    const auto enabled = [&] {
        QStringList out;
        for (const QString &name : all)
            if (menuStates[name])
                out << name;
        return out;
    };
    menu(1, QString()); // picture 2 is there
    EXPECT_EQ(enabled(), all);
    menu(0, QString()); // picture 1 is not
    EXPECT_EQ(enabled(), QStringList({"pic_import"}));
    // Picture 2 is still in the cache here; without a vehicle id even that slot offers nothing,
    // not even the import.
    window->findChild<QLineEdit *>("id")->clear();
    menu(1, QString());
    EXPECT_TRUE(enabled().isEmpty());
    // The menu carries the zero-based slot of the last click as its Tag, here 1 for picture 2.
    EXPECT_EQ(haupt->popupMenu("picmenu")->property("Tag").toString(), "1");
}

TEST_F(VehiclePictures, DeleteAsksAndKeepsWhatTheServerKept) {
    writeTestFile(cached(2), jpeg(Qt::red));
    window->selectTab(7);
    answers.pushCancel();
    menu(1, "pic_delete");
    // Stops the test here if nothing was asked, since back() on an empty container is undefined.
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().title, "Bild löschen?");
    EXPECT_TRUE(sent("310").isEmpty());

    // The user agrees but the server refuses. File and label must stay, so the local copy may go
    // only after the server has confirmed.
    transactions.script("310", TransactionServer::envelope("**ERROR**Bild gesperrt"));
    answers.push(ZTBox::vbOK);
    menu(1, "pic_delete");
    // One entry in total, because the cancelled attempt before sent nothing.
    EXPECT_EQ(sent("310"), QStringList({"/4711-2.jpg trucks"}));
    EXPECT_TRUE(QFileInfo::exists(cached(2)));
    EXPECT_TRUE(shows(2));

    transactions.script("310", TransactionServer::envelope("OK"));
    answers.push(ZTBox::vbOK);
    menu(1, "pic_delete");
    EXPECT_FALSE(QFileInfo::exists(cached(2)));
    EXPECT_FALSE(shows(2));
}

TEST_F(VehiclePictures, ReloadOverwritesAndNofileKeeps) {
    writeTestFile(cached(1), jpeg(Qt::red));
    window->selectTab(7);
    const qsizetype before = sent("300").size(); // the three missing ones
    transactions.script("300", TransactionServer::envelope(jpeg(Qt::blue)));
    menu(0, "pic_reload");
    // Picture 1 is in the cache and is fetched all the same, unlike when the tab is selected.
    EXPECT_EQ(sent("300").mid(before), QStringList({"/4711-1.jpg trucks"}));
    EXPECT_EQ(readTestFile(cached(1)), jpeg(Qt::blue));
    EXPECT_TRUE(shows(1));

    // A NOFILE reply to a reload must not cost the user the copy that is already there.
    transactions.script("300", TransactionServer::envelope("NOFILE"));
    menu(0, "pic_reload");
    EXPECT_EQ(readTestFile(cached(1)), jpeg(Qt::blue));
    EXPECT_TRUE(shows(1));
}

TEST_F(VehiclePictures, SaveAsCopiesTheCachedFile) {
    writeTestFile(cached(3), jpeg(Qt::red));
    window->selectTab(7);
    const size_t asked = transactions.received().size();
    QTemporaryDir target;
    const QString chosen = target.filePath("mein.jpg");
    // The target exists already, so saving has to replace its content; QFile::copy by itself
    // refuses to overwrite.
    writeTestFile(chosen, "old");
    fileAnswers = {chosen};
    menu(2, "pic_save_as");
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs[0].title, "Fahrzeugbild speichern unter");
    EXPECT_EQ(dialogs[0].defaultExt, "jpg");
    EXPECT_EQ(dialogs[0].filters.value(0), qMakePair(QString("JPG-Dateien"), QString("*.jpg")));
    EXPECT_EQ(readTestFile(chosen), jpeg(Qt::red));
    EXPECT_EQ(transactions.received().size(), asked); // the cached file, not the server's

    // A cancelled dialog ends quietly, without a message box.
    fileAnswers = {""};
    menu(2, "pic_save_as");
    EXPECT_TRUE(answers.asked().empty());

    // The folders in this path do not exist, so the write fails and one message is expected.
    fileAnswers = {target.filePath("kein/ordner/bild.jpg")};
    menu(2, "pic_save_as");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Das Bild konnte nicht gespeichert werden."));
    EXPECT_EQ(readTestFile(chosen), jpeg(Qt::red));
}

TEST_F(VehiclePictures, FullSizeShowsTheServersPicture) {
    writeTestFile(cached(2), jpeg(Qt::red));
    window->selectTab(7);
    menu(1, "pic_show");
    ASSERT_EQ(webRequests.size(), 1);
    const shell::WebModuleRequest &r = recorded::at(webRequests, 0);
    EXPECT_EQ(r.module, "ImageController");
    EXPECT_EQ(r.action, "showImage");
    EXPECT_TRUE(r.modal);
    EXPECT_FALSE(r.sharedWindow);
    // The full-size view names the file on the server, with the folder in front, instead of the
    // cached copy.
    EXPECT_EQ(r.params, "file=trucks/4711-2.jpg");
    EXPECT_EQ(r.title, "Fahrzeug Bild");
    EXPECT_EQ(r.widthTwips, Module4::pixelToTwipsX(window->width()));
    // Three quarters of the width plus 400, cut to a whole number at the end: a width of 9001
    // gives 6750.75 + 400 = 7150.75, so 7150. Dividing by an integer 4 would lose the fraction too
    // early.
    EXPECT_EQ(r.heightTwips, int(r.widthTwips / 4.0 * 3 + 400));
}

TEST_F(VehiclePictures, ImportUploadsInTheBodyAndReloadsInEveryCase) {
    QTemporaryDir source;
    const QString file = source.filePath("lkw-vorne.jpg");
    writeTestFile(file, jpeg(Qt::yellow));
    service.on("Fahrzeuge", "saveTruckImage", ztreply::rows({{{"status", "OK"}}}));
    transactions.script("300", TransactionServer::envelope(jpeg(Qt::yellow)));
    window->selectTab(7);
    // The cache is empty, so opening the tab has already sent fetches; counting starts after them.
    const qsizetype before = sent("300").size();
    fileAnswers = {file};
    menu(3, "pic_import");

    ASSERT_EQ(requestsOf("saveTruckImage"), 1u);
    const ClientRequest upload = service.last();
    EXPECT_EQ(upload.module(), "Fahrzeuge");
    EXPECT_EQ(upload.param("id"), "4711");
    // The menu slot is 3, but the server receives the picture number counted from 1.
    EXPECT_EQ(upload.param("nr_image"), "4");
    const ClientPart *part = upload.file("file");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->fileName, "lkw-vorne.jpg");
    EXPECT_EQ(part->content, jpeg(Qt::yellow));
    EXPECT_EQ(upload.param("mitarbeiterid"), "42");
    EXPECT_EQ(upload.param("md5pass"), "feedfacefeedfacefeedfacefeedface");
    EXPECT_TRUE(upload.has("_ZTlanguage_"));
    // No credential in the address.
    EXPECT_EQ(upload.http.rawTarget, ZTConsumer::kPath);
    EXPECT_EQ(dialogs.value(0).kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(dialogs.value(0).filters.value(0).second, "*.jpg");
    EXPECT_EQ(sent("300").mid(before), QStringList({"/4711-4.jpg trucks"}));
    EXPECT_TRUE(shows(4));

    // Cancelled: nothing uploaded, the slot reloaded all the same.
    fileAnswers = {""};
    menu(3, "pic_import");
    EXPECT_EQ(requestsOf("saveTruckImage"), 1u);
    // One reload from the successful import and one from the cancelled one.
    EXPECT_EQ(sent("300").size(), before + 2);

    // Refused by the server: shown, and reloaded.
    service.on("Fahrzeuge", "saveTruckImage", ztreply::error(3, QStringLiteral("Bild zu groß")));
    fileAnswers = {file};
    menu(3, "pic_import");
    EXPECT_EQ(requestsOf("saveTruckImage"), 2u);
    // The error text of the reply has to reach the user, and the slot is then fetched a third
    // time.
    ASSERT_FALSE(shown.errors.empty());
    EXPECT_TRUE(shown.errors.back().text.contains("Bild zu groß"));
    EXPECT_EQ(sent("300").size(), before + 3);
}

} // namespace
