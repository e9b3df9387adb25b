#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every dialog the report engine shows passes here, so that tests answer it
// instead of a person: the options dialog, the printer dialog, the preview,
// the designer, the file and question boxes.
class ReportDialogs {
public:
    // Gets the dialog ready to run; returns what exec() would have returned.
    using ExecHook = std::function<int(QDialog &dialog)>;
    // Returns the chosen file, or an empty text for cancel.
    using FileHook = std::function<QString(const QString &title, const QString &suggestion)>;
    // Returns true for Yes.
    using QuestionHook = std::function<bool(const QString &title, const QString &text)>;

    static void setExecHook(ExecHook hook);
    static void setFileHook(FileHook hook);
    static void setQuestionHook(QuestionHook hook);
    static void clearHooks();

    static int exec(QDialog &dialog);
    static QString saveFileName(QWidget *parent, const QString &title, const QString &suggestion,
                                const QString &filter);
    static bool question(QWidget *parent, const QString &title, const QString &text);
};
