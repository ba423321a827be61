// Tests over the headless frame renderer (tools/frame): one game state with the
// renderer open per test suite, put back to the start state before each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "frame/frame_render.h"
#include "frame/frame_script.h"
#include "platform/testing/headless.h"

namespace kztest {

class FrameRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformUseHeadless();
        state_ = new GameState;
        std::string error;
        opened_ = OpenFrameRenderer(*state_, &error);
        if (!opened_) ADD_FAILURE() << error;
    }
    static void TearDownTestSuite() {
        CloseFrameRenderer(*state_);
        delete state_;
        state_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(opened_);
        ResetToStartState(*state_);
    }

    GameState& g() { return *state_; }

    static inline GameState* state_ = nullptr;
    static inline bool opened_ = false;
};

}  // namespace kztest
