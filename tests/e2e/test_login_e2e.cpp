// The program as a user starts it: zantor-testserver with the demo data,
// then zantor, which logs in through its own login dialog and ends with a
// picture of its main window.

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int kRunMs = 240000;

// Pixels of the picture within a small distance of the colour: a grey window
// holds none of a page's coloured block.
int pixelsOf(const QImage &picture, QColor colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 12 && qAbs(c.green() - colour.green()) <= 12 &&
                qAbs(c.blue() - colour.blue()) <= 12)
                ++count;
        }
    return count;
}

// The coloured heads of the demo pages (tests/fixtures/demo/pages).
const QColor kNewsHead(0xd6, 0x6e, 0x1e);
const QColor kStatisticsHead(0x2e, 0x8b, 0x57);
// A block of at least 300 x 40 pixels.
constexpr int kBlockPixels = 12000;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        server.setProgram(QStringLiteral(ZANTOR_TESTSERVER_BIN));
        server.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                             QStringLiteral(ZANTOR_FIXTURES "/demo")});
        server.start();
        ASSERT_TRUE(server.waitForStarted());
        ASSERT_TRUE(server.waitForReadyRead(10000)) << "the server names its address";
        const QString line = QString::fromUtf8(server.readLine());
        const auto m = QRegularExpression(QStringLiteral("listening on (\\S+:\\d+)")).match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        address = m.captured(1);
        // The start-up needs a report folder; a fresh workstation would ask.
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
        QDir().mkpath(QStringLiteral(ZANTOR_E2E_ARTEFACTS));
    }
    void TearDown() override {
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
    }

    struct Run {
        int exitCode = -1;
        QString log;
    };
    // xvfb-run -a can lose the race for a display number to another one
    // starting at the same moment: that start is tried once more.
    Run runClient(const QString &credentials, const QString &screenshot,
                  const QString &menu = QString(), const QString &scenario = QString()) {
        Run run = runOnce(credentials, screenshot, menu, scenario);
        if (run.log.contains(QLatin1String("xvfb-run: error")))
            run = runOnce(credentials, screenshot, menu, scenario);
        return run;
    }
    Run runOnce(const QString &credentials, const QString &screenshot, const QString &menu,
                const QString &scenario) {
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZANTOR_DEMO_SERVER"), address);
        env.insert(QStringLiteral("ZANTOR_E2E_LOGIN"), credentials);
        env.insert(QStringLiteral("ZANTOR_E2E_SCREENSHOT"), screenshot);
        env.insert(QStringLiteral("ZANTOR_E2E_MENU"), menu);
        env.insert(QStringLiteral("ZANTOR_E2E_SCENARIO"), scenario);
        env.remove(QStringLiteral("ZANTOR_E2E_STAY"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (!xvfb.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            client.setProgram(xvfb);
            client.setArguments({QStringLiteral("-a"), QStringLiteral("-s"),
                                 QStringLiteral("-screen 0 1600x1000x24"),
                                 QStringLiteral(ZANTOR_BIN)});
        } else {
            client.setProgram(QStringLiteral(ZANTOR_BIN));
        }
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::MergedChannels);
        // A group of its own, so that a run that hangs ends with its X server:
        // killing xvfb-run alone would leave Xvfb running.
        client.setChildProcessModifier([] { ::setpgid(0, 0); });
        client.start();
        Run run;
        if (!client.waitForStarted() || !client.waitForFinished(kRunMs)) {
            if (client.processId() > 0)
                ::kill(-pid_t(client.processId()), SIGKILL);
            client.kill();
            client.waitForFinished();
            run.log = QString::fromUtf8(client.readAll());
            return run;
        }
        run.exitCode = client.exitCode();
        run.log = QString::fromUtf8(client.readAll());
        return run;
    }
    // Everything the server wrote, once it has ended.
    QString serverLog() {
        server.terminate();
        server.waitForFinished(5000);
        return QString::fromUtf8(server.readAllStandardError());
    }

    QProcess server;
    QString address;
    QTemporaryDir reports;
};

} // namespace

