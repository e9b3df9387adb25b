// The invoice editor's hot paths: the totals over 500 positions (goal
// <= 1 ms: they run on every key typed into a percentage box), loading an
// invoice of 500 positions from a local server (goal <= 100 ms), and applying
// or deleting a position of an invoice of 1,000 (goal <= 5 ms each).

#include "core/session.h"
#include "invoice/positionrow.h"
#include "invoice/showrechnung.h"
#include "net/replyparser.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

// Measures the showrechnung window from two sides. The totals, apply and delete benchmarks fill
// ListView1 directly through appendPosition and work the window by its boxes and buttons, found by
// object name. The loading benchmark starts an HTTP server on a thread of its own and points the
// session at it, so rechshow makes a real request. main sets up the application and the VAT
// setting first, then prints each time that was measured.
constexpr int kPositions = 500;

// One reply row per position, each carrying the invoice's header.
std::string invoiceReply() {
    const std::vector<std::pair<const char *, const char *>> header = {
        {"rechnungsnr", "4711"}, {"rechnungnr_frei", "20260117"},
        {"datum", "2026-12-01"}, {"rechnungsart", "5"},
        {"gedruckt", "1"},       {"kunde", "Spedition Nord"},
        {"kundennr", "10023"},   {"strasse", "Hafenweg 3"},
        {"plz", "20457"},        {"ort", "Hamburg"},
        {"rabattpro", "5"},      {"rabattabs", "0"},
        {"endbetrag", "0"},      {"mwstsatz", "19"},
        {"id_zahlart", "1"},     {"is_printed", "0"},
        {"invoice_mail", "1"},   {"id_rechnungstyp", "0"}};
    QString data;
    for (int i = 0; i < kPositions; ++i) {
        data += QLatin1String("<ROW>");
        for (const auto &[name, value] : header)
            data += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), QLatin1String(value));
        // The total is the quantity times 12.5: i = 9 gives quantity 3 and total 37.5. The
        // description contains an ampersand, so it has to pass through encodeEntities before it
        // goes into the markup.
        data += QStringLiteral("<anzahl>%1</anzahl><stueckelung>Tag</stueckelung>"
                               "<beschreibung>%2</beschreibung><ep>12.5</ep><gp>%3</gp>")
                    .arg(i % 7 + 1)
                    .arg(ReplyParser::encodeEntities(QStringLiteral("Position %1 & mehr").arg(i)))
                    .arg((i % 7 + 1) * 12.5);
        data += QLatin1String("</ROW>");
    }
    return (QStringLiteral("<ZTDATA><RET>1</RET><DATA>") + data +
            QStringLiteral("</DATA></ZTDATA>"))
        .toStdString();
}

