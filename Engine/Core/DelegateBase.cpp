/*
 * Keeps the bindings of multicast delegates and hands out the IDs that name them. Typed delegates
 * add entries through AddEntry, and a broadcast calls what Snapshot returns. Entries are shared
 * pointers, so one taken out of the list can live on in the copy a running broadcast walks; that
 * is why each path that drops an entry also sets bRemoved, which the broadcast tests before
 * calling.
 */
#include "Engine/Core/DelegateBase.h"

#include <algorithm>
#include <atomic>

FDelegateHandle::FDelegateHandle(EGenerateNewHandleType)
{
    // IDs start at 1 because 0 means invalid; the atomic counter gives threads distinct IDs.
    static std::atomic<uint64> NextID{1};
    ID = NextID.fetch_add(1);
}

// A copy gets its own bindings (same handles), so removing from one never touches the other.
FMulticastDelegateBase::FMulticastDelegateBase(const FMulticastDelegateBase& O)
{
    Entries.reserve(O.Entries.size());
    for (const FEntryPtr& E : O.Entries)
        Entries.push_back(E->Clone());
}

FMulticastDelegateBase& FMulticastDelegateBase::operator=(const FMulticastDelegateBase& O)
{
    // Without this test, self-assignment would clear O's entries before copying them.
    if (this != &O)
    {
        Clear();
        for (const FEntryPtr& E : O.Entries)
            Entries.push_back(E->Clone());
    }
    return *this;
}

FMulticastDelegateBase::~FMulticastDelegateBase()
{
    // A broadcast in progress may still hold these entries: make sure it skips them.
    Clear();
}

FDelegateHandle FMulticastDelegateBase::AddEntry(FEntryPtr Entry)
{
    // Cloned entries bypass this step and so keep their handles.
    Entry->Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
    FDelegateHandle Handle = Entry->Handle;
    Entries.push_back(std::move(Entry));
    return Handle;
}

bool FMulticastDelegateBase::Remove(FDelegateHandle Handle)
{
    if (!Handle.IsValid())
        return false;
    for (auto It = Entries.begin(); It != Entries.end(); ++It)
    {
        if ((*It)->Handle == Handle)
        {
            (*It)->bRemoved = true;
            Entries.erase(It);
            return true;
        }
    }
    return false;
}

int32 FMulticastDelegateBase::RemoveAll(const void* Object)
{
    int32 Count = 0;
    std::erase_if(Entries, [&](const FEntryPtr& E) {
        // Plain lambdas and static functions have a null Object; a null argument must not sweep
        // them away.
        if (!Object || E->Target.Object != Object)
            return false;
        E->bRemoved = true;
        ++Count;
        return true;
    });
    return Count;
}

int32 FMulticastDelegateBase::RemoveMethod(const void* Object, const FMethodKey& Method)
{
    int32 Count = 0;
    std::erase_if(Entries, [&](const FEntryPtr& E) {
        // Entries bound without a method have bSet false and so never match a key made by
        // FMethodKey::Of.
        if (E->Target.Object != Object || !(E->Target.Method == Method))
            return false;
        E->bRemoved = true;
        ++Count;
        return true;
    });
    return Count;
}

void FMulticastDelegateBase::Clear()
{
    for (const FEntryPtr& E : Entries)
        E->bRemoved = true;
    Entries.clear();
}

bool FMulticastDelegateBase::IsBound() const
{
    return std::any_of(Entries.begin(), Entries.end(), [](const FEntryPtr& E) { return E->Target.IsAlive(); });
}

bool FMulticastDelegateBase::IsBoundToObject(const void* Object) const
{
    return std::any_of(Entries.begin(), Entries.end(),
                       [&](const FEntryPtr& E) { return E->Target.Object == Object && E->Target.IsAlive(); });
}

int32 FMulticastDelegateBase::NumBindings() const
{
    return static_cast<int32>(
        std::count_if(Entries.begin(), Entries.end(), [](const FEntryPtr& E) { return E->Target.IsAlive(); }));
}

bool FMulticastDelegateBase::ContainsMethod(const void* Object, const FMethodKey& Method) const
{
    return std::any_of(Entries.begin(), Entries.end(), [&](const FEntryPtr& E) {
        // A dead entry does not count, even if a new object now sits at the same address.
        return E->Target.Object == Object && E->Target.Method == Method && E->Target.IsAlive();
    });
}

std::vector<FMulticastDelegateBase::FEntryPtr> FMulticastDelegateBase::Snapshot() const
{
    // Pruning changes the list in a const method, hence the mutable Entries.
    std::erase_if(Entries, [](const FEntryPtr& E) {
        if (E->Target.IsAlive())
            return false;
        E->bRemoved = true;
        return true;
    });
    // The returned copy keeps its entries alive, whatever handlers do to the list.
    return Entries;
}
