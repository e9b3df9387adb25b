#pragma once

#include "core/windows.h"
#include "core/ztbox.h"
#include "net/consumer/consumer_fixture.h"
#include "shell/haupt.h"

#include <QApplication>

#include <memory>
#include <set>

// A logged-in session against the stand-in client service with the real
// main window (Tag, the MDI area) and every message box answered from a queue.
class WorkflowTest : public ConsumerTest {
protected:
    void SetUp() override {
        ConsumerTest::SetUp();
        session().settingsStore = std::make_shared<BigArray>();
        haupt = std::make_unique<Haupt>();
        haupt->resize(1200, 900);
    }
    void TearDown() override {
        haupt.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        ConsumerTest::TearDown();
    }

    // A request's parameters without those every request carries.
    static std::vector<std::pair<QString, QString>> sent(const ClientRequest &r) {
        static const std::set<QString> framing{"module",        "action",  "__ZT_VERSION",
                                               "mitarbeiterid", "md5pass", "_ZTlanguage_"};
        std::vector<std::pair<QString, QString>> out;
        for (const ClientPart &p : r.parts)
            if (!framing.count(p.name))
                out.emplace_back(p.name, p.text());
        return out;
    }
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<Haupt> haupt;
    ZTBoxAnswers answers;
};
