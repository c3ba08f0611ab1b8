#pragma once
// The untyped half of the delegates: handles, what a binding is bound to (so it can be found again
// and so a dead listener is noticed), and the binding list of multicast delegates.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/WeakSlot.h"
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

// Names one binding of a multicast delegate (or one ticker); invalid when default-made.
class FDelegateHandle
{
public:
    enum EGenerateNewHandleType
    {
        GenerateNewHandle
    };
    FDelegateHandle() = default;
    explicit FDelegateHandle(EGenerateNewHandleType);
    bool IsValid() const { return ID != 0; }
    void Reset() { ID = 0; }
    uint64 GetID() const { return ID; }
    bool operator==(const FDelegateHandle& O) const { return ID == O.ID; }
    bool operator!=(const FDelegateHandle& O) const { return ID != O.ID; }

private:
    uint64 ID = 0;
};

inline uint32 GetTypeHash(const FDelegateHandle& H)
{
    return static_cast<uint32>(H.GetID()) ^ static_cast<uint32>(H.GetID() >> 32);
}

// The bytes of a member-function pointer, so that AddDynamic/RemoveDynamic can find a binding again.
struct FMethodKey
{
    unsigned char Bytes[2 * sizeof(void*)] = {};
    bool bSet = false;

    template <typename MethodT> static FMethodKey Of(MethodT Method)
    {
        static_assert(sizeof(MethodT) <= sizeof(Bytes), "method pointer too large");
        FMethodKey Key;
        std::memcpy(Key.Bytes, &Method, sizeof(MethodT));
        Key.bSet = true;
        return Key;
    }
    bool operator==(const FMethodKey& O) const
    {
        return bSet == O.bSet && std::memcmp(Bytes, O.Bytes, sizeof(Bytes)) == 0;
    }
};

// What a binding is bound to. Objects derived from FWeakReferenceable and shared pointers are held
// weakly: once they die the binding reports itself dead and is never called.
struct FDelegateTarget
{
    const void* Object = nullptr;
    FMethodKey Method;
    FWeakSlot Slot;
    bool bWeakSlot = false;
    std::weak_ptr<const void> Owner;
    bool bWeakOwner = false;

    bool IsAlive() const
    {
        if (bWeakSlot && !FWeakSlotTable::IsAlive(Slot))
            return false;
        if (bWeakOwner && Owner.expired())
            return false;
        return true;
    }

    template <typename UserClass> static FDelegateTarget Weak(const UserClass* Obj, FMethodKey Method = {})
    {
        FDelegateTarget T;
        T.Object = Obj;
        T.Method = Method;
        if constexpr (std::is_base_of_v<FWeakReferenceable, UserClass>)
        {
            if (Obj)
            {
                T.Slot = static_cast<const FWeakReferenceable*>(Obj)->GetWeakSlot();
                T.bWeakSlot = true;
            }
        }
        return T;
    }
    static FDelegateTarget Raw(const void* Obj, FMethodKey Method = {})
    {
        FDelegateTarget T;
        T.Object = Obj;
        T.Method = Method;
        return T;
    }
    template <typename UserClass>
    static FDelegateTarget Shared(const std::shared_ptr<UserClass>& Obj, FMethodKey Method = {})
    {
        FDelegateTarget T;
        T.Object = Obj.get();
        T.Method = Method;
        T.Owner = std::static_pointer_cast<const void>(Obj);
        T.bWeakOwner = true;
        return T;
    }
};

struct FMulticastEntryBase
{
    FDelegateHandle Handle;
    FDelegateTarget Target;
    bool bRemoved = false;
    virtual ~FMulticastEntryBase() = default;
    virtual std::shared_ptr<FMulticastEntryBase> Clone() const = 0;
};

// The binding list of a multicast delegate. Broadcast walks a snapshot, so a handler may add or
// remove bindings while it runs: a binding removed mid-broadcast is not called afterwards, one added
// mid-broadcast is first called by the next broadcast.
class FMulticastDelegateBase
{
public:
    FMulticastDelegateBase() = default;
    FMulticastDelegateBase(const FMulticastDelegateBase& O);
    FMulticastDelegateBase& operator=(const FMulticastDelegateBase& O);
    ~FMulticastDelegateBase();

    bool Remove(FDelegateHandle Handle);
    // Removes every binding to this object; returns how many went.
    int32 RemoveAll(const void* Object);
    void Clear();
    // True when at least one binding has a live target.
    bool IsBound() const;
    bool IsBoundToObject(const void* Object) const;
    // Bindings whose target still lives.
    int32 NumBindings() const;

protected:
    using FEntryPtr = std::shared_ptr<FMulticastEntryBase>;
    FDelegateHandle AddEntry(FEntryPtr Entry);
    bool ContainsMethod(const void* Object, const FMethodKey& Method) const;
    int32 RemoveMethod(const void* Object, const FMethodKey& Method);
    // Drops dead bindings and returns the live ones to call.
    std::vector<FEntryPtr> Snapshot() const;

private:
    mutable std::vector<FEntryPtr> Entries;
};
