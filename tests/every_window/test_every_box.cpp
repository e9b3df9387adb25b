// Every box of every window, typed into key by key and pasted into as a
// German user writes, logged in as the demo user: each box holds what went
// in, or the same value in its kind's form, or what it held with a hint or a
// message. Each window leaves a picture; the findings go to a report beside
// them.

#include "boxwalk.h"
#include "everywindow_fixture.h"
#include "windowcases.h"
#include "windowwalk.h"

#include "core/eingabeart.h"
#include "platform/widgets/forms_boxes.h"

#include <gtest/gtest.h>

#include <QIntValidator>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void writeReport(const BoxWalk &boxes, int windows) {
    QFile file(QStringLiteral(ZANTOR_BOX_FINDINGS));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "# Findings of the walk over every box\n\n";
    out << windows << " windows, " << boxes.boxesSeen << " boxes, " << BoxWalk::inputs().size()
        << " inputs each, typed and pasted; " << boxes.withoutFocus
        << " boxes would not take the focus.\n";
    QMap<QString, QStringList> byWindow;
    for (const BoxFinding &f : boxes.findings)
        byWindow[f.window] << QStringLiteral("%1, %2 \"%3\": %4 (%5)")
                                  .arg(f.box, f.how, f.input, f.detail, f.caseName);
    for (auto w = byWindow.cbegin(); w != byWindow.cend(); ++w) {
        out << "\n## " << w.key() << "\n";
        for (const QString &line : w.value())
            out << "- " << line << "\n";
    }
    out << "\n## Notes\n\n";
    for (const QString &note : boxes.notes)
        out << "- " << note << "\n";
}

// The walk itself: boxes that drop or change what went in without a word
// are found, those of the kit are not.
TEST(EveryBox, TheWalkFindsBoxesThatChangeInputSilently) {
    QWidget window;
    window.setObjectName(QStringLiteral("Probe"));
    auto *layout = new QVBoxLayout(&window);
    auto *validated = new QLineEdit(&window); // Qt drops what its validator refuses
    validated->setObjectName(QStringLiteral("validated"));
    validated->setValidator(new QIntValidator(0, 999, validated));
    auto *cut = new QLineEdit(&window); // Qt cuts at its limit
    cut->setObjectName(QStringLiteral("cut"));
    cut->setMaxLength(5);
    auto *upper = new QLineEdit(&window); // rewritten behind the user's back
    upper->setObjectName(QStringLiteral("upper"));
    QObject::connect(upper, &QLineEdit::textChanged, upper,
                     [upper](const QString &t) { upper->setText(t.toUpper()); });
    QLineEdit *km = Module4::artBox(&window, QStringLiteral("km"), Module4::Art::Ziffern);
    QLineEdit *limited = forms::lineBox(&window, QStringLiteral("limited"), forms::Look::Edit, 5);
    auto *free = new QLineEdit(&window);
    free->setObjectName(QStringLiteral("free"));
    for (QWidget *w : {static_cast<QWidget *>(validated), static_cast<QWidget *>(cut),
                       static_cast<QWidget *>(upper), static_cast<QWidget *>(km),
                       static_cast<QWidget *>(limited), static_cast<QWidget *>(free)})
        layout->addWidget(w);
    window.show();
    BoxWalk walk;
    walk.walk(QStringLiteral("probe"), &window);
    EXPECT_EQ(walk.boxesSeen, 6);
    QSet<QString> found;
    for (const BoxFinding &f : walk.findings)
        found.insert(f.box);
    EXPECT_EQ(found, (QSet<QString>{"validated", "cut", "upper"}));
}

TEST(EveryBox, EachBoxHoldsWhatWentInOrSaysWhyNot) {
    EveryWindowWorld world;
    QString why;
    ASSERT_TRUE(world.logIn(&why)) << why.toStdString();
    QTemporaryDir scratch;
    const QString pictures = QStringLiteral(ZANTOR_BOX_PICTURES);
    QDir(pictures).removeRecursively();
    WindowWalk windows(world.main(), pictures);
    BoxWalk boxes;
    QString caseName;
    windows.visit = [&](QWidget *, QWidget *content) { boxes.walk(caseName, content); };
    windows.setSize(QSize(1280, 800));
    caseName = QStringLiteral("start-up");
    windows.runOnShown(caseName);
    const std::vector<WindowCase> cases = everyWindow(scratch.path());
    for (const WindowCase &c : cases) {
        caseName = c.name;
        windows.run(c.name, c.open);
    }
    writeReport(boxes, windows.windowsSeen);

    for (const BoxFinding &f : boxes.findings)
        ADD_FAILURE() << "window " << f.window.toStdString() << ", box " << f.box.toStdString()
                      << ", " << f.how.toStdString() << " \"" << f.input.toStdString()
                      << "\": " << f.detail.toStdString() << " (" << f.caseName.toStdString()
                      << ")";
    EXPECT_GT(boxes.boxesSeen, int(cases.size()));
}

} // namespace
