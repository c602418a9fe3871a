#pragma once

// Installs a value into a process-wide hook variable (a std::function, a function pointer,
// any assignable slot) for the lifetime of the installer, and puts the previous value back
// when the installer goes.
//
// Installers of one slot form a chain, so they may end in any order: the slot always holds
// the value of the newest installer still alive, or the value it had before the first one.
// An installer that ends while a newer one is active hands its saved value to that newer
// one instead of touching the slot. So a second engine or window that binds a hook and is
// destroyed first never leaves the hook pointing at itself, and tests that replace a hook
// leave the process as they found it.
//
//     ScopedHook<TMsgBox> answer(MsgBoxHookSlot(), scripted);   // back when `answer` ends
//
// Installers of one slot are meant to be made and ended on one thread (the program's main
// thread); the chain bookkeeping itself is guarded.

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace scopedhook_detail {

struct Link
{
    Link *Older = nullptr;
    Link *Newer = nullptr;
};

// The newest live installer of each slot, by slot address.
inline std::mutex &ChainMutex()
{
    static std::mutex m;
    return m;
}
inline std::unordered_map<const void *, Link *> &Newest()
{
    static std::unordered_map<const void *, Link *> m;
    return m;
}

} // namespace scopedhook_detail

template <typename T>
class ScopedHook : private scopedhook_detail::Link
{
public:
    ScopedHook() = default;
    ScopedHook(T &Slot, T Value) { Install(Slot, std::move(Value)); }
    ~ScopedHook() { Reset(); }

    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

    // Replaces what this installer put in (putting the previous value back first).
    void Install(T &Slot, T Value)
    {
        Reset();
        std::lock_guard lock(scopedhook_detail::ChainMutex());
        auto &newest = scopedhook_detail::Newest()[&Slot];
        FSlot = &Slot;
        FPrevious = std::exchange(Slot, std::move(Value));
        Older = newest;
        Newer = nullptr;
        if (Older)
            Older->Newer = this;
        newest = this;
    }

    // Puts the previous value back (or passes it on to a newer installer) now.
    void Reset()
    {
        if (!FSlot)
            return;
        std::lock_guard lock(scopedhook_detail::ChainMutex());
        if (Newer) {
            // A newer installer is active: it will restore what we found.
            static_cast<ScopedHook *>(Newer)->FPrevious = std::move(FPrevious);
            Newer->Older = Older;
            if (Older)
                Older->Newer = Newer;
        } else {
            *FSlot = std::move(FPrevious);
            auto &map = scopedhook_detail::Newest();
            if (Older) {
                Older->Newer = nullptr;
                map[FSlot] = Older;
            } else {
                map.erase(FSlot);
            }
        }
        FPrevious = T();
        FSlot = nullptr;
        Older = Newer = nullptr;
    }

    bool Installed() const { return FSlot != nullptr; }
    // What the slot held before this installer, to be put back (or handed on) when it ends:
    // the earlier handler a chaining handler calls. It follows the chain, so an older
    // installer that ended meanwhile is no longer reached through it.
    const T &Previous() const { return FPrevious; }

private:
    T *FSlot = nullptr;
    T FPrevious{};
};
