#include "Engine/Core/WeakSlot.h"

#include <mutex>
#include <vector>

namespace
{
struct FEntry
{
    void* Object = nullptr;
    int32 Serial = 0;
};

struct FTable
{
    std::mutex Lock;
    std::vector<FEntry> Entries;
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
        Index = static_cast<int32>(T.Entries.size());
        T.Entries.push_back({});
    }
    FEntry& E = T.Entries[Index];
    E.Object = Object;
    ++E.Serial;
    return FWeakSlot{Index, E.Serial};
}

void FWeakSlotTable::Free(FWeakSlot Slot)
{
    FTable& T = GetTable();
    std::lock_guard<std::mutex> Guard(T.Lock);
    if (Slot.Index < 0 || Slot.Index >= static_cast<int32>(T.Entries.size())) return;
    FEntry& E = T.Entries[Slot.Index];
    if (E.Serial != Slot.Serial || !E.Object) return;
    E.Object = nullptr;
    T.FreeList.push_back(Slot.Index);
}

void* FWeakSlotTable::Resolve(FWeakSlot Slot)
{
    FTable& T = GetTable();
    std::lock_guard<std::mutex> Guard(T.Lock);
    if (Slot.Index < 0 || Slot.Index >= static_cast<int32>(T.Entries.size())) return nullptr;
    const FEntry& E = T.Entries[Slot.Index];
    return E.Serial == Slot.Serial ? E.Object : nullptr;
}
