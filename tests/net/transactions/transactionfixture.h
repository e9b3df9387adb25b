#pragma once

#include "core/session.h"
#include "net/transaction.h"
#include "platform/registry/registry.h"
#include "support/shownwindows.h"
#include "support/transactionserver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// A session against the stand-in transaction endpoint; error windows are
// recorded instead of shown.
class TransactionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        Session &s = session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("42");
        s.passwordHash = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
    }
    void TearDown() override {
        deleteSetting(QStringLiteral("Bilder"), QStringLiteral("Path"));
        Session &s = session();
        s.serverHost.clear();
        s.userId.clear();
        s.passwordHash.clear();
        setTransactionResult(QString(), false);
    }

    StandInServer server;
    TransactionServer transactions{server};
    QTemporaryDir pictures;
    ShownWindows shown;

    // The texts of the error windows shown so far, all with the caption
    // "Transaktionsfehler".
    std::vector<QString> errorTexts() const {
        std::vector<QString> out;
        for (const ShownWindows::Error &e : shown.errors) {
            EXPECT_EQ(e.caption, QStringLiteral("Transaktionsfehler"));
            out.push_back(e.text);
        }
        return out;
    }
};
