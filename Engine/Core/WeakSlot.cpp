#include "Engine/Core/WeakSlot.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

constinit KpWeakSlotPrivate::FPages KpWeakSlotPrivate::GPages;

namespace
{
// Taking and freeing slots, under the lock.
struct FTable
{
    std::mutex Lock;
    std::vector<int32> FreeList;
};

FTable& GetTable()
{
    static FTable* T = new FTable();
    return *T;
}
} // namespace

FWeakSlot FWeakSlotTable::Allocate(void* Object)
{
    using namespace KpWeakSlotPrivate;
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
        Index = GPages.NumEntries.load(std::memory_order_relaxed);
        check(Index < PageSize * MaxPages);
        if (!GPages.Pages[Index >> PageBits].load(std::memory_order_relaxed))
            GPages.Pages[Index >> PageBits].store(new FEntry[PageSize], std::memory_order_release);
        GPages.NumEntries.store(Index + 1, std::memory_order_release);
    }
    FEntry& E = *FindEntry(Index);
    // The serial moves on before the slot shows its new object: a resolve that reads the new object
    // then reads the new serial, and an old weak pointer's serial no longer matches.
    const int32 Serial = E.Serial.load(std::memory_order_relaxed) + 1;
    E.Serial.store(Serial, std::memory_order_release);
    E.Object.store(Object, std::memory_order_release);
    return FWeakSlot{Index, Serial};
}

void FWeakSlotTable::Free(FWeakSlot Slot)
{
    using namespace KpWeakSlotPrivate;
    FTable& T = GetTable();
    std::lock_guard<std::mutex> Guard(T.Lock);
    FEntry* E = FindEntry(Slot.Index);
    if (!E || E->Serial.load(std::memory_order_relaxed) != Slot.Serial || !E->Object.load(std::memory_order_relaxed)) return;
    E->Object.store(nullptr, std::memory_order_release);
    T.FreeList.push_back(Slot.Index);
}
