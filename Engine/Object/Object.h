#pragma once
// UObject: the base of every reflected game object. An object has a name, an outer that owns it, a
// class and flags; destroying an outer destroys what it owns, and MarkAsGarbage queues an object for
// the deferred kill at frame end (FObjectLifetime::CollectGarbage).
#include "Engine/Core/WeakSlot.h"
#include "Engine/Object/Class.h"

class UWorld;

enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_Public = 1u << 0,
    RF_Standalone = 1u << 1,
    RF_Transactional = 1u << 3,
    RF_ClassDefaultObject = 1u << 4,
    RF_ArchetypeObject = 1u << 5,
    RF_Transient = 1u << 6,
    RF_DefaultSubObject = 1u << 7,
    RF_BeginDestroyed = 1u << 15,
    RF_FinishDestroyed = 1u << 16,
};
inline EObjectFlags operator|(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) | uint32(B)); }
inline EObjectFlags operator&(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) & uint32(B)); }
inline EObjectFlags operator~(EObjectFlags A) { return EObjectFlags(~uint32(A)); }

class UObject : public FWeakReferenceable
{
public:
    using ThisClass = UObject;
    static UClass* StaticClass();
    static void KpDescribe(FStructBuilder& KpBuilder);
    virtual UClass* KpNativeClass() const { return StaticClass(); }

    UObject();
    ~UObject() override;
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    UObject* GetOuter() const { return Outer; }
    UClass* GetClass() const { return Class ? Class : KpNativeClass(); }
    // "Outer.Inner.Name"
    FString GetPathName() const;
    // "ClassName Outer.Name"
    FString GetFullName() const;

    UObject* GetTypedOuter(const UClass* Target) const;
    template <typename T>
    T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }

    bool IsA(const UClass* Other) const { return GetClass()->IsChildOf(Other); }
    template <typename T>
    bool IsA() const { return IsA(T::StaticClass()); }

    // The world this object lives in: the first world up the outer chain.
    virtual UWorld* GetWorld() const;

    EObjectFlags GetFlags() const { return Flags; }
    void SetFlags(EObjectFlags In) { Flags = Flags | In; }
    void ClearFlags(EObjectFlags In) { Flags = Flags & ~In; }
    bool HasAnyFlags(EObjectFlags In) const { return (Flags & In) != 0; }
    bool HasAllFlags(EObjectFlags In) const { return (Flags & In) == In; }
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

    // Invalid from now on (IsValid says no, weak pointers let go); destroyed at the next collection.
    void MarkAsGarbage();
    void ClearGarbage() { bGarbage = false; }
    bool IsGarbage() const { return bGarbage; }
    bool IsPendingKill() const { return bGarbage; }

    // Objects directly owned by this one, in creation order.
    const TArray<UObject*>& GetOwnedObjects() const { return Owned; }
    // A new name and/or outer (nullptr keeps the current one).
    bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

    virtual void PostInitProperties() {}
    virtual void PostLoad() {}
    // Called once when the object is destroyed, while what it owns still lives.
    virtual void BeginDestroy() {}
    // The object's index in the table of live objects: objects made earlier have lower indices, and the
    // order between two live objects never changes (a compaction keeps it).
    int32 GetUniqueID() const { return RegistryIndex; }

private:
    friend class FObjectLifetime;
    friend UObject* KpNewObject(UClass*, UObject*, FName, EObjectFlags);
    friend class UClass;

    FName Name;
    UObject* Outer = nullptr;
    UClass* Class = nullptr;
    EObjectFlags Flags = RF_NoFlags;
    bool bGarbage = false;
    int32 RegistryIndex = INDEX_NONE;
    TArray<UObject*> Owned;
};

// Not null and not marked as garbage.
inline bool IsValid(const UObject* Object)
{
    return Object && !Object->IsGarbage();
}

// Makes an object of Class (which must be concrete) owned by Outer. A None name becomes "<Class>_<n>".
UObject* KpNewObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);

template <typename T>
T* NewObject(UObject* Outer = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    return static_cast<T*>(KpNewObject(T::StaticClass(), Outer, Name, Flags));
}

// Builds Class (a subclass of T, or T itself when null); nullptr when Class is not a T.
template <typename T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    if (!Class) Class = T::StaticClass();
    if (!Class->IsChildOf(T::StaticClass())) return nullptr;
    return static_cast<T*>(KpNewObject(const_cast<UClass*>(Class), Outer, Name, Flags));
}

template <typename To, typename From>
To* Cast(From* Object)
{
    if (!Object) return nullptr;
    if constexpr (requires { To::StaticClass(); } && std::is_base_of_v<UObject, From>)
        return Object->IsA(To::StaticClass()) ? static_cast<To*>(const_cast<std::remove_const_t<From>*>(Object))
                                              : nullptr;
    else
        return dynamic_cast<To*>(const_cast<std::remove_const_t<From>*>(Object));
}

template <typename To, typename From>
const To* Cast(const From* Object)
{
    return Cast<To>(const_cast<From*>(Object));
}

template <typename To, typename From>
To* CastChecked(From* Object)
{
    To* Result = Cast<To>(Object);
    check(Result);
    return Result;
}

#include "Engine/Object/ObjectLifetime.h"
#include "Engine/Object/ObjectIterator.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Engine/Object/SoftObjectPtrTypes.h"
