/*
 * Stands in for a report engine and turns each engine call into one line of text in a shared list,
 * so a test can compare order and arguments as plain strings. The calls answer Ok without printing
 * anything; printPage alone can be told to fail. Arguments left unnamed in an override do not
 * appear in its line. The two event helpers work the other way round and let a test raise the base
 * class's events itself.
 */
#pragma once

#include "platform/report/reportengine.h"

#include <QList>
#include <QString>
#include <QStringList>

// A report engine that writes down every call, one line each, and answers
// printPage from a queue (0 when it is empty).
class RecordingEngine : public ReportEngine {
public:
    // Lines stand in call order, and nothing here clears them, so positions count from the
    // creation of the engine.
    QStringList calls;
    // Taken from the front, one per printPage call: {-5} makes the first page fail and the
    // following ones succeed.
    QList<int> printPageResults;

    // Keeps the call order. The match is on the start of the text, so "startPrint" also finds
    // startPrintWithBox lines; add the bracket to tell them apart.
    QStringList callsStartingWith(const QString &prefix) const {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
    // Raises the events as the engine would.
    void variablesEvent(int progress, int &lastRec) { raiseDefineVariables(0, progress, lastRec); }
    // lastRec is passed by reference so that a change made by a handler can reach the test.
    void fieldsEvent(int progress, int &lastRec) { raiseDefineFields(0, progress, lastRec); }

    int setEngineOption(int option, int value) override {
        return log(QStringLiteral("setEngineOption(%1,%2)").arg(option).arg(value));
    }
    // The type is written in hexadecimal, giving lines such as "defineVariable(Nr|7|0x10000000)".
    int defineVariable(const QString &name, const QString &text, qint64 type) override {
        return log(QStringLiteral("defineVariable(%1|%2|0x%3)").arg(name, text).arg(type, 0, 16));
    }
    int defineField(const QString &name, const QString &text, qint64 type) override {
        return log(QStringLiteral("defineField(%1|%2|0x%3)").arg(name, text).arg(type, 0, 16));
    }
    int designProject(int, QWidget *, const QString &title, int kind, const QString &path,
                      int) override {
        return log(QStringLiteral("designProject(%1,%2,%3)").arg(title).arg(kind).arg(path));
    }
    int openLayoutDesigner(QWidget *, const QString &title, int kind,
                           const QString &path) override {
        return log(QStringLiteral("openLayoutDesigner(%1,%2,%3)").arg(title).arg(kind).arg(path));
    }
    int printProject(int, int kind, const QString &path, int, int flags, int, QWidget *,
                     const QString &title, int, const QString &) override {
        return log(
            QStringLiteral("printProject(%1,%2,%3,%4)").arg(kind).arg(path).arg(flags).arg(title));
    }
    // The window is logged as "window" or "0", because its address differs from run to run and
    // could not be compared.
    int startPrintWithBox(int kind, const QString &path, int flags, int box, QWidget *window,
                          const QString &title) override {
        return log(QStringLiteral("startPrintWithBox(%1,%2,%3,%4,%5,%6)")
                       .arg(kind)
                       .arg(path)
                       .arg(flags)
                       .arg(box)
                       .arg(window ? QStringLiteral("window") : QStringLiteral("0"), title));
    }
    int startPrint(int kind, const QString &path, int flags) override {
        return log(QStringLiteral("startPrint(%1,%2,%3)").arg(kind).arg(path).arg(flags));
    }
    int printOptionsDialog(QWidget *, const QString &text) override {
        return log(QStringLiteral("printOptionsDialog(%1)").arg(text));
    }
    int copyPrinterConfiguration(const QString &file, int mode) override {
        return log(QStringLiteral("copyPrinterConfiguration(%1,%2)").arg(file).arg(mode));
    }
    // The call is logged before the result is chosen, so a page that fails is counted as well.
    int printPage() override {
        log(QStringLiteral("printPage()"));
        return printPageResults.isEmpty() ? Ok : printPageResults.takeFirst();
    }
    int printRow() override { return log(QStringLiteral("printRow()")); }
    int printTableEnd() override { return log(QStringLiteral("printTableEnd()")); }
    int endPrint(int options) override { return log(QStringLiteral("endPrint(%1)").arg(options)); }
    int showPreview(const QString &path, const QString &, QWidget *) override {
        return log(QStringLiteral("showPreview(%1)").arg(path));
    }
    int deletePreviewFiles(const QString &path, const QString &) override {
        return log(QStringLiteral("deletePreviewFiles(%1)").arg(path));
    }
    int nextDocument() override { return log(QStringLiteral("nextDocument()")); }
    int setExportTarget(int mode, const QString &exporter) override {
        return log(QStringLiteral("setExportTarget(%1,%2)").arg(mode).arg(exporter));
    }
    // The value stands last, so a test can take everything after the third comma, even if the
    // value holds commas itself.
    int setExporterParameter(int mode, const QString &exporter, const QString &key,
                             const QString &value) override {
        return log(QStringLiteral("setExporterParameter(%1,%2,%3,%4)")
                       .arg(mode)
                       .arg(exporter, key, value));
    }

private:
    // The one place that writes to calls. It returns Ok so that an override can log and answer in
    // a single statement.
    int log(const QString &call) {
        calls << call;
        return Ok;
    }
};
