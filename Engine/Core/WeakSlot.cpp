#include "Engine/Core/WeakSlot.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
struct FEntry
{
    std::atomic<void*> Object{nullptr};
    std::atomic<int32> Serial{0};
};

// Slots live in pages that never move once made, so a resolve reads its slot without the lock: weak
// pointers are resolved many times a frame, slots taken and freed far less often.
constexpr int32 PageBits = 12;
constexpr int32 PageSize = 1 << PageBits;
constexpr int32 MaxPages = 1 << 12;

struct FTable
{
    std::mutex Lock;
    std::atomic<FEntry*> Pages[MaxPages] = {};
    std::atomic<int32> NumEntries{0};
    std::vector<int32> FreeList;
};

FTable& GetTable()
{
    static FTable* T = new FTable();
    return *T;
}

FEntry* FindEntry(const FTable& T, int32 Index)
{
    if (Index < 0 || Index >= T.NumEntries.load(std::memory_order_acquire)) return nullptr;
    FEntry* Page = T.Pages[Index >> PageBits].load(std::memory_order_acquire);
    return Page ? &Page[Index & (PageSize - 1)] : nullptr;
}
} // namespace

FWeakSlot FWeakSlotTable::Allocate(void* Object)
{
    FTable& T = GetTable();
    std::lock_guard<std::mutex> Guard(T.Lock);
    int32 Index;
    if (!T.FreeList.empty())
    {
        Index = T.FreeList.back();
        T.FreeList.pop_back();
    }
    else
    {
        Index = T.NumEntries.load(std::memory_order_relaxed);
        check(Index < PageSize * MaxPages);
        if (!T.Pages[Index >> PageBits].load(std::memory_order_relaxed))
            T.Pages[Index >> PageBits].store(new FEntry[PageSize], std::memory_order_release);
        T.NumEntries.store(Index + 1, std::memory_order_release);
    }
    FEntry& E = *FindEntry(T, Index);
    // The serial moves on before the slot shows its new object: a resolve that reads the new object
    // then reads the new serial, and an old weak pointer's serial no longer matches.
    const int32 Serial = E.Serial.load(std::memory_order_relaxed) + 1;
    E.Serial.store(Serial, std::memory_order_release);
    E.Object.store(Object, std::memory_order_release);
    return FWeakSlot{Index, Serial};
}

void FWeakSlotTable::Free(FWeakSlot Slot)
{
    FTable& T = GetTable();
    std::lock_guard<std::mutex> Guard(T.Lock);
    FEntry* E = FindEntry(T, Slot.Index);
    if (!E || E->Serial.load(std::memory_order_relaxed) != Slot.Serial || !E->Object.load(std::memory_order_relaxed)) return;
    E->Object.store(nullptr, std::memory_order_release);
    T.FreeList.push_back(Slot.Index);
}

void* FWeakSlotTable::Resolve(FWeakSlot Slot)
{
    const FEntry* E = FindEntry(GetTable(), Slot.Index);
    if (!E || E->Serial.load(std::memory_order_acquire) != Slot.Serial) return nullptr;
    void* Object = E->Object.load(std::memory_order_acquire);
    // Taken again between the two reads: the object read may be the slot's next one.
    return E->Serial.load(std::memory_order_acquire) == Slot.Serial ? Object : nullptr;
}
