#pragma once

#include "ArchiveOutput.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The archive's lines written to an open file on a thread of their own, while the next buffer is
// filled. The file is about to be synced before it takes the archive's name, so its bytes go
// straight to the disk where the file system allows it, without a second copy in the page cache;
// elsewhere they are plain writes.
class DirectFileOutput : public ArchiveOutput
{
public:
    // fd stays the caller's; bufferSize is rounded up to whole blocks.
    DirectFileOutput(int fd, qsizetype bufferSize);
    ~DirectFileOutput() override;

    char *start() override { return m_buffers[m_current].get(); }
    qsizetype capacity() const override { return m_size; }
    char *flush(char *end) override;
    bool finish(char *end) override;

    bool isDirect() const { return m_direct; }

private:
    struct Free { void operator()(char *p) const; };

    void run();
    void waitIdle();
    bool writeAll(const char *data, qsizetype size);

    int m_fd;
    qsizetype m_size;
    std::atomic<bool> m_direct{false};
    std::unique_ptr<char, Free> m_buffers[2];
    int m_current = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const char *m_job = nullptr;
    qsizetype m_jobSize = 0;
    bool m_busy = false;
    bool m_stop = false;
    bool m_ok = true;
    std::thread m_thread;
};
