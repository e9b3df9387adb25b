// Every editor with a save, walked as a user walks it against the demo
// server: what is saved comes back, and "Neu" starts from nothing. The walk
// leaves a picture of each step and the list of what it found beside them.

#include "editorwalk.h"
#include "everywindow_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

namespace {

void writeReport(const EditorWalk &walk) {
    QFile file(QStringLiteral(ZANTOR_EDITOR_FINDINGS));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "# Findings of the walk over every editor\n";
    for (const auto &[editor, found] : walk.findings) {
        out << "\n## " << editor << "\n\n";
        for (const QString &note : walk.notes.at(editor))
            out << "- " << note << "\n";
        if (found.isEmpty())
            out << "- nothing lost, nothing carried over\n";
        for (const QString &line : found)
            out << "- **" << line << "**\n";
    }
}

TEST(EveryEditor, WhatIsSavedComesBackAndNeuStartsFromNothing) {
    EveryWindowWorld world;
    QString why;
    ASSERT_TRUE(world.logIn(&why)) << why.toStdString();
    EditorWalk walk(world.demo().wire(), QStringLiteral(ZANTOR_EDITOR_PICTURES));
    // ZANTOR_EDITORS="kundenform,Mietneu" walks only those.
    const QStringList only = qEnvironmentVariable("ZANTOR_EDITORS").split(u',', Qt::SkipEmptyParts);
    std::vector<EditorRow> rows = everyEditor();
    if (!only.isEmpty())
        for (EditorRow &r : editorsInProgress())
            rows.push_back(std::move(r));
    for (const EditorRow &row : rows)
        if (only.isEmpty() || only.contains(row.name))
            walk.run(row);
    writeReport(walk);
    for (const auto &[editor, found] : walk.findings)
        for (const QString &line : found)
            ADD_FAILURE() << editor.toStdString() << ": " << line.toStdString();
}

} // namespace