TEST_F(EndToEnd, DemoUserLogsInAndReachesTheMainWindow) {
    const QString shot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window.png");
    const QString menuShot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window-statOnline.png");
    QFile::remove(shot);
    QFile::remove(menuShot);
    const QString customerShot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window-kunde.png");
    const QString contractShot =
        QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window-mietvertrag.png");
    const QString returnShot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window-uebergabe.png");
    QFile::remove(customerShot);
    QFile::remove(contractShot);
    QFile::remove(returnShot);
    const Run run = runClient(QStringLiteral("demo:demo"), shot, QStringLiteral("statOnline"),
                              QStringLiteral("kunde,mietvertrag,uebergabe,mietrechnung"));
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: menus: Fahrzeugstamm|Vermietung")))
        << run.log.toStdString();
    // German under the German session language.
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: user line: Benutzer Dora Demo auf Server "
                                                "Zantor Demo, Standort Hamburg, Mandant Demo "
                                                "Nutzfahrzeuge GmbH")))
        << run.log.toStdString();
    // The start-up's news window shows its page, and so does a page opened
    // from the menu afterwards.
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 400);
    EXPECT_GE(pixelsOf(picture, kNewsHead), kBlockPixels) << "news window stayed grey";
    const QImage menuPicture(menuShot);
    ASSERT_FALSE(menuPicture.isNull()) << run.log.toStdString();
    EXPECT_GE(pixelsOf(menuPicture, kStatisticsHead), kBlockPixels)
        << "statistics window stayed grey";

    // The customer way: the form from the menu, a new customer saved and found
    // again through the customer picker.
    const auto saved =
        QRegularExpression(QStringLiteral("zantor: customer saved: (\\d+)")).match(run.log);
    ASSERT_TRUE(saved.hasMatch()) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: customer picked: ") + saved.captured(1) +
                                 QStringLiteral("#Fjord Frachten GmbH")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: scenario kunde done")))
        << run.log.toStdString();
    const QImage customerPicture(customerShot);
    ASSERT_FALSE(customerPicture.isNull()) << run.log.toStdString();
    // The form's read-only boxes are pale yellow: the window was drawn.
    EXPECT_GE(pixelsOf(customerPicture, QColor(255, 255, 192)), 2000) << "customer form missing";

    // The contract way: a new rental contract from the menu for that customer
    // and a demo vehicle, saved, its number shown.
    const auto contract =
        QRegularExpression(QStringLiteral("zantor: contract saved: (\\d+) for customer (\\d+)"))
            .match(run.log);
    ASSERT_TRUE(contract.hasMatch()) << run.log.toStdString();
    EXPECT_EQ(contract.captured(2), saved.captured(1)) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: scenario mietvertrag done")))
        << run.log.toStdString();
    const QImage contractPicture(contractShot);
    ASSERT_FALSE(contractPicture.isNull()) << run.log.toStdString();
    EXPECT_GE(pixelsOf(contractPicture, QColor(255, 255, 192)), 2000) << "contract form missing";

    // That contract handed over and returned through the server's pages with
    // the kilometre readings typed in; the management window shows it back.
    const QString number = contract.captured(1);
    for (const QString &line :
         {QStringLiteral("zantor: contract handed over: ") + number,
          QStringLiteral("zantor: contract returned: ") + number,
          QStringLiteral("zantor: contract %1 shown: status 2, km 48310 to 49125").arg(number),
          QStringLiteral("zantor: scenario uebergabe done")})
        EXPECT_TRUE(run.log.contains(line)) << line.toStdString() << "\n" << run.log.toStdString();
    const QImage returnPicture(returnShot);
    ASSERT_FALSE(returnPicture.isNull()) << run.log.toStdString();
    EXPECT_GE(pixelsOf(returnPicture, QColor(255, 255, 192)), 2000) << "management window missing";

    // The rent invoice of the returned contract, saved and shown as the
    // server's PDF.
    const auto rent =
        QRegularExpression(QStringLiteral("zantor: rent invoice saved: (\\d+) for ([^\\n]*) with "
                                          "(\\d+) positions"))
            .match(run.log);
    ASSERT_TRUE(rent.hasMatch()) << run.log.toStdString();
    EXPECT_GE(rent.captured(3).toInt(), 1) << run.log.toStdString();
    const QString pdfFile = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window-mietrechnung.pdf");
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: rent invoice printed: ") + pdfFile))
        << run.log.toStdString();
    QPdfDocument pdf;
    pdf.load(pdfFile);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(pdf.pageCount(), 1);
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Rechnung ") + rent.captured(1)))
        << pdf.getAllText(0).text().toStdString();

    const QString log = serverLog();
    for (const char *step :
         {"answered login/doLogin", "answered Login/getTranslation", "transaction 251",
          "answered RechteController/getUserClientRechte", "answered KundenController/saveKunde",
          "answered KundenController/doGetList", "answered fahrzeuge/doGetFahrzeug",
          "answered MietpreiseController/doGetPreise", "page Mietvertrag/getBausteineTab",
          "answered Mietvertrag/saveClientMietvertrag", "page checkout/doShowCheckoutForm",
          "page checkout/doSaveCheckout", "page checkin/doSaveCheckin",
          "answered Mietvertrag/doGetContract", "answered RechnungController/doSaveRechnung",
          "document RechnungController/printRechnung"})
        EXPECT_TRUE(log.contains(QLatin1String(step))) << step << "\n" << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("updated mietvertraege ") + number), 2) << log.toStdString();
    // The report projects arrived in the server's folder.
    EXPECT_TRUE(QFileInfo::exists(reports.path() + u'/' + address.replace(u':', u'_') +
                                  QStringLiteral("/de/mietvertrag.lst")));
}

