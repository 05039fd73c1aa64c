/*
 * Writes each filled chunk to the device; after one failed or short write, later chunks are
 * skipped and finish reports false.
 */
#include "DeviceOutput.h"

#include <QIODevice>

DeviceOutput::DeviceOutput(QIODevice &device, qsizetype chunkSize)
    : m_device(device), m_chunk(chunkSize, Qt::Uninitialized)
{
}

char *DeviceOutput::flush(char *end)
{
    const qsizetype n = end - start();
    m_ok = m_ok && m_device.write(start(), n) == n;
    return start();
}

bool DeviceOutput::finish(char *end)
{
    flush(end);
    return m_ok;
}
