/*
 * Points the program's settings, user name and password at a local REST server before each test
 * and removes them afterwards, while message boxes are answered and recorded for later checks.
 */
#pragma once

#include "core/credentials.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "support/clientservice.h"
#include "support/restserver.h"

#include <gtest/gtest.h>

// A logged-in session against the stand-in REST server, trusted through the
// CAFile setting; message boxes are answered and recorded.
class RestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        // Cleared before the new values are set, so that nothing from an earlier session remains
        // beside them.
        settingsStore().Clear();
        settingsStore().set(QStringLiteral("Server.Net"), rest.hostPort());
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("u"));
        credentials().setPassword(QStringLiteral("p"));
        ZTNetConsumer::setTimeouts();
    }
    void TearDown() override {
        settingsStore().Clear();
        credentials().clear();
        // CAFile is kept outside the settings store, so Clear() does not remove it.
        deleteSetting(QStringLiteral("Options"), QStringLiteral("CAFile"));
        ZTNetConsumer::setTimeouts();
    }

    std::vector<QString> titles() const {
        std::vector<QString> out;
        for (const ZTBoxRequest &r : answers.asked())
            out.push_back(r.title);
        return out;
    }

    RestServer rest;
    ZTBoxAnswers answers;
};