// A local client service that answers every request with the invoice.
class Server {
public:
    Server() {
        // Built once here and captured by value below, so the handler keeps its own copy after the
        // constructor has returned.
        const std::string reply = invoiceReply();
        // The client's multipart framing is not RFC 7578; httplib would refuse it.
        http_.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
            // The handler gets the request as const, yet the header has to go before httplib reads
            // the body. Returning Unhandled lets the request carry on to the Post handler.
            const_cast<httplib::Request &>(req).headers.erase("Content-Type");
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http_.Post("/zantor/zantserv/clientservice.php",
                   [reply](const httplib::Request &, httplib::Response &res) {
                       res.set_content(reply, "text/html; charset=windows-1252");
                   });
        // Binding takes place in the constructor, so port() is valid as soon as the object exists;
        // only the accepting of connections runs on the thread.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~Server() {
        // stop() makes listen_after_bind return, without which join() would wait forever. The join
        // is needed because destroying a running std::thread ends the program.
        http_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

void BM_SummenBerechnen500(benchmark::State &state) {
    showrechnung w;
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    // The texts use the German decimal comma; i = 8 gives quantity 2, price 12,50 and total 8,125.
    for (int i = 0; i < kPositions; ++i)
        appendPosition(list, {QString::number(i % 7 + 1), QStringLiteral("Tag"),
                              QStringLiteral("Position"), QStringLiteral("12,50"),
                              QStringLiteral("%1,125").arg(i)});
    // Set once ahead of the loop, so each pass calculates from the same input.
    w.setBoxText(QStringLiteral("Text1(19)"), QStringLiteral("5"));
    for (auto _ : state) {
        w.summenBerechnen();
        benchmark::DoNotOptimize(w.boxText(QStringLiteral("Text1(21)")));
    }
}
BENCHMARK(BM_SummenBerechnen500)->Unit(benchmark::kMicrosecond);

// A window with 1,000 positions.
showrechnung *thousand() {
    // The caller owns the window; both users put it into a unique_ptr.
    auto *w = new showrechnung;
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    for (int i = 0; i < 1000; ++i)
        appendPosition(list, {QStringLiteral("2"), QStringLiteral("Tag"),
                              QStringLiteral("Position %1").arg(i), QStringLiteral("12,50"),
                              QStringLiteral("25,00")});
    return w;
}

void BM_ApplyPosition1000(benchmark::State &state) {
    std::unique_ptr<showrechnung> w(thousand());
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    auto *unit = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *apply = w->findChild<QPushButton *>(QStringLiteral("Command8"));
    for (auto _ : state) {
        // Only the click is timed. The boxes are filled anew for each pass, so that each click
        // meets the same input whatever the last one left in them.
        state.PauseTiming();
        w->setBoxText(QStringLiteral("Text6(0)"), QStringLiteral("1 1/2"));
        unit->setEditText(QStringLiteral("Stück"));
        w->setBoxText(QStringLiteral("Text6(1)"), QStringLiteral("Reinigung"));
        w->setBoxText(QStringLiteral("Text6(2)"), QStringLiteral("80,5"));
        state.ResumeTiming();
        apply->click();
        state.PauseTiming();
        // Brings the list back to 1,000 rows, otherwise it would grow with each pass. This counts
        // on the new position being the last row. takeTopLevelItem gives up ownership, hence the
        // delete.
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyPosition1000)->Unit(benchmark::kMillisecond);

void BM_DeletePosition1000(benchmark::State &state) {
    std::unique_ptr<showrechnung> w(thousand());
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    auto *remove = w->findChild<QPushButton *>(QStringLiteral("Command7"));
    for (auto _ : state) {
        state.PauseTiming();
        // The row to be removed is added and made current while the timer is paused, so each click
        // starts at 1,001 rows and ends at 1,000.
        list->setCurrentItem(
            appendPosition(list, {QStringLiteral("1"), QStringLiteral("Tag"), QStringLiteral("weg"),
                                  QStringLiteral("1,00"), QStringLiteral("1,00")}));
        state.ResumeTiming();
        remove->click();
    }
}
BENCHMARK(BM_DeletePosition1000)->Unit(benchmark::kMillisecond);

void BM_Rechshow500(benchmark::State &state) {
    Server server;
    // Has to be set before the first request. The server is declared first and so outlives the
    // window, which is deleted at the end of this function.
    session().serverHost = QStringLiteral("127.0.0.1:%1").arg(server.port());
    auto *w = new showrechnung;
    w->ensureLoaded();
    for (auto _ : state) {
        w->rechshow(Variant(qint64(4711)));
        // The count is checked right after the call, so rechshow must have filled the list by the
        // time it returns. A wrong count marks the run as failed, so that a load without its
        // positions is not reported as a fast one.
        if (w->findChild<QTreeWidget *>(QStringLiteral("ListView1"))->topLevelItemCount() !=
            kPositions)
            state.SkipWithError("the positions did not load");
    }
    w->close();
    delete w;
}
BENCHMARK(BM_Rechshow500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    // Stored before any showrechnung is built; the value agrees with the mwstsatz of 19 in the
    // generated reply.
    settingsStore().set(QStringLiteral("VAT"), QStringLiteral("19"));
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    const double summen = reporter.times["BM_SummenBerechnen500"];
    const double load = reporter.times["BM_Rechshow500"];
    // The totals benchmark is registered in microseconds and the others in milliseconds, so only
    // this time is divided: 850 prints as 0.850 ms.
    if (summen > 0)
        std::printf("summenBerechnen, 500 positions: %.3f ms (goal <= 1 ms)\n", summen / 1000.0);
    if (load > 0)
        std::printf("rechshow, 500 positions: %.1f ms (goal <= 100 ms)\n", load);
    // name + 3 skips the BM_ prefix in the printed label. A benchmark that did not run reads as 0
    // and is left out.
    for (const char *name : {"BM_ApplyPosition1000", "BM_DeletePosition1000"})
        if (reporter.times[name] > 0)
            std::printf("%s: %.2f ms (goal <= 5 ms)\n", name + 3, reporter.times[name]);
    return 0;
}
