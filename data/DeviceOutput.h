#pragma once

#include "ArchiveOutput.h"

#include <QByteArray>

// The archive's lines written to any device, a chunk at a time.
class DeviceOutput : public ArchiveOutput
{
public:
    DeviceOutput(QIODevice &device, qsizetype chunkSize);

    char *start() override { return m_chunk.data(); }
    qsizetype capacity() const override { return m_chunk.size(); }
    char *flush(char *end) override;
    bool finish(char *end) override;

private:
    QIODevice &m_device;
    QByteArray m_chunk;
    bool m_ok = true;
};
