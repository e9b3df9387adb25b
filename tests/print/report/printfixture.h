#pragma once

#include "core/session.h"
#include "net/recordset.h"
#include "platform/registry/registry.h"
#include "platform/report/reportdialogs.h"
#include "print/mailprint.h"
#include "print/printstate.h"
#include "recordingengine.h"
#include "shell/haupt.h"

#include <gtest/gtest.h>

#include <memory>
#include <QStringList>

#include <initializer_list>
#include <ostream>

// A record set of the given columns and rows of texts, on its first row.
inline std::shared_ptr<Recordset> makeRecordset(const QStringList &columns,
                                                std::initializer_list<QStringList> rows) {
    auto rs = std::make_shared<Recordset>();
    for (const QString &c : columns)
        rs->appendField(c);
    for (const QStringList &row : rows) {
        rs->AddNew();
        for (int i = 0; i < row.size(); ++i)
            rs->setValue(i, Variant(row.at(i)));
    }
    rs->MoveFirst();
    return rs;
}

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

// Each test starts with an empty print state, settings and a recording engine.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        printState() = PrintState{};
        session().settingsStore = std::make_shared<BigArray>();
        deleteSetting(QStringLiteral("Bilder"));
        deleteSetting(QStringLiteral("Reports"));
        auto rec = std::make_unique<RecordingEngine>();
        engine = rec.get();
        previous = setReportEngine(std::move(rec));
        haupt = std::make_unique<Haupt>();
        ReportDialogs::clearHooks();
    }
    void TearDown() override {
        setReportEngine(std::move(previous));
        haupt.reset();
        MailPrint::setMailSender(nullptr);
        ReportDialogs::clearHooks();
        printState() = PrintState{};
    }

    RecordingEngine *engine = nullptr;
    std::unique_ptr<ReportEngine> previous;
    std::unique_ptr<Haupt> haupt;
};
