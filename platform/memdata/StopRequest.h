#pragma once

#include <atomic>
#include <exception>

// Set once the program has been asked to end (by a termination signal). Long work on the GUI
// thread looks at it now and then and gives up, so that control gets back to the event loop and
// the program ends the ordinary way. Setting it is safe in a signal handler.
class StopRequest
{
public:
    // What long work throws when it gives up; the command guard lets it pass without a box.
    class Stopped : public std::exception
    {
    public:
        const char *what() const noexcept override { return "stopped"; }
    };

    static void request() noexcept { s_requested.store(true, std::memory_order_relaxed); }
    static bool requested() noexcept { return s_requested.load(std::memory_order_relaxed); }
    // For tests that ask more than once in one process.
    static void clear() noexcept { s_requested.store(false, std::memory_order_relaxed); }

    static void check()
    {
        if (requested())
            throw Stopped();
    }

private:
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");
    static inline std::atomic<bool> s_requested{false};
};
