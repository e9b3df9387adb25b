// The program as a user starts it: zantor-testserver with the demo data,
// then zantor-e2e, the program with the drivers of the user's way, which
// logs in through its own login dialog and ends with a picture of its main
// window. The shipped zantor carries none of those drivers.

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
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

// The value of the run's line "zantor: <key>: <value>" (the first one).
QString said(const QString &log, const char *key) {
    const QString head = QStringLiteral("zantor: ") + QLatin1String(key) + QStringLiteral(": ");
    for (const QString &line : log.split(u'\n'))
        if (line.startsWith(head))
            return line.mid(head.size()).trimmed();
    return {};
}

QStringList saidAll(const QString &log, const char *key) {
    const QString head = QStringLiteral("zantor: ") + QLatin1String(key) + QStringLiteral(": ");
    QStringList out;
    for (const QString &line : log.split(u'\n'))
        if (line.startsWith(head))
            out << line.mid(head.size()).trimmed();
    return out;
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
                  const QString &menu = QString(), const QString &scenario = QString(),
                  const QString &program = QStringLiteral(ZANTOR_E2E_BIN)) {
        Run run = runOnce(credentials, screenshot, menu, scenario, program);
        if (run.log.contains(QLatin1String("xvfb-run: error")))
            run = runOnce(credentials, screenshot, menu, scenario, program);
        return run;
    }
    Run runOnce(const QString &credentials, const QString &screenshot, const QString &menu,
                const QString &scenario, const QString &program) {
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
                                 QStringLiteral("-screen 0 1600x1000x24"), program});
        } else {
            client.setProgram(program);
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

// The automatic login and the automatic answers to message boxes live in
// zantor-e2e only: none of the shipped program's files knows their switches.
TEST(ShippedProgram, CarriesNoAutomaticLoginOrAnswers) {
    const auto mentions = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll().contains(text);
    };
    for (const QString &path : QStringLiteral(ZANTOR_SHIPPED_FILES).split(u'|')) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(mentions(path, "ZANTOR_E2E_LOGIN"));
        EXPECT_FALSE(mentions(path, "ZANTOR_E2E_"));
    }
    EXPECT_TRUE(mentions(QStringLiteral(ZANTOR_E2E_BIN), "ZANTOR_E2E_LOGIN"))
        << "the drivers are linked into zantor-e2e";
}

