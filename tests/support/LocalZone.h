#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// The process's local time zone for as long as this lives (Qt reads TZ again at each local
// conversion), then the one before.
class LocalZone
{
public:
    explicit LocalZone(const QByteArray &zone) : m_before(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_before;
    bool m_had;
};
