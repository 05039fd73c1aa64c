#pragma once

#include "platform/editors/Beep.h"

#include <QtGlobal>

// Counts the beeps while it lives, in place of sounding them.
class BeepCounter
{
public:
    BeepCounter() { Beep::setListener([this] { ++m_count; }); }
    ~BeepCounter() { Beep::setListener({}); }
    Q_DISABLE_COPY_MOVE(BeepCounter)

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};