// The login, the main window with its pages, then the user's way from a new
// customer and a new vehicle through a rental contract, its hand-over and
// return, to the final rent invoice and its PDF (tests/e2e/drivers): what
// the windows showed must tell one story.
TEST_F(EndToEnd, DemoUserLogsInAndWalksFromCustomerToPrintedInvoice) {
    const QString shot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window.png");
    const QStringList steps = {QStringLiteral("kunde"),          QStringLiteral("fahrzeug"),
                               QStringLiteral("mietvertrag"),    QStringLiteral("uebergabe"),
                               QStringLiteral("ruecknahme"),     QStringLiteral("mietrechnung"),
                               QStringLiteral("rechnungsdruck"), QStringLiteral("dokumentation")};
    const auto artefact = [](const QString &suffix) {
        return QStringLiteral(ZANTOR_E2E_ARTEFACTS "/main-window-") + suffix;
    };
    QFile::remove(shot);
    QFile::remove(artefact(QStringLiteral("statOnline.png")));
    for (const QString &step : steps)
        QFile::remove(artefact(step + QStringLiteral(".png")));
    QFile::remove(artefact(QStringLiteral("rechnung.pdf")));
    const Run run = runClient(QStringLiteral("demo:demo"), shot, QStringLiteral("statOnline"),
                              steps.join(u','), QStringLiteral(ZANTOR_E2E_BIN));
    const std::string log = run.log.toStdString();
    ASSERT_EQ(run.exitCode, 0) << log;
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: menus: Fahrzeugstamm|Vermietung"))) << log;
    // German under the German session language.
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: user line: Benutzer Dora Demo auf Server "
                                                "Zantor Demo, Standort Hamburg, Mandant Demo "
                                                "Nutzfahrzeuge GmbH")))
        << log;
    // The start-up's news window shows its page, and so does a page opened
    // from the menu afterwards.
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 400);
    EXPECT_GE(pixelsOf(picture, kNewsHead), kBlockPixels) << "news window stayed grey";
    const QImage menuPicture(artefact(QStringLiteral("statOnline.png")));
    ASSERT_FALSE(menuPicture.isNull()) << log;
    EXPECT_GE(pixelsOf(menuPicture, kStatisticsHead), kBlockPixels)
        << "statistics window stayed grey";
    for (const QString &step : steps)
        EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: scenario %1 done").arg(step)))
            << step.toStdString() << "\n"
            << log;

    // The customer: saved, found by part of its name with its telephone,
    // and opened again with the debtor number the server gave it.
    const QString customer = said(run.log, "customer saved");
    ASSERT_FALSE(customer.isEmpty()) << log;
    EXPECT_EQ(said(run.log, "customer picked"),
              customer + QStringLiteral("#Fjord Frachten GmbH, telefon 0461 9988770"));
    EXPECT_EQ(said(run.log, "customer reloaded"), customer + QStringLiteral(", debitor D-") +
                                                      customer +
                                                      QStringLiteral(", telefon 0461 9988770"));
    // The vehicle: saved with its reading, found by the beginning of its plate.
    const auto vehicle = QRegularExpression(QStringLiteral("^(\\S+), id (\\d+), km 12500$"))
                             .match(said(run.log, "vehicle saved"));
    ASSERT_TRUE(vehicle.hasMatch()) << log;
    EXPECT_EQ(said(run.log, "vehicle found"), vehicle.captured(1) + QStringLiteral(" HH-NC 76"));

    // The contract for both, the last seven days.
    const auto contract = QRegularExpression(QStringLiteral("^(\\d+) for customer (\\d+), vehicle "
                                                            "(\\d+), from (\\S+) to (\\S+), "))
                              .match(said(run.log, "contract saved"));
    ASSERT_TRUE(contract.hasMatch()) << log;
    const QString number = contract.captured(1);
    EXPECT_EQ(contract.captured(2), customer);
    EXPECT_EQ(contract.captured(3), vehicle.captured(2));
    const QDate begin = QDate::fromString(contract.captured(4), Qt::ISODate);
    const QDate end = QDate::fromString(contract.captured(5), Qt::ISODate);
    ASSERT_TRUE(begin.isValid() && end.isValid()) << log;
    EXPECT_EQ(begin.daysTo(end), 6);

    // The hand-over page speaks of that contract, its first day, the
    // vehicle's reading and the customer's contact; the return page of today.
    EXPECT_EQ(said(run.log, "hand-over page"),
              QStringLiteral("contract %1, customer Fjord Frachten GmbH, date %2, km 12500, "
                             "driver Maren Lorenzen")
                  .arg(number, contract.captured(4)));
    EXPECT_TRUE(said(run.log, "return page")
                    .startsWith(QStringLiteral("contract %1, customer Fjord Frachten GmbH, "
                                               "date %2, km 12500")
                                    .arg(number, QDate::currentDate().toString(Qt::ISODate))))
        << log;
    const auto shown =
        QRegularExpression(QStringLiteral("^(\\d+), status 2, from (\\S+) to (\\S+), "
                                          "handed over (\\S+) at 12500 km, returned "
                                          "(\\S+) at 13375 km$"))
            .match(said(run.log, "contract shown"));
    ASSERT_TRUE(shown.hasMatch()) << log;
    EXPECT_EQ(shown.captured(1), number);
    for (const int i : {4, 5})
        EXPECT_GE(QDate::fromString(shown.captured(i), Qt::ISODate), begin) << log;

    // The final invoice bills exactly the contract's days, for a positive sum.
    EXPECT_EQ(said(run.log, "contract invoices before"), QStringLiteral("none"));
    EXPECT_EQ(said(run.log, "invoice button"), QStringLiteral("Abschlussrechnung erstellen"));
    EXPECT_EQ(said(run.log, "invoice period"),
              contract.captured(4) + QStringLiteral(" to ") + contract.captured(5));
    const QStringList positions = saidAll(run.log, "invoice position");
    ASSERT_GE(positions.size(), 1) << log;
    const QStringList rent = positions.front().split(u'|');
    ASSERT_EQ(rent.size(), 5);
    EXPECT_EQ(rent[0], QString::number(begin.daysTo(end) + 1));
    EXPECT_EQ(rent[1], QStringLiteral("Tag"));
    EXPECT_TRUE(rent[2].startsWith(
        QStringLiteral("Miete vom %1 bis %2 ").arg(contract.captured(4), contract.captured(5))))
        << rent[2].toStdString();
    for (const QString &p : positions)
        EXPECT_FALSE(p.split(u'|').value(4).startsWith(u'-')) << p.toStdString();
    const auto invoice =
        QRegularExpression(QStringLiteral("^(\\d+), number (\\d+), customer Fjord Frachten "
                                          "GmbH, net (\\S+), total (\\S+)$"))
            .match(said(run.log, "invoice saved"));
    ASSERT_TRUE(invoice.hasMatch()) << log;
    const QString total = invoice.captured(4);
    EXPECT_GT(QLocale(QLocale::German).toDouble(total), 0) << total.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("box \"Bitte prüfen\""))) << "a refuel charge";
    // The contract's invoice list names exactly that invoice afterwards.
    EXPECT_EQ(said(run.log, "contract invoices after"),
              QStringList({invoice.captured(2), QStringLiteral("Abschlussrechnung"),
                           QString::number(QLocale(QLocale::German).toDouble(total), 'f', 2),
                           contract.captured(4), contract.captured(5)})
                  .join(u'|'));

    // The printed PDF carries the customer, every position and the total.
    const QString pdfFile = artefact(QStringLiteral("rechnung.pdf"));
    EXPECT_EQ(said(run.log, "invoice printed"), pdfFile);
    QPdfDocument pdf;
    pdf.load(pdfFile);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    const QString text = pdf.getAllText(0).text().simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Fjord Frachten GmbH"))) << text.toStdString();
    for (const QString &p : positions)
        EXPECT_TRUE(text.contains(p.split(u'|').value(2).simplified())) << p.toStdString() << "\n"
                                                                        << text.toStdString();
    EXPECT_TRUE(text.contains(total + QStringLiteral(" €"))) << text.toStdString();
    const QImage firstPage = pdf.render(0, QSize(794, 1123));
    ASSERT_FALSE(firstPage.isNull());
    EXPECT_TRUE(firstPage.save(artefact(QStringLiteral("rechnung-seite1.png"))));

    // The pictures of the hand-over page and of the invoice window were drawn.
    for (const char *step : {"uebergabe.png", "mietrechnung.png"}) {
        const QImage stepPicture(artefact(QLatin1String(step)));
        ASSERT_FALSE(stepPicture.isNull()) << step;
        EXPECT_GE(pixelsOf(stepPicture, QColor(255, 255, 255)), kBlockPixels) << step;
    }

    // The manual of the "?" menu is the server's PDF, drawn by the viewer
    // (its dark frame around the page).
    EXPECT_TRUE(said(run.log, "manual shown").endsWith(QStringLiteral("/zantor/doc/zantor.pdf")))
        << log;
    const QImage manual(artefact(QStringLiteral("dokumentation.png")));
    ASSERT_FALSE(manual.isNull()) << log;
    EXPECT_GE(pixelsOf(manual, QColor(0x32, 0x36, 0x39)), kBlockPixels) << "manual not drawn";

    const QString serverText = serverLog();
    for (const char *step :
         {"answered login/doLogin", "answered Login/getTranslation", "transaction 251",
          "answered RechteController/getUserClientRechte", "answered KundenController/saveKunde",
          "answered KundenController/doGetList", "answered fahrzeuge/doSaveFahrzeug",
          "answered fahrzeuge/doGetFahrzeug", "answered MietpreiseController/doGetPreise",
          "page Mietvertrag/getBausteineTab", "answered Mietvertrag/saveClientMietvertrag",
          "page checkout/doShowCheckoutForm", "page checkout/doSaveCheckout",
          "page checkin/doSaveCheckin", "answered Mietvertrag/doGetContract",
          "answered Mietvertrag/doGetInvoiceList", "answered RechnungController/doSaveRechnung",
          "document RechnungController/printRechnung", "document doc/zantor.pdf"})
        EXPECT_TRUE(serverText.contains(QLatin1String(step))) << step << "\n"
                                                              << serverText.toStdString();
    // The report projects arrived in the server's folder.
    EXPECT_TRUE(QFileInfo::exists(reports.path() + u'/' + address.replace(u':', u'_') +
                                  QStringLiteral("/de/mietvertrag.lst")));
}

TEST_F(EndToEnd, AVehicleTypedIntoTheVehicleWindowIsSavedAndFoundAgain) {
    const QString shot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/vehicle.png");
    const QString vehicleShot = QStringLiteral(ZANTOR_E2E_ARTEFACTS "/vehicle-vehicle.png");
    QFile::remove(vehicleShot);
    const Run run = runClient(QStringLiteral("demo:demo"), shot, QString(),
                              QStringLiteral("vehicle"), QStringLiteral(ZANTOR_E2E_BIN));
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    // The server asked once, the new vehicle got its number, and the search
    // by its plate in a second window opened it again.
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: box \"Bitte bestätigen\"")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: vehicle saved as 51001")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("zantor: vehicle search found 51001 HH-E2E 1")))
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
    const Run run = runClient(QStringLiteral("demo:demo"), shot, QString(),
                              QStringLiteral("rechnung"), QStringLiteral(ZANTOR_E2E_BIN));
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
