#pragma once

#include "core/session.h"
#include "net/errorhandle.h"
#include "net/transaction.h"
#include "platform/registry/registry.h"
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
        Errorhandle::setTestHook([this](Errorhandle &w) { errors.push_back(w.text()); });
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
    }
    void TearDown() override {
        Errorhandle::setTestHook({});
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
    std::vector<QString> errors;
};
