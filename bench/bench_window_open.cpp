// How long a user waits for a window: the vehicle window, the contract
// management, the customer form, the invoice editor and the dispatch chart,
// each opened on a demo record against the demo server of the tests (goal:
// median <= 100 ms, first open <= 300 ms). An open is the call that opens
// the window plus the events it posted, so that it has been laid out and
// drawn; its pages may still be arriving then. Then the start-up: the program from
// its start to the logged-in main window with every page loaded and its
// end, against a bare QWebEngineView that starts, loads one local page and
// ends (goal <= 1.3x).

#include "app/program.h"
#include "platform/webview/webengineprocess.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/translationreport.h"
#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "shell/haupt.h"
#include "shell/login.h"

#include "demoworld.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOpens = 10;
constexpr int kStarts = 15;
constexpr int kSettleTimeoutMs = 10000;

const char *const kChildArg = "--startup-child=";

struct WindowCase {
    const char *name;
    const char *window;
    const char *operation;
    const char *id;
};

const WindowCase kCases[] = {
    {"vehicle window (vehicle 1)", "Fahrzeugverwaltung", "loadFahrzeug", "1"},
    {"contract management (4711)", "Mietverwaltung", "showmietvertrag", "4711"},
    {"customer form (10001)", "kundenform", "showClient", "10001"},
    {"invoice editor (4711)", "showrechnung", "rechshow", "4711"},
    {"dispatch chart (vehicle 1)", "Disposition", "change_car", "1"},
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool pagesLoading() {
    for (QWidget *top : QApplication::topLevelWidgets())
        for (WebView *view : top->findChildren<WebView *>())
            if (view->isLoading())
                return true;
    return false;
}

// Runs the event loop until no page of the program is loading.
void settlePages() {
    QElapsedTimer clock;
    clock.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (pagesLoading() && clock.elapsed() < kSettleTimeoutMs);
}

void registerEverything() {
    registerEveryWindow();
    installTranslationReporter();
}

// A workstation set up once: the report folder and the test CA.
void setUpWorkstation(const QString &reports) {
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports);
    saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"),
                QStringLiteral(ZANTOR_FIXTURES "/tls/ca.pem"));
    // Nobody is there to answer a message box.
    ZTBox::setTestHook([](const ZTBoxRequest &r) {
        std::fprintf(stderr, "box \"%s\": %s\n", qPrintable(r.title), qPrintable(r.text));
        return ZTBoxAnswer{ZTBox::defaultAnswer(r.buttons), r.defaultText};
    });
}

// Logs in as the demo user through the login dialog, as a user does.
bool logIn() {
    login *dialog = login::existingInstance();
    if (!dialog)
        return false;
    auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("Command1"));
    if (!user || !password || !button)
        return false;
    user->setText(QStringLiteral("demo"));
    password->setText(QStringLiteral("demo"));
    button->click();
    return !session().mandantName.isEmpty();
}

// --- the windows ---------------------------------------------------------------

struct Opens {
    double first = -1;
    std::vector<double> samples;
    bool failed = false;
};

Haupt *haupt = nullptr;
std::vector<Opens> opens(std::size(kCases));

