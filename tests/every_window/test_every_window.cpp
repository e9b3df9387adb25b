// Every window of the program as a new user meets it, logged in as the demo
// user, at two sizes of the main window: in front with the focus when it
// opens, nothing cut on any of its pages, nothing out of reach, no empty
// toolbar, Qt's own texts in the session language, every dialog closes on
// Escape and every window on its own cancel button; after each of its
// pickers it is where it was and in front again. Each window leaves a
// picture in the build folder; the whole list of findings goes to a report
// beside it.

#include "everywindow_fixture.h"
#include "knownfindings.h"
#include "windowcases.h"
#include "windowwalk.h"

#include "core/session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void writeReport(const std::vector<SeenFinding> &found, const WindowWalk &walk) {
    QFile file(QStringLiteral(ZANTOR_FINDINGS_REPORT));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "# Findings of the walk over every window\n\n";
    out << walk.windowsSeen << " windows and boxes inspected.\n";
    QMap<QString, QMap<QString, QStringList>> byKind;
    for (const SeenFinding &s : found) {
        QStringList &lines = byKind[s.finding.kind][s.finding.window];
        const QString line = QStringLiteral("%1: %2 (%3, %4)")
                                 .arg(s.finding.control, s.finding.detail, s.caseName, s.size);
        lines << line;
    }
    for (auto kind = byKind.cbegin(); kind != byKind.cend(); ++kind) {
        out << "\n## " << kind.key() << "\n";
        for (auto window = kind->cbegin(); window != kind->cend(); ++window) {
            out << "\n### " << window.key() << "\n";
            for (const QString &line : window.value())
                out << "- " << line << "\n";
        }
    }
    out << "\n## Notes\n\n";
    for (const QString &note : walk.notes)
        out << "- " << note << "\n";
}

TEST(EveryWindow, EachWindowAtBothSizesShowsNoFaultBeyondTheKnownOnes) {
    EveryWindowWorld world;
    QString why;
    ASSERT_TRUE(world.logIn(&why)) << why.toStdString();
    QTemporaryDir scratch;
    const QString pictures = QStringLiteral(ZANTOR_WINDOW_PICTURES);
    QDir(pictures).removeRecursively();
    WindowWalk walk(world.main(), pictures);
    const std::vector<WindowCase> cases = everyWindow(scratch.path());
    for (const QSize size : {QSize(1280, 800), QSize(1600, 1000)}) {
        walk.setSize(size);
        // Where a window stands after its pickers does not depend on the size.
        walk.setProbePickers(size == QSize(1280, 800));
        walk.runOnShown(QStringLiteral("start-up"));
        for (const WindowCase &c : cases)
            walk.run(c.name, c.open);
    }
    writeReport(walk.findings, walk);

    const Comparison result = compareWithKnown(walk.findings, knownFindings());
    for (const SeenFinding &s : result.unexpected)
        ADD_FAILURE() << "window " << s.finding.window.toStdString() << ", control "
                      << s.finding.control.toStdString() << ": " << s.finding.kind.toStdString()
                      << ": " << s.finding.detail.toStdString() << " (" << s.caseName.toStdString()
                      << ", " << s.size.toStdString() << ")";
    for (const KnownFinding &k : result.gone)
        ADD_FAILURE() << "known finding no longer occurs, take it off the list: {\"" << k.window
                      << "\", \"" << k.control << "\", \"" << k.kind << "\"}";
    EXPECT_GT(walk.windowsSeen, int(cases.size()));
}

} // namespace
