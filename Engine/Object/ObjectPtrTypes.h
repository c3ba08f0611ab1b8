#pragma once
// The handle types themselves; include "Engine/Object/ObjectPtr.h" (or Object.h) rather than this file.
// Object handles: TObjectPtr (a plain pointer), TWeakObjectPtr (lets go when the object dies or is
// marked as garbage) and TSubclassOf (a class that must be T or derive from it).


template <typename T>
using TObjectPtr = T*;

class FWeakObjectPtr
{
public:
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* In) { Set(In); }
    void Set(const UObject* In);
    // The object while it lives and is not garbage (bEvenIfGarbage: while it lives).
    UObject* Get(bool bEvenIfGarbage = false) const;
    bool IsValid(bool bEvenIfGarbage = false) const { return Get(bEvenIfGarbage) != nullptr; }
    // Pointed at something once, which is gone now.
    bool IsStale() const { return Object && !IsValid(); }
    bool IsExplicitlyNull() const { return Object == nullptr; }
    void Reset() { Object = nullptr; Slot = FWeakSlot(); }
    bool operator==(const FWeakObjectPtr& O) const { return Object == O.Object && Slot == O.Slot; }
    bool operator!=(const FWeakObjectPtr& O) const { return !(*this == O); }
    uint32 GetHash() const { return uint32(Slot.Index) * 2654435761u ^ uint32(Slot.Serial); }

private:
    UObject* Object = nullptr;
    FWeakSlot Slot;
};

inline uint32 GetTypeHash(const FWeakObjectPtr& P) { return P.GetHash(); }

template <typename T>
class TWeakObjectPtr : public FWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(U* In) : FWeakObjectPtr(static_cast<const UObject*>(static_cast<const T*>(In))) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(const TWeakObjectPtr<U>& In) : FWeakObjectPtr(In) {}

    // Works with a declared-only T, like the handles it stands for: objects keep UObject as their first base.
    T* Get(bool bEvenIfGarbage = false) const { return reinterpret_cast<T*>(FWeakObjectPtr::Get(bEvenIfGarbage)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TWeakObjectPtr& O) const { return FWeakObjectPtr::operator==(O); }
    bool operator!=(const TWeakObjectPtr& O) const { return !(*this == O); }
    bool operator==(const T* O) const { return Get() == O; }
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
    return TWeakObjectPtr<T>(Object);
}

class FSubclassOfBase
{
public:
    FSubclassOfBase() = default;
    explicit FSubclassOfBase(UClass* In) : Class(In) {}
    UClass* GetRaw() const { return Class; }
    void SetRaw(UClass* In) { Class = In; }

protected:
    UClass* Class = nullptr;
};

template <typename T>
class TSubclassOf : public FSubclassOfBase
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* In) : FSubclassOfBase(In) {}
    template <typename U>
    TSubclassOf(const TSubclassOf<U>& In) : FSubclassOfBase(In.GetRaw()) {}

    // The class, or nullptr when it is not a T.
    UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
    operator UClass*() const { return Get(); }
    UClass* operator*() const { return Get(); }
    UClass* operator->() const { return Get(); }
    T* GetDefaultObject() const { return Get() ? Get()->template GetDefaultObject<T>() : nullptr; }
    bool operator==(const TSubclassOf& O) const { return Class == O.Class; }
    bool operator==(const UClass* O) const { return Class == O; }
};

template <typename T>
uint32 GetTypeHash(const TSubclassOf<T>& S)
{
    return GetTypeHash(static_cast<const void*>(S.GetRaw()));
}
