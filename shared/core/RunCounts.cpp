#include "RunCounts.h"

#include <algorithm>

namespace {

// A table has at least 2^6 slots.
constexpr int FewestSlotsLog = 6;

} // namespace

void RunCounts::reset(qint32 runs)
{
    // Sized for a quarter of the runs different: it grows if more are.
    int slotsLog = FewestSlotsLog;
    while (slotsLog < 28 && (qint64(1) << slotsLog) < runs / 2)
        ++slotsLog;
    m_shift = 32 - slotsLog;
    m_slots.assign(size_t(1) << slotsLog, Count {});
    m_used = 0;
}

size_t RunCounts::slotOf(quint32 hash) const
{
    const size_t last = m_slots.size() - 1;
    size_t k = firstSlot(hash);
    while (m_slots[k].inA != 0 && m_slots[k].hash != hash)
        k = (k + 1) & last;
    return k;
}

void RunCounts::addA(quint32 hash)
{
    Count &count = m_slots[slotOf(hash)];
    if (count.inA == 0) {
        count.hash = hash;
        count.inA = 1;
        // At most half full, so that looking for a run passes over few others.
        if (++m_used * 2 > m_slots.size())
            grow();
        return;
    }
    count.inA = 2;
}

void RunCounts::addB(quint32 hash, qint32 run)
{
    Count &count = m_slots[slotOf(hash)];
    if (count.inA == 0)
        return;
    count.inB = std::min(count.inB + 1u, 2u);
    count.lastB = quint32(run);
}

void RunCounts::grow()
{
    std::vector<Count> old(m_slots.size() * 2);
    old.swap(m_slots);
    --m_shift;
    for (const Count &count : old) {
        if (count.inA != 0)
            m_slots[slotOf(count.hash)] = count;
    }
}
