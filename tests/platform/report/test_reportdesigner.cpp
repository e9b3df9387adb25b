/*
 * Checks the editor for report templates: what it starts with when the project file is missing,
 * foreign or valid, how edits reach the preview and the status text, and when save() writes or
 * refuses. Most tests drive a ReportDesigner directly without showing it; the last one opens it
 * through HtmlReportEngine::designProject, with a hook in place of the modal dialog. These hooks
 * are shared by all tests, so the fixture clears them before and after each one.
 */
#include "platform/report/htmlreportengine.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportdialogs.h"
#include "reporttestutil.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// Example values take the place of real data: the preview shows Beispiel-Kunde where the template
// says {{Kunde}}.
const ReportValues exampleVariables = {
    {QStringLiteral("Kunde"), QStringLiteral("Beispiel-Kunde"), ReportEngine::TypeText}};
const ReportValues exampleFields = {{QStringLiteral("Kennzeichen"),
                                     QStringLiteral("Beispiel-Kennzeichen"),
                                     ReportEngine::TypeText}};

class ReportDesignerTest : public ::testing::Test {
protected:
    void SetUp() override { ReportDialogs::clearHooks(); }
    void TearDown() override { ReportDialogs::clearHooks(); }
    QTemporaryDir dir;
};

TEST_F(ReportDesignerTest, MissingProjectStartsFromTheDefaultLayoutAndSavesOurFormat) {
    // The report folder arrives with backslashes.
    const QString file = dir.filePath(QStringLiteral("de/Kaufvertrag.crd"));
    // The designer gets this form while the checks read the file under its normal path, so both
    // must lead to the same place.
    const QString given = QString(file).replace(u'/', u'\\');
    ReportDesigner designer(given, QStringLiteral("Kaufvertrag"), ReportEngine::ProjectCard,
                            exampleVariables, exampleFields, nullptr, {});
    EXPECT_EQ(designer.templateText(), ReportProject::defaultTemplateText());
    EXPECT_TRUE(designer.statusText().contains(QStringLiteral("fehlt")));
    EXPECT_TRUE(designer.previewHtml().contains(QStringLiteral("Beispiel-Kunde")));

    // The marker comment in the first line has to be there, or save() refuses the text.
    designer.setTemplateText(QStringLiteral("<!-- zantor-report 1 -->\n<p>Vertrag für </p>\n"));
    designer.findChild<QPlainTextEdit *>(QStringLiteral("editor"))->moveCursor(QTextCursor::End);
    designer.insertName(QStringLiteral("Kunde"));
    EXPECT_TRUE(designer.templateText().contains(QStringLiteral("{{Kunde}}")));
    EXPECT_TRUE(designer.previewHtml().contains(QStringLiteral("Beispiel-Kunde")));
    EXPECT_TRUE(designer.isModified());

    // The folder de does not exist before this call, so save() has to create it.
    ASSERT_TRUE(designer.save()) << designer.statusText().toStdString();
    EXPECT_FALSE(designer.isModified());
    EXPECT_EQ(fileText(file), designer.templateText());
    // Reads the file back through the path with backslashes; load() has to accept the same form as
    // the designer.
    EXPECT_EQ(ReportProject::load(given).source(), ReportProject::Source::Template);
}

TEST_F(ReportDesignerTest, ForeignProjectIsKeptAsideWhenSaved) {
    const QString file = dir.filePath(QStringLiteral("mietvertrag.lst"));
    const QByteArray foreign("\x01\x02 a project of another program", 31);
    ASSERT_TRUE(writeFile(file, foreign));
    ReportDesigner designer(file, QStringLiteral("Mietvertrag"), ReportEngine::ProjectList,
                            exampleVariables, exampleFields, nullptr, {});
    EXPECT_TRUE(designer.statusText().contains(QStringLiteral("fremdes Format")));
    // Nothing was edited, yet saving replaces the foreign file with a template. Its former bytes
    // must first have gone to mietvertrag.lst.orig, or they would be lost.
    ASSERT_TRUE(designer.save());
    // The bytes are all ASCII, so the way through fileText, which decodes UTF-8, does not change
    // them.
    EXPECT_EQ(fileText(file + QStringLiteral(".orig")).toUtf8(), foreign);
    EXPECT_EQ(ReportProject::load(file).source(), ReportProject::Source::Template);
}

