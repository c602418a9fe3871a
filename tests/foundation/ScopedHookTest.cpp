// The scoped hook installer: the previous value comes back whatever order installers end in.

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "foundation/ScopedHook.h"

namespace {

std::function<int()> Hook;
int (*PlainHook)(int) = nullptr;

int Twice(int v) { return 2 * v; }
int Thrice(int v) { return 3 * v; }

int Call() { return Hook ? Hook() : 0; }

TEST(ScopedHook, PutsThePreviousValueBackInAnyOrder)
{
    Hook = [] { return 1; };
    {
        ScopedHook<std::function<int()>> a(Hook, [] { return 2; });
        EXPECT_EQ(Call(), 2);
        {
            ScopedHook<std::function<int()>> b(Hook, [] { return 3; });
            EXPECT_EQ(Call(), 3);
        }
        EXPECT_EQ(Call(), 2);
    }
    EXPECT_EQ(Call(), 1);

    // The older installer ends first: the newer one keeps the slot and, when it ends,
    // restores what was there before both (never the older one's value).
    auto a = std::make_unique<ScopedHook<std::function<int()>>>(Hook, [] { return 2; });
    auto b = std::make_unique<ScopedHook<std::function<int()>>>(Hook, [] { return 3; });
    auto c = std::make_unique<ScopedHook<std::function<int()>>>(Hook, [] { return 4; });
    b.reset(); // the middle one
    EXPECT_EQ(Call(), 4);
    a.reset();
    EXPECT_EQ(Call(), 4);
    c.reset();
    EXPECT_EQ(Call(), 1);
    Hook = nullptr;
}

TEST(ScopedHook, ResetAndReinstallAndPlainFunctionPointers)
{
    ScopedHook<int (*)(int)> h;
    EXPECT_FALSE(h.Installed());
    h.Reset(); // nothing to do
    h.Install(PlainHook, &Twice);
    EXPECT_EQ(PlainHook(5), 10);
    h.Install(PlainHook, &Thrice); // replaces its own value, keeps the original to restore
    EXPECT_EQ(PlainHook(5), 15);
    {
        ScopedHook<int (*)(int)> inner(PlainHook, &Twice);
        h.Reset(); // an older installer ends while a newer is active
        EXPECT_EQ(PlainHook(5), 10);
    }
    EXPECT_EQ(PlainHook, nullptr);
}

} // namespace
