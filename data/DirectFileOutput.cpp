/*
 * Writes output through two block-aligned buffers and a background thread: while the thread writes
 * the whole 4096-byte blocks of one buffer, the caller fills the other. flush hands over the whole
 * blocks and carries the leftover bytes to the front of the next buffer. finish waits, writes the
 * remaining blocks itself and then the tail. Direct writes are used only when the file offset is
 * at a block boundary; they are turned off on EINVAL, for a tail that is no whole block, and in
 * the destructor.
 */
#include "DirectFileOutput.h"

#include "FileOps.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// What direct writes want of addresses, sizes and file offsets on every common file system.
constexpr qsizetype Block = 4096;

// Rounds down to a multiple of Block: 10000 gives 8192.
qsizetype wholeBlocks(qsizetype n) { return n & ~(Block - 1); }

bool setDirect(int fd, bool on)
{
#ifdef O_DIRECT
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    return ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
#else
    Q_UNUSED(fd);
    Q_UNUSED(on);
    return false;
#endif
}

char *alignedBuffer(qsizetype size)
{
    void *p = nullptr;
    if (::posix_memalign(&p, size_t(Block), size_t(size)) != 0)
        throw std::bad_alloc();
    return static_cast<char *>(p);
}

} // namespace

void DirectFileOutput::Free::operator()(char *p) const
{
    std::free(p);
}

DirectFileOutput::DirectFileOutput(int fd, qsizetype bufferSize)
    : m_fd(fd), m_size(wholeBlocks(bufferSize + Block - 1))
{
    m_buffers[0].reset(alignedBuffer(m_size));
    m_buffers[1].reset(alignedBuffer(m_size));
    // Direct writes start at a block boundary of the file.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    m_direct = at >= 0 && at % Block == 0 && setDirect(fd, true);
    m_thread = std::thread([this] { run(); });
}

DirectFileOutput::~DirectFileOutput()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_direct)
        setDirect(m_fd, false);
}

void DirectFileOutput::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Wakes for a job or a stop; a pending job is still written before a stop ends the thread.
        m_changed.wait(lock, [this] { return m_busy || m_stop; });
        if (!m_busy)
            return;
        const char *data = m_job;
        const qsizetype size = m_jobSize;
        // The lock is released during the write so that the caller can fill the other buffer
        // meanwhile.
        lock.unlock();
        const bool ok = writeAll(data, size);
        lock.lock();
        m_ok = m_ok && ok;
        m_busy = false;
        m_changed.notify_all();
    }
}

void DirectFileOutput::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

bool DirectFileOutput::writeAll(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = FileOps::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A file system that took the flag but not a direct write of these blocks: the plain way.
        if (n < 0 && errno == EINVAL && m_direct.exchange(false)) {
            setDirect(m_fd, false);
            continue;
        }
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

char *DirectFileOutput::flush(char *end)
{
    const qsizetype filled = end - start();
    const qsizetype whole = wholeBlocks(filled);
    // Waits for the previous job, since the buffer about to receive the leftover bytes is the one
    // that job was writing.
    waitIdle();
    // The bytes behind the last whole block open the next buffer.
    char *next = m_buffers[1 - m_current].get();
    std::memcpy(next, start() + whole, size_t(filled - whole));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = start();
        m_jobSize = whole;
        // With no whole block, no job is started and the buffers are only swapped.
        m_busy = whole > 0;
    }
    m_changed.notify_all();
    m_current = 1 - m_current;
    return next + (filled - whole);
}

bool DirectFileOutput::finish(char *end)
{
    const qsizetype filled = end - start();
    waitIdle();
    const qsizetype whole = wholeBlocks(filled);
    bool ok = writeAll(start(), whole);
    // The last bytes are no whole block: they take the ordinary way.
    if (m_direct && whole < filled)
        ok = setDirect(m_fd, false) && ok;
    m_direct = m_direct && whole == filled;
    ok = writeAll(start() + whole, filled - whole) && ok;
    // The lock is taken to read m_ok as the writer thread last set it.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ok && ok;
}
