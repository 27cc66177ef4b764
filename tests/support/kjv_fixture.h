// A test that works in the folder of the imported KJV, or is skipped without one.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kjv_folder.h"
#include "store/store.h"

class KjvFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = kjv_folder();
        if (dir.empty()) GTEST_SKIP() << "no imported KJV: set VERSICULATOR_KJV or import into <repo>/data";
        here_.emplace(dir);
        ASSERT_TRUE(here_->ok()) << dir;
    }
    void TearDown() override {
        CloseBooks();
        here_.reset();
    }
    std::string dir;  // the folder, also the current directory while the test runs

private:
    std::optional<InFolder> here_;
};
