#pragma once
// TObjectIterator: walks the live objects of a class and its subclasses, in creation order. Class default
// objects and objects marked as garbage are skipped. Objects made or destroyed during the walk are safe.
#include "Engine/Object/Object.h"

class FObjectIteratorBase
{
public:
    FObjectIteratorBase(const UClass* Class, EObjectFlags ExclusionFlags);
    explicit operator bool() const { return Current != nullptr; }
    void Advance();

protected:
    TArray<TPair<UObject*, FWeakSlot>> Snapshot;
    int32 Index = -1;
    UObject* Current = nullptr;
};

template <typename T>
class TObjectIterator : public FObjectIteratorBase
{
public:
    explicit TObjectIterator(EObjectFlags ExclusionFlags = RF_ClassDefaultObject)
        : FObjectIteratorBase(T::StaticClass(), ExclusionFlags)
    {
    }
    TObjectIterator& operator++()
    {
        Advance();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Current); }
    T* operator->() const { return static_cast<T*>(Current); }
};
