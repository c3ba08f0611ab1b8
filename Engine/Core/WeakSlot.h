#pragma once
// A process-wide table of live objects, so that weak references (weak object pointers and
// delegates bound to a member function) can tell that their target has died without touching it.
#include "Engine/Core/CoreTypes.h"

#include <atomic>

struct FWeakSlot
{
    int32 Index = INDEX_NONE;
    int32 Serial = 0;
    bool operator==(const FWeakSlot& O) const { return Index == O.Index && Serial == O.Serial; }
};

namespace KpWeakSlotPrivate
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

struct FPages
{
    std::atomic<FEntry*> Pages[MaxPages] = {};
    std::atomic<int32> NumEntries{0};
};
// Made before anything runs (it needs no constructor call), so it is there for objects made at start-up.
extern FPages GPages;

inline FEntry* FindEntry(int32 Index)
{
    if (Index < 0 || Index >= GPages.NumEntries.load(std::memory_order_acquire)) return nullptr;
    // No slot past the last page is ever taken; the mask (which changes no index below that) says so
    // to the compiler too, which cannot see the bound of NumEntries.
    FEntry* Page = GPages.Pages[(Index >> PageBits) & (MaxPages - 1)].load(std::memory_order_acquire);
    return Page ? &Page[Index & (PageSize - 1)] : nullptr;
}
} // namespace KpWeakSlotPrivate

class FWeakSlotTable
{
public:
    static FWeakSlot Allocate(void* Object);
    static void Free(FWeakSlot Slot);
    // The object in the slot while it lives; nullptr once it was freed (or reused).
    static void* Resolve(FWeakSlot Slot)
    {
        const KpWeakSlotPrivate::FEntry* E = KpWeakSlotPrivate::FindEntry(Slot.Index);
        if (!E || E->Serial.load(std::memory_order_acquire) != Slot.Serial) return nullptr;
        void* Object = E->Object.load(std::memory_order_acquire);
        // Taken again between the two reads: the object read may be the slot's next one.
        return E->Serial.load(std::memory_order_acquire) == Slot.Serial ? Object : nullptr;
    }
    static bool IsAlive(FWeakSlot Slot) { return Resolve(Slot) != nullptr; }
};

// Base of anything that weak references may point at: takes a slot at construction and frees it
// at destruction.
class FWeakReferenceable
{
public:
    FWeakReferenceable() : WeakSlot(FWeakSlotTable::Allocate(this)) {}
    FWeakReferenceable(const FWeakReferenceable&) : WeakSlot(FWeakSlotTable::Allocate(this)) {}
    FWeakReferenceable& operator=(const FWeakReferenceable&) { return *this; }
    virtual ~FWeakReferenceable() { FWeakSlotTable::Free(WeakSlot); }
    FWeakSlot GetWeakSlot() const { return WeakSlot; }

private:
    FWeakSlot WeakSlot;
};
