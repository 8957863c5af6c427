#include "platform/ScriptEngine.h"

#include <gtest/gtest.h>

namespace vocafen::platform {
namespace {

TEST(ScriptEngine, Smoke) {
    auto engine = ScriptEngine::create();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->evalText("1 + 1"), "2");
}

} // namespace
} // namespace vocafen::platform