void closeWindows() {
    for (QMdiSubWindow *sub : haupt->mdiArea()->subWindowList())
        sub->close();
    settlePages();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One fresh open in milliseconds; negative when the window did not open.
double openOnce(const WindowCase &c) {
    QElapsedTimer clock;
    clock.start();
    const bool ok = windows::call(QString::fromLatin1(c.window), QString::fromLatin1(c.operation),
                                  Variant(QString::fromLatin1(c.id)));
    // What is posted for the window (its layout and paint) runs; what waits
    // for the event loop to be idle (the pages, the report of missing
    // terms) comes after the time.
    QApplication::sendPostedEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    const bool shown = !haupt->mdiArea()->subWindowList().isEmpty();
    // Its pages arrive before the next open starts, outside the time.
    settlePages();
    closeWindows();
    return ok && shown ? ms : -1;
}

void BM_WindowOpen(benchmark::State &state, int index) {
    Opens &o = opens[index];
    if (o.first < 0)
        o.first = openOnce(kCases[index]);
    if (o.first < 0) {
        o.failed = true;
        state.SkipWithError("the window did not open");
        return;
    }
    for (auto _ : state) {
        const double ms = openOnce(kCases[index]);
        if (ms < 0) {
            o.failed = true;
            state.SkipWithError("the window did not open");
            return;
        }
        o.samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
}

// --- the start-up ----------------------------------------------------------------

// The program in a child process: logs in, waits for every page, ends.
int programChild(int argc, char **argv) {
    const QString reports = qEnvironmentVariable("ZANTOR_BENCH_REPORTS");
    return runProgram(argc, argv, [reports] {
        setUpWorkstation(reports);
        QTimer::singleShot(0, qApp, [] {
            if (!logIn()) {
                std::fprintf(stderr, "bench_window_open: the demo user was not logged in\n");
                QCoreApplication::exit(2);
                return;
            }
            // Ends at the end of the last page, as the bare view does at
            // its own. The views are gathered once: walking every window's
            // widgets at each page's end and every few milliseconds was the
            // measurement's own work in the program's time. The whole walk
            // is made once at the end, for a view made later, and slowly for
            // a page that ends without a report.
            auto views = std::make_shared<std::vector<QPointer<WebView>>>();
            for (QWidget *top : QApplication::topLevelWidgets())
                for (WebView *view : top->findChildren<WebView *>())
                    views->push_back(view);
            const auto endWhenLoaded = [views] {
                if (std::none_of(views->begin(), views->end(),
                                 [](const QPointer<WebView> &v) { return v && v->isLoading(); }) &&
                    !pagesLoading())
                    QCoreApplication::exit(0);
            };
            for (const QPointer<WebView> &view : *views)
                QObject::connect(view, &WebView::documentLoaded, qApp, endWhenLoaded);
            auto *poll = new QTimer(qApp);
            QObject::connect(poll, &QTimer::timeout, qApp, [] {
                if (!pagesLoading())
                    QCoreApplication::exit(0);
            });
            poll->start(50);
        });
    });
}

// The peer: a bare web view that loads one local page and ends.
int bareChild(int argc, char **argv) {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(1280, 800);
    view.show();
    QObject::connect(&view, &QWebEngineView::loadFinished, &app,
                     [](bool ok) { QCoreApplication::exit(ok ? 0 : 2); });
    view.load(QUrl::fromLocalFile(qEnvironmentVariable("ZANTOR_BENCH_PAGE")));
    return app.exec();
}

struct Starts {
    std::vector<double> program, bare, ratios;
    bool failed = false;
};
Starts starts;
QString demoHost;
QString reportsDir;
QString localPage;

double runChild(const char *kind) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZANTOR_DEMO_SERVER"), demoHost);
    env.insert(QStringLiteral("ZANTOR_BENCH_REPORTS"), reportsDir);
    env.insert(QStringLiteral("ZANTOR_BENCH_PAGE"), localPage);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildArg) + QString::fromLatin1(kind)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// Each iteration starts both, in a random order, one right after the other,
// so that both meet the same load; the figure is the median of these pairs.
void BM_StartUp(benchmark::State &state) {
    std::mt19937 order(std::random_device{}());
    for (auto _ : state) {
        const bool programFirst = (order() & 1) != 0;
        double pair[2] = {};
        for (const bool program : {programFirst, !programFirst}) {
            const double ms = runChild(program ? "program" : "bare");
            if (ms < 0) {
                starts.failed = true;
                state.SkipWithError("the child process failed");
                return;
            }
            pair[program ? 0 : 1] = ms;
        }
        starts.program.push_back(pair[0]);
        starts.bare.push_back(pair[1]);
        starts.ratios.push_back(pair[0] / pair[1]);
        state.SetIterationTime((pair[0] + pair[1]) / 1000);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings of this run stay out of the user's own.
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("ZANTOR_BENCH_CONFIG")) {
        qputenv("ZANTOR_BENCH_CONFIG", config.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildArg, std::strlen(kChildArg)) != 0)
            continue;
        const bool program = std::strcmp(argv[i] + std::strlen(kChildArg), "program") == 0;
        // The program reads the rest of its command line as a hand-off command.
        std::vector<char *> rest(argv, argv + argc);
        rest.erase(rest.begin() + i);
        rest.push_back(nullptr);
        int n = argc - 1;
        return program ? programChild(n, rest.data()) : bareChild(n, rest.data());
    }

    prepareWebEngineProcess();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zantor"));
    QCoreApplication::setApplicationName(QStringLiteral("Zantor"));

    DemoWorld world;
    QTemporaryDir reports;
    QTemporaryDir pageDir;
    demoHost = world.host();
    reportsDir = reports.path();
    localPage = pageDir.filePath(QStringLiteral("page.html"));
    {
        QFile page(localPage);
        if (page.open(QIODevice::WriteOnly))
            page.write("<html><body><p>Eine lokale Seite.</p></body></html>");
    }

    setUpWorkstation(reportsDir);
    auto main = std::make_unique<Haupt>();
    haupt = main.get();
    registerEverything();
    qputenv("ZANTOR_DEMO_SERVER", demoHost.toUtf8());
    haupt->load(QString());
    qunsetenv("ZANTOR_DEMO_SERVER");
    if (!logIn()) {
        std::fprintf(stderr, "bench_window_open: the demo user was not logged in\n");
        return 1;
    }
    settlePages();

    for (int i = 0; i < int(std::size(kCases)); ++i)
        benchmark::RegisterBenchmark((std::string("BM_WindowOpen/") + kCases[i].window).c_str(),
                                     [i](benchmark::State &s) { BM_WindowOpen(s, i); })
            ->Iterations(kOpens)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartUp/program_and_bare_web_view", BM_StartUp)
        ->Iterations(kStarts)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;

    bool allMet = true;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Opens &o = opens[i];
        if (o.samples.empty())
            continue;
        const double med = median(o.samples);
        const bool met = med <= 100 && o.first <= 300;
        allMet = allMet && met;
        std::printf("window open %s: median %.0f ms, first %.0f ms (goal <= 100 ms, first <= "
                    "300 ms)%s\n",
                    kCases[i].name, med, o.first, met ? "" : " MISSED");
    }
    if (!starts.program.empty() && !starts.bare.empty()) {
        const double program = median(starts.program);
        const double bare = median(starts.bare);
        const double ratio = median(starts.ratios);
        allMet = allMet && ratio <= 1.3;
        std::printf("start-up to the logged-in main window and exit: %.0f ms, bare web view "
                    "%.0f ms: %.2fx (goal <= 1.3x)%s\n",
                    program, bare, ratio, ratio <= 1.3 ? "" : " MISSED");
    }
    std::fflush(stdout);

    closeWindows();
    main.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    session() = Session();
    return 0;
}
