/*
 * Runs dialogs, file choices and yes/no questions either through an installed hook or through Qt.
 * The setters store a hook that lasts for the whole process until it is replaced or cleared, and
 * each call looks it up afresh.
 */
#include "platform/report/reportdialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
// The reference lets setter and caller share one object, which is created on first use.
ReportDialogs::ExecHook &execHook() {
    static ReportDialogs::ExecHook hook;
    return hook;
}
ReportDialogs::FileHook &fileHook() {
    static ReportDialogs::FileHook hook;
    return hook;
}
ReportDialogs::QuestionHook &questionHook() {
    static ReportDialogs::QuestionHook hook;
    return hook;
}
} // namespace

void ReportDialogs::setExecHook(ExecHook hook) {
    execHook() = std::move(hook);
}
void ReportDialogs::setFileHook(FileHook hook) {
    fileHook() = std::move(hook);
}
void ReportDialogs::setQuestionHook(QuestionHook hook) {
    questionHook() = std::move(hook);
}

void ReportDialogs::clearHooks() {
    // An empty std::function tests as false, so later calls go to Qt again.
    execHook() = nullptr;
    fileHook() = nullptr;
    questionHook() = nullptr;
}

int ReportDialogs::exec(QDialog &dialog) {
    if (execHook())
        return execHook()(dialog);
    return dialog.exec();
}

QString ReportDialogs::saveFileName(QWidget *parent, const QString &title,
                                    const QString &suggestion, const QString &filter) {
    if (fileHook())
        return fileHook()(title, suggestion);
    return QFileDialog::getSaveFileName(parent, title, suggestion, filter);
}

bool ReportDialogs::question(QWidget *parent, const QString &title, const QString &text) {
    if (questionHook())
        return questionHook()(title, text);
    // Closing the box without a choice counts as No.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
