#pragma once
// A process-wide table of live objects, so that weak references (weak object pointers and
// delegates bound to a member function) can tell that their target has died without touching it.
#include "Engine/Core/CoreTypes.h"

struct FWeakSlot
{
    int32 Index = INDEX_NONE;
    int32 Serial = 0;
    bool operator==(const FWeakSlot& O) const { return Index == O.Index && Serial == O.Serial; }
};

class FWeakSlotTable
{
public:
    static FWeakSlot Allocate(void* Object);
    static void Free(FWeakSlot Slot);
    // The object in the slot while it lives; nullptr once it was freed (or reused).
    static void* Resolve(FWeakSlot Slot);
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
