// The vehicle window's lock and unlock steps and its toolbar state on the
// full form, against setting the same properties on the same controls in a
// plain loop. Goal: at most 2x.

#include "core/bigarray.h"
#include "core/session.h"
#include "platform/webview/webengineprocess.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"
#include "vehicles/fahrzeugverwaltung.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {

// Hands out the pointer itself by reference, so that window() can fill it and main can delete
// through it. It stays null when no benchmark asked for the window, and deleting null does
// nothing.
Fahrzeugverwaltung *&windowSlot() {
    static Fahrzeugverwaltung *w = nullptr;
    return w;
}

// Builds the form on the first call, which must come after main has made the QApplication, and
// returns the same one from then on.
Fahrzeugverwaltung *window() {
    Fahrzeugverwaltung *&w = windowSlot();
    if (w)
        return w;
    w = [] {
        Session &s = session();
        s.mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        s.settingsStore = std::make_shared<BigArray>();
        Fahrzeugverwaltung *f = Fahrzeugverwaltung::create();
        f->findChild<QLineEdit *>(QStringLiteral("id"))->setText(QStringLiteral("7"));
        f->findChild<QLineEdit *>(QStringLiteral("fznr"))->setText(QStringLiteral("F7"));
        // The same text as the session's mandantName, so the form shows an own vehicle, the case
        // BM_ToolbarState needs.
        f->findChild<QLineEdit *>(QStringLiteral("mandant"))->setText(s.mandantName);
        return f;
    }();
    return w;
}

// The controls the two steps change, found once, as a hand-written form
// would keep them.
struct Controls {
    // Holds only QLineEdit and QPlainTextEdit objects; the static_cast in setLocked relies on
    // that.
    QList<QWidget *> boxes;
    // Locked through setEnabled, having no read-only state to set here.
    QList<QWidget *> switches;
    QList<QAction *> keys;
};

const Controls &controls() {
    static const Controls c = [] {
        Controls out;
        for (QWidget *w : formControls(window())) {
            // Must come before the type tests: a NumberEdit ends up in neither list, whatever it
            // derives from.
            if (w->objectName().isEmpty() || qobject_cast<NumberEdit *>(w))
                continue;
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
                out.boxes << w;
            else if (qobject_cast<QPushButton *>(w) || qobject_cast<QCheckBox *>(w) ||
                     qobject_cast<QRadioButton *>(w) || qobject_cast<QComboBox *>(w))
                out.switches << w;
        }
        for (const QString &k : window()->toolbarKeys())
            out.keys << window()->toolbarKey(k);
        return out;
    }();
    return c;
}

// Swaps the base colour only when it is the one the opposite state leaves behind. Locking turns
// the system colour into 249,249,249 and unlocking turns it back; a box coloured 255,255,0 matches
// neither and keeps its colour, and no palette is set twice.
void setLocked(QWidget *box, bool locked, const QColor &system, const QColor &grey) {
    if (auto *l = qobject_cast<QLineEdit *>(box))
        l->setReadOnly(locked);
    else
        static_cast<QPlainTextEdit *>(box)->setReadOnly(locked);
    QPalette p = box->palette();
    if (p.color(QPalette::Base) == (locked ? system : grey)) {
        p.setColor(QPalette::Base, locked ? grey : system);
        box->setPalette(p);
    }
}

void BM_LockUnlock(benchmark::State &state) {
    Fahrzeugverwaltung *w = window();
    for (auto _ : state) {
        // Both steps share one iteration, so each later lock meets an unlocked form again and has
        // real work to do.
        w->lockVehicleFields();
        w->unlockVehicleFields();
    }
}
BENCHMARK(BM_LockUnlock)->Unit(benchmark::kMicrosecond);

void BM_ToolbarState(benchmark::State &state) {
    Fahrzeugverwaltung *w = window();
    for (auto _ : state) {
        // Locks first, so that applyToolbarState has fields to unlock in every iteration.
        w->lockVehicleFields();
        w->applyToolbarState(); // an own vehicle: unlocks
    }
}
BENCHMARK(BM_ToolbarState)->Unit(benchmark::kMicrosecond);

// What lockVehicleFields and unlockVehicleFields do, written out.
void plainLockAndUnlock(const Controls &c) {
    // Read once on the first call, which needs the running application's palette.
    static const QColor system = QApplication::palette().color(QPalette::Base);
    static const QColor grey(249, 249, 249);
    // Locks, then unlocks, so a pass ends in the state the next one starts from.
    for (bool locked : {true, false}) {
        for (QWidget *box : c.boxes)
            setLocked(box, locked, system, grey);
        for (QWidget *s : c.switches)
            s->setEnabled(!locked);
    }
}

void BM_PlainLoop(benchmark::State &state) {
    // Fetched before the loop, which keeps building the window and searching its controls out of
    // the measured time.
    const Controls &c = controls();
    for (auto _ : state)
        plainLockAndUnlock(c);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopWithKeys(benchmark::State &state) {
    const Controls &c = controls();
    for (auto _ : state) {
        plainLockAndUnlock(c);
        // Every key ends up enabled except Suchen, which is disabled.
        for (QAction *k : c.keys)
            k->setEnabled(k->objectName() != u"Suchen");
    }
}
BENCHMARK(BM_PlainLoopWithKeys)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    // A platform set by the caller wins. This has to happen before the QApplication is
    // constructed, as that is when Qt reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window holds two browsers.
    prepareWebEngineProcess();
    QApplication app(argc, argv);
    RatioReporter reporter;
    // Kept instead of returning at once, so that the window is deleted on the failing path too.
    const bool ran = runBenchmarks(argc, argv, reporter);
    // The browsers go before the application does.
    delete windowSlot();
    if (!ran)
        return 1;

    // A benchmark left out by a command line filter has no entry, and the lookup then yields 0;
    // the checks below skip its ratio instead of dividing by zero. With 30 us against 20 us the
    // line shows 1.50.
    const double locks = reporter.times["BM_LockUnlock"];
    const double toolbar = reporter.times["BM_ToolbarState"];
    const double plain = reporter.times["BM_PlainLoop"];
    const double plainKeys = reporter.times["BM_PlainLoopWithKeys"];
    if (locks > 0 && plain > 0)
        std::printf("vehicle form lock+unlock: %.1f us, plain loop %.1f us, ratio %.2f "
                    "(goal <= 2.00)\n",
                    locks, plain, locks / plain);
    if (toolbar > 0 && plainKeys > 0)
        std::printf("vehicle form toolbar state: %.1f us, plain loop %.1f us, ratio %.2f "
                    "(goal <= 2.00)\n",
                    toolbar, plainKeys, toolbar / plainKeys);
    // A missed goal shows only in the printed ratio, not in the exit code.
    return 0;
}
