#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Shares count items out among threads in consecutive parts, at least perThread items to a
// part, the caller's thread taking the first: work(part, begin, end) for each. Returns the number
// of parts once all are done; what a part threw is thrown again here.
template<typename Work>
size_t forEachPart(size_t count, size_t perThread, const Work &work)
{
    const size_t parts = std::clamp<size_t>(count / std::max<size_t>(perThread, 1), 1,
                                            std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](size_t part) {
        try {
            work(part, count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (size_t part = 1; part < parts; ++part)
        helpers.emplace_back(run, part);
    run(0);
    for (std::thread &t : helpers)
        t.join();
    for (const std::exception_ptr &e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    return parts;
}
