// The tick samples keys asynchronously: a tap between two ticks is seen exactly once, a held
// key every tick, and each key keeps its own latch.
#include "platform/key_latch.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(KeyLatchTest, TapBetweenTwoQueriesIsSeenOnce) {
    KeyLatch keys;
    keys.Press(Key::M);
    keys.Release(Key::M);
    EXPECT_TRUE(keys.KeyState(Key::M));
    EXPECT_FALSE(keys.KeyState(Key::M));
}

TEST(KeyLatchTest, HeldKeyIsSeenEveryQueryUntilReleased) {
    KeyLatch keys;
    keys.Press(Key::Left);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(keys.KeyState(Key::Left)) << tick;
    }
    keys.Release(Key::Left);
    EXPECT_FALSE(keys.KeyState(Key::Left));
}

TEST(KeyLatchTest, QueryingOneKeyLeavesTheOthersLatched) {
    KeyLatch keys;
    keys.Press(Key::N);
    keys.Release(Key::N);
    keys.Press(Key::Z);
    keys.Release(Key::Z);
    EXPECT_TRUE(keys.KeyState(Key::N));
    EXPECT_FALSE(keys.KeyState(Key::N));
    EXPECT_TRUE(keys.KeyState(Key::Z));
    EXPECT_FALSE(keys.KeyState(Key::X)) << "never pressed";
}

TEST(KeyLatchTest, ReleaseAllLeavesNoKeyStuck) {
    KeyLatch keys;
    keys.Press(Key::Up);
    keys.Press(Key::KP5);
    EXPECT_TRUE(keys.KeyState(Key::Up));
    keys.ReleaseAll();
    EXPECT_FALSE(keys.KeyState(Key::Up));
    EXPECT_TRUE(keys.KeyState(Key::KP5)) << "its press was not seen yet";
    EXPECT_FALSE(keys.KeyState(Key::KP5));
}

TEST(KeyLatchTest, NamesRoundTrip) {
    const char* names[] = {"Left", "Right", "Up", "Down",  "KP1", "KP2", "KP3", "KP4", "KP5",
                           "KP6",  "M",     "X",  "Enter", "N",   "Z",   "A",   "S"};
    ASSERT_EQ(std::size(names), static_cast<size_t>(KeyCount));
    for (int i = 0; i < KeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyName(k), names[i]);
        ASSERT_TRUE(KeyFromName(names[i]).has_value()) << names[i];
        EXPECT_EQ(*KeyFromName(names[i]), k);
    }
    EXPECT_FALSE(KeyFromName("").has_value());
    EXPECT_FALSE(KeyFromName("KP7").has_value());
    EXPECT_FALSE(KeyFromName("Count").has_value());
}

}  // namespace
}  // namespace plat
