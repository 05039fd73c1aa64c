#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// Cuts count items into chunks of chunkSize and has threads take them one after the other, the
// caller's thread among them. Each thread makes its worker with makeWorker(), for what it keeps
// from chunk to chunk, and calls worker(chunk, begin, end) for each chunk it takes. A thread the
// system keeps waiting takes fewer chunks, so the others are not held up by it. Returns the
// number of chunks once all are done; what a thread threw is thrown again here.
template<typename MakeWorker>
size_t forEachChunk(size_t count, size_t chunkSize, const MakeWorker &makeWorker)
{
    chunkSize = std::max<size_t>(chunkSize, 1);
    const size_t chunks = std::max<size_t>((count + chunkSize - 1) / chunkSize, 1);
    const size_t threads = std::min<size_t>(chunks, std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::exception_ptr> errors(threads);
    const auto run = [&](size_t thread) {
        try {
            auto worker = makeWorker();
            for (size_t chunk = next++; chunk < chunks && !failed; chunk = next++)
                worker(chunk, std::min(chunk * chunkSize, count), std::min((chunk + 1) * chunkSize, count));
        } catch (...) {
            errors[thread] = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    for (size_t thread = 1; thread < threads; ++thread)
        helpers.emplace_back(run, thread);
    run(0);
    for (std::thread &t : helpers)
        t.join();
    for (const std::exception_ptr &e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    return chunks;
}
