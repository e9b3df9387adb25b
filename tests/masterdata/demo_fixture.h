#pragma once

#include "masterdata/demorun.h"
#include "masterdata_fixture.h"

#include <optional>

// The windows against zantor-testserver's fixtures, as "./dev run" serves
// them; saves are kept for the test.
class DemoTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        demo.emplace();
    }
    void TearDown() override {
        MasterdataTest::TearDown();
        demo.reset();
    }

    std::optional<DemoRun> demo;
};
