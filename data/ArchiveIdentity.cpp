/*
 * Computes an archive's identity, its byte count with the XXH64 hash (seed 0). It is taken either
 * in one call over all the bytes or through Builder, whose add calls feed a streaming state freed
 * by FreeState. For the same bytes both ways give the same value. toText writes the decimal size,
 * a space and sixteen hex digits, and fromText reads only that form back.
 */
#include "ArchiveIdentity.h"

#include <QList>
#include <new>
#include <xxhash.h>

quint64 ArchiveIdentity::hash(QByteArrayView bytes)
{
    return XXH64(bytes.data(), size_t(bytes.size()), 0);
}

ArchiveIdentity ArchiveIdentity::of(QByteArrayView bytes)
{
    return ArchiveIdentity(bytes.size(), hash(bytes));
}

void ArchiveIdentity::Builder::FreeState::operator()(XXH64_state_s *state) const
{
    XXH64_freeState(state);
}

ArchiveIdentity::Builder::Builder() : m_state(XXH64_createState())
{
    // XXH64_createState gives null when it cannot allocate, and that becomes bad_alloc.
    if (!m_state)
        throw std::bad_alloc();
    XXH64_reset(m_state.get(), 0);
}

ArchiveIdentity::Builder::~Builder() = default;

void ArchiveIdentity::Builder::add(QByteArrayView bytes)
{
    m_total += bytes.size();
    if (!bytes.isEmpty()) // an empty view may have no data pointer at all
        XXH64_update(m_state.get(), bytes.data(), size_t(bytes.size()));
}

ArchiveIdentity ArchiveIdentity::Builder::result() const
{
    return ArchiveIdentity(m_total, XXH64_digest(m_state.get()));
}

QByteArray ArchiveIdentity::toText() const
{
    // Size 42 with hash 0xabc gives "42 0000000000000abc". The padding makes every hash sixteen
    // digits, which fromText requires.
    return QByteArray::number(m_size) + ' ' + QByteArray::number(m_hash, 16).rightJustified(16, '0');
}

bool ArchiveIdentity::fromText(QByteArrayView text, ArchiveIdentity *identity)
{
    const QList<QByteArray> parts = text.toByteArray().split(' ');
    if (parts.size() != 2 || parts[1].size() != 16)
        return false;
    bool sizeOk = false, hashOk = false;
    const qint64 size = parts[0].toLongLong(&sizeOk);
    const quint64 hash = parts[1].toULongLong(&hashOk, 16);
    if (!sizeOk || !hashOk || size < 0)
        return false;
    *identity = ArchiveIdentity(size, hash);
    return true;
}