TEST_F(EndToEnd, AVehicleTypedIntoTheVehicleWindowIsSavedAndFoundAgain) {
    const QString shot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/vehicle.png");
    const QString vehicleShot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/vehicle-vehicle.png");
    QFile::remove(vehicleShot);
    const Run run =
        runClient(QStringLiteral("demo:demo"), shot, QString(), QStringLiteral("vehicle"));
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    // The server asked once, the new vehicle got its number, and the search
    // by its plate in a second window opened it again.
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: box \"Bitte bestätigen\"")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: vehicle saved as N-1001")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: vehicle search found N-1001 HH-E2E 1")))
        << run.log.toStdString();
    // The vehicle window is on the picture, its availability in green.
    const QImage picture(vehicleShot);
    ASSERT_FALSE(picture.isNull()) << run.log.toStdString();
    EXPECT_GE(pixelsOf(picture, QColor(0, 255, 0)), 2000) << "no vehicle window on the picture";
    const QString log = serverLog();
    for (const char *step : {"asked fahrzeuge/doSaveFahrzeug", "answered fahrzeuge/doSaveFahrzeug",
                             "answered Fahrzeuge/getFahrzeugListe"})
        EXPECT_TRUE(log.contains(QLatin1String(step))) << step << "\n" << log.toStdString();
}

// The invoice at the end of a rental's way: opened as a page link opens it,
// a position added, saved, and printed as the server's PDF.
TEST_F(EndToEnd, InvoiceIsEditedSavedAndPrinted) {
    const QString shot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/invoice.png");
    const QString invoiceShot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/invoice-rechnung.png");
    QFile::remove(invoiceShot);
    const Run run =
        runClient(QStringLiteral("demo:demo"), shot, QString(), QStringLiteral("rechnung"));
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    for (const char *line :
         {"zantor: invoice opened: Nordbau Transporte GmbH",
          "zantor: invoice saved: 4711 with 4 positions, total 4160,24",
          "zantor: invoice printed: Rechnung_20260117.pdf", "zantor: scenario rechnung done"})
        EXPECT_TRUE(run.log.contains(QLatin1String(line))) << line << "\n" << run.log.toStdString();
    const QImage picture(invoiceShot);
    ASSERT_FALSE(picture.isNull()) << run.log.toStdString();
    EXPECT_GT(picture.width(), 400);
    const QString log = serverLog();
    for (const char *step :
         {"answered RechnungController/getRechnung", "answered RechnungController/doSaveRechnung",
          "document RechnungController/printRechnung"})
        EXPECT_TRUE(log.contains(QLatin1String(step))) << step << "\n" << log.toStdString();
}

TEST_F(EndToEnd, WrongPasswordStaysAtTheLogin) {
    const Run run = runClient(QStringLiteral("demo:falsch"), QString());
    EXPECT_EQ(run.exitCode, 2) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("Benutzername / Passwortkombination ungültig!")))
        << run.log.toStdString();
    EXPECT_TRUE(serverLog().contains(QStringLiteral("refused login/doLogin")));
}
