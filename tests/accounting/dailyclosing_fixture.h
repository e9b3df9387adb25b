#pragma once

// The daily closing window against the stand-in server: a batch that exports
// well, the folder dialog answered from a member, the check answer settable.

#include "accounting_fixture.h"

#include "accounting/invoicelistmodel.h"
#include "accounting/tagesabschluss.h"
#include "platform/webview/webview.h"
#include "shell/dirselect.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <optional>

using Row = ztreply::Row;

inline Row invoice(const char *nr, const char *datum, const char *fehler = "",
                   const char *fahrzeug = "") {
    return {{"rechnungsnummer", nr}, {"Rechnungsnummer_frei", QStringLiteral("RE-%1").arg(nr)},
            {"Datum", datum},        {"Kundennummer", "10001"},
            {"Kunde", "Nordbau"},    {"Kennzeichen", "HH-ZT 1"},
            {"fehler", fehler},      {"Fahrzeugnr", fahrzeug}};
}

class DailyClosing : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        QDir().mkpath(exportFolder());
        settingsStore().set(QStringLiteral("Mandant:id_datev_format"), Variant("3"));
        service.on("BuchhaltungController", "doRechnungslauf",
                   [this](const ClientRequest &) { return checkAnswer; });
        Dirselect::setTestHook([this](const QString &start) {
            folderStarts << start;
            return folderAnswer;
        });
        SetUpAnswers();
    }
    // The answers of a batch that exports well.
    void SetUpAnswers() {
        service.on(
            "BuchhaltungController", "getAbschlussListe",
            ztreply::rows(
                {{{"Vorlaufnr", "17"}, {"Datum", "2026-02-03"}, {"Bearbeiter", "Dora Demo"}},
                 {{"Vorlaufnr", "12"}, {"Datum", "2026-01-04"}, {"Bearbeiter", "Dora Demo"}}}));
        service.on("BuchhaltungController", "doGetBuchungsVorlauf", [](const ClientRequest &r) {
            const QString id = r.param("id_abschluss");
            return ztreply::rows({{{"Rechnungsnr", "RE-" + id + "-2"}, {"Sollkonto", "10000"}},
                                  {{"Rechnungsnr", "RE-" + id + "-1"}, {"Sollkonto", "10001"}}});
        });
        service.on("BuchhaltungController", "doProcessBuchungen",
                   ztreply::rows({{{"id_abschluss", "23"}}}));
        service.on(
            "Mandant", "doGetMandant",
            ztreply::rows(
                {{{"beraternr", " 1234567 "}, {"mandantennr", "12345"}, {"kontenlaenge", "4"}}}));
        service.on("BuchhaltungController", "getExportAbschlussFileName",
                   ztreply::rows({{{"name", "EXTF_Buchungsstapel_23.csv"}}}));
        posts.on("BuchhaltungController", "doExportAbschluss",
                 PdfService::Document{200, "text/csv", "EXTF;700;21\r\n"});
        posts.on("BuchhaltungController", "doExportBelege",
                 PdfService::Document{200, "application/zip", "PK\x03\x04zip"});
        folderAnswer = exportFolder();
    }
    void TearDown() override {
        Dirselect::setTestHook({});
        AccountingTest::TearDown();
    }
    Tagesabschluss *window() {
        if (!ZTWindow::sharedIfOpen<Tagesabschluss>()) {
            EXPECT_TRUE(windows::open(QStringLiteral("Tagesabschluss")));
        }
        return ZTWindow::sharedIfOpen<Tagesabschluss>();
    }
    QString text(const char *name) { return child<QLineEdit>(window(), name)->text(); }
    bool exportEnabled() { return child<QPushButton>(window(), "exportieren")->isEnabled(); }
    InvoiceListModel *model(const char *list) {
        return static_cast<InvoiceListModel *>(child<QTreeView>(window(), list)->model());
    }
    QStringList keys(const char *list) {
        QStringList out;
        for (int r = 0; r < model(list)->rowCount(); ++r)
            out << model(list)->key(r);
        return out;
    }
    void check(std::string answer) {
        checkAnswer = std::move(answer);
        click(window(), "pruefen");
    }
    void doubleClick(const char *list, int row) {
        auto *view = child<QTreeView>(window(), list);
        emit view->doubleClicked(view->model()->index(row, 0));
    }
    // The chosen folder lies one below the temporary one, so a name that
    // leaves it is seen.
    QString exportFolder() const { return folder.filePath(QStringLiteral("export")); }
    QString file(const QString &name) const { return exportFolder() + u'/' + name; }
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList actions() const {
        QStringList out;
        for (const ClientRequest &r : service.requests())
            out << r.action();
        return out;
    }

    std::string checkAnswer = ztreply::emptyData();
    QTemporaryDir folder;
    QString folderAnswer;
    QStringList folderStarts;
};
