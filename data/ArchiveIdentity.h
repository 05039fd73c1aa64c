#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <memory>

struct XXH64_state_s;

// Which archive a journal applies to: the size and a 64-bit hash (XXH64, seed 0, from libxxhash)
// of the bytes read at start-up. Cheap enough to take over a whole archive on the GUI thread.
// Journals already written name their archive and fingerprint their lines by these values.
class ArchiveIdentity
{
public:
    ArchiveIdentity() = default;
    ArchiveIdentity(qint64 size, quint64 hash) : m_size(size), m_hash(hash) {}

    static ArchiveIdentity of(QByteArrayView bytes);

    // The same identity taken block by block, as a reader hands the bytes on.
    class Builder
    {
    public:
        Builder();
        ~Builder();
        Builder(const Builder &) = delete;
        Builder &operator=(const Builder &) = delete;

        void add(QByteArrayView bytes);
        ArchiveIdentity result() const;
        qint64 size() const { return m_total; }

    private:
        struct FreeState
        {
            void operator()(XXH64_state_s *state) const;
        };
        std::unique_ptr<XXH64_state_s, FreeState> m_state;
        qint64 m_total = 0;
    };

    static quint64 hash(QByteArrayView bytes);

    qint64 size() const { return m_size; }
    quint64 hashValue() const { return m_hash; }

    // "<size> <16 hex digits>", and back; an unreadable text gives nothing.
    QByteArray toText() const;
    static bool fromText(QByteArrayView text, ArchiveIdentity *identity);

    friend bool operator==(const ArchiveIdentity &a, const ArchiveIdentity &b)
    {
        return a.m_size == b.m_size && a.m_hash == b.m_hash;
    }
    friend bool operator!=(const ArchiveIdentity &a, const ArchiveIdentity &b) { return !(a == b); }

private:
    qint64 m_size = 0;
    quint64 m_hash = 0xEF46DB3751D8E999ull; // the hash of no bytes
};
