#pragma once

#include <QtGlobal>

#include <vector>

// How often each run of words comes in two stretches of text, up to twice in
// each, and where it came last in the second, by the runs' hashes. The table
// grows with the different runs it holds, not with the stretch: most runs of
// a long page come many times, and a small table stays in the cache.
class RunCounts
{
public:
    struct Count
    {
        quint32 hash;
        quint32 lastB : 28;
        quint32 inA : 2;
        quint32 inB : 2;
    };

    RunCounts() { reset(0); }
    // Empty again, for a first stretch of `runs` runs.
    void reset(qint32 runs);
    void addA(quint32 hash);
    // Counts only the runs the first stretch has.
    void addB(quint32 hash, qint32 run);
    // inA is 0 for a run the first stretch lacks.
    Count find(quint32 hash) const { return m_slots[slotOf(hash)]; }
    // Asks for the slot of `hash` some time before it is used.
    void fetch(quint32 hash) const { __builtin_prefetch(m_slots.data() + firstSlot(hash)); }

private:
    size_t firstSlot(quint32 hash) const { return size_t(hash >> m_shift); }
    // Where `hash` is, or the free slot where it goes.
    size_t slotOf(quint32 hash) const;
    void grow();

    std::vector<Count> m_slots;
    // The table has 2^(32 - m_shift) slots; its first slot for a hash is
    // taken from the hash's high bits.
    int m_shift;
    size_t m_used;
};