TEST_F(ReportDesignerTest, TemplateWithErrorsIsShownAndNotSaved) {
    const QString file = dir.filePath(QStringLiteral("liste.lst"));
    const QByteArray good("<!-- zantor-report 1 -->\n<p>{{Kunde}}</p>\n");
    ASSERT_TRUE(writeFile(file, good));
    ReportDesigner designer(file, QString(), ReportEngine::ProjectList, exampleVariables,
                            exampleFields, nullptr, {});
    EXPECT_EQ(designer.templateText().toUtf8(), good);

    // The section _rows is opened but not closed, which makes the template invalid. The text stays
    // in the editor, while the file keeps its last good content.
    designer.setTemplateText(QStringLiteral("<!-- zantor-report 1 -->\n{{#_rows}}<p>offen</p>\n"));
    EXPECT_TRUE(designer.statusText().contains(QStringLiteral("fehlerhaft")));
    EXPECT_FALSE(designer.save());
    EXPECT_EQ(fileText(file).toUtf8(), good);

    // Here no section is broken and only the marker is missing; the status text names the marker
    // that save() expects.
    designer.setTemplateText(QStringLiteral("<p>ohne Kennung</p>"));
    EXPECT_TRUE(designer.statusText().contains(QStringLiteral("zantor-report 1")));
    EXPECT_FALSE(designer.save());
    EXPECT_EQ(fileText(file).toUtf8(), good);
}

TEST_F(ReportDesignerTest, DesignProjectListsWhatTheEventsDeclare) {
    HtmlReportEngine engine;
    // A progress of -1 marks the call that collects names. The names and values declared in it
    // become the entries of the designer's list.
    engine.setCmndDefineVariables([&](int, bool, int &nProgressInPerc, int &pbLastRec) {
        EXPECT_EQ(nProgressInPerc, -1);
        engine.defineVariable(QStringLiteral("Vertragsnummer"), QStringLiteral("V-1"),
                              ReportEngine::TypeText);
        pbLastRec = 1;
    });
    int fieldEvents = 0;
    engine.setCmndDefineFields([&](int, bool, int &, int &) {
        ++fieldEvents;
        engine.defineField(QStringLiteral("Kennzeichen"), QStringLiteral("M-ZT 1"),
                           ReportEngine::TypeText);
    });
    QStringList listed;
    // Runs in place of the modal dialog, copies the list entries and returns Rejected. If the list
    // widget is missing, nothing is copied and the checks below fail instead of a crash.
    ReportDialogs::setExecHook([&](QDialog &dialog) {
        auto *names = dialog.findChild<QListWidget *>(QStringLiteral("names"));
        for (int i = 0; names && i < names->count(); ++i)
            listed << names->item(i)->text();
        return int(QDialog::Rejected);
    });
    const QString file = dir.filePath(QStringLiteral("v.crd"));
    EXPECT_EQ(engine.designProject(0, nullptr, QStringLiteral("Vertrag"), ReportEngine::ProjectCard,
                                   file, 0),
              ReportEngine::Ok);
    // A card project has no rows, so only the variables event runs; the list project below calls
    // the fields event once.
    EXPECT_EQ(fieldEvents, 0);
    EXPECT_TRUE(listed.contains(QStringLiteral("Vertragsnummer = V-1")));

    // The hook is still set and appends to the same list, so the entries of the first run have to
    // go.
    listed.clear();
    engine.designProject(0, nullptr, QStringLiteral("Liste"), ReportEngine::ProjectList, file, 0);
    EXPECT_EQ(fieldEvents, 1);
    EXPECT_TRUE(listed.contains(QStringLiteral("Kennzeichen = M-ZT 1")));
    // The designer wrote nothing on its own.
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
