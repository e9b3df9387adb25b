#include "core/ztbox.h"
#include "demoserver.h"
#include "net/module4_rights.h"
#include "platform/report/reportoptionsdialog.h"
#include "print/druckmodul.h"
#include "print/report/printfixture.h"
#include "shell/reportsync.h"
#include "support/shownwindows.h"

#include <QDir>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <thread>

namespace {

using Print = std::function<void()>;

// zantor-testserver's fixtures: the report projects arrive through the
// start-up's synchronisation, every document prints with its own layout.
class DemoPrints : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        setReportEngine(nullptr);
        engine = nullptr;
        demo.install(http);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        settingsStore().set(QStringLiteral("User:standort_firma"),
                            QStringLiteral("Demo Nutzfahrzeuge GmbH, Standort Hamburg"));
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
        QDir().mkpath(Module4::getReportPath());
        ReportSync::synchronise();
        ReportDialogs::setExecHook([](QDialog &dialog) {
            if (auto *options = qobject_cast<ReportOptionsDialog *>(&dialog))
                options->setTarget(ReportOutput::Target::PdfFile);
            return int(QDialog::Accepted);
        });
        ReportDialogs::setFileHook([this](const QString &, const QString &) { return out(); });
        haupt->show();
    }
    void TearDown() override {
        http.stop();
        thread.join();
        session().mandantName.clear();
        deleteSetting(QStringLiteral("Bilder"));
        deleteSetting(QStringLiteral("Reports"));
        PrintFixture::TearDown();
    }
    QString out() const { return QDir(reports.path()).filePath(QStringLiteral("out.pdf")); }
    QString printed() {
        QPdfDocument pdf;
        if (pdf.load(out()) != QPdfDocument::Error::None)
            return QStringLiteral("<no pdf>");
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text() + u'\n';
        return text;
    }

    QTemporaryDir reports;
    QTemporaryDir pictures;
    DemoServer demo{QStringLiteral(ZANTOR_FIXTURES "/demo")};
    httplib::Server http;
    std::thread thread;
    int port = 0;
    ShownWindows shown;
};

} // namespace

TEST_F(DemoPrints, RentalPapersPrintWithTheirLayouts) {
    struct Case {
        const char *name;
        Print print;
        QStringList texts;
    };
    const Case cases[] = {
        {"contract",
         [] { Druckmodul::druckMietvertrag(42, 0); },
         {"Mietvertrag Nr. MV-2026-0042", "WMA06XZZ7NP321654", "ZB-4471123", "346 kW / 470 PS"}},
        {"transfer agreement",
         [] { Druckmodul::druckMietvertrag(42, 0, {}, 1); },
         {"Überlassungsvertrag", "Demo Nutzfahrzeuge GmbH, Standort Hamburg", "HH-DN 815"}},
        {"hand-over protocol",
         [] { Druckmodul::druckCheckout(42, 0); },
         {"Übergabeprotokoll", "48.250 km", "Kratzer an der Beifahrertür"}},
        {"return protocol",
         [] { Druckmodul::druckCheckin(42, 0); },
         {"Rücknahmeprotokoll", "61.930 km", "wird nachberechnet"}},
        {"rental terms",
         [] { Druckmodul::druckAgb(42, 0); },
         {"Allgemeine Mietbedingungen", "Hafenstraße"}},
        {"insurance assignment",
         [] { Druckmodul::druckZession(42, 0); },
         {"Abtretung von Versicherungsansprüchen", "Spedition Nordlicht GmbH"}},
        {"LSVA form", [] { Druckmodul::druckLsva(42, 0); }, {"LSVA-Formular", "WMA06XZZ7NP321654"}},
        {"usage hints",
         [] { Druckmodul::druckHinweise(42, 0); },
         {"Nutzungshinweise", "Fahrerkarte"}},
        {"rental offer",
         [] { Druckmodul::druckMietangebot(7, 0); },
         {"Mietangebot Nr. MA-2026-0007", "2.950,00 €"}},
    };
    settingsStore().set(QStringLiteral("User:standort_strasse"), QStringLiteral("Hafenstraße 1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out());
        haupt->setStatusPanel(2, QString());
        c.print();
        const QString text = printed();
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(haupt->statusPanel(2).contains(QStringLiteral("Standardlayout")))
            << haupt->statusPanel(2).toStdString();
    }
    // The offer's card fetched its vehicle picture.
    EXPECT_TRUE(QFileInfo::exists(QDir(pictures.path()).filePath(QStringLiteral("815-1.jpg"))));
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(DemoPrints, InvoiceRepairOrderAndDataSheetPrintWithTheirLayouts) {
    struct Case {
        const char *name;
        Print print;
        int answer; // 0: no question
        QStringList texts;
        QStringList absent;
    };
    bool batch = false;
    const Case cases[] = {
        {"invoice as copy",
         [&] { Druckmodul::druckRechnung(17, 0, {}, &batch); },
         ZTBox::vbYes,
         {"KOPIE – Rechnung RE-2026-0017", "Debitor: 10001", "Sachkonto: 8400", "3.308,20 €"},
         {}},
        {"invoice, no copy",
         [&] { Druckmodul::druckRechnung(17, 0, {}, &batch); },
         ZTBox::vbNo,
         {"Rechnung RE-2026-0017", "Mehrkilometer"},
         {"KOPIE"}},
        {"repair order with costs",
         [] { Druckmodul::druckBestellung(31, 0); },
         ZTBox::vbYes,
         {"Auftragsfreigabe Nr. RA-2026-0031", "Bremsbeläge vorne prüfen",
          "Maximal freigegebener Betrag: 1.500,00 €"},
         {}},
        {"repair order without costs",
         [] { Druckmodul::druckBestellung(31, 0); },
         ZTBox::vbNo,
         {"Motoröl 10W-40"},
         {"1.500,00"}},
        {"data sheet",
         [] { Druckmodul::druckFahrzeugkarte(815, 0); },
         0,
         {"MAN TGX 18.470 4x2 BLS", "WMA06XZZ7NP321654", "Retarder", "89.900,00 €"},
         {"<li>"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZTBoxAnswers answers;
        if (c.answer)
            answers.push(c.answer);
        QFile::remove(out());
        haupt->setStatusPanel(2, QString());
        c.print();
        EXPECT_EQ(answers.asked().size(), c.answer ? 1u : 0u);
        const QString text = printed();
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString &t : c.absent)
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(haupt->statusPanel(2).contains(QStringLiteral("Standardlayout")))
            << haupt->statusPanel(2).toStdString();
    }
    for (const char *picture : {"815-1.jpg", "815-2.jpg"})
        EXPECT_TRUE(QFileInfo::exists(QDir(pictures.path()).filePath(QString::fromLatin1(picture))))
            << picture;
    EXPECT_TRUE(shown.errors.empty());
}
