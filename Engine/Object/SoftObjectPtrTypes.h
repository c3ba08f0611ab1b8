/*
 * Keeps a target as path text and turns it into a live object or class only when asked.
 * FSoftObjectPath owns the text, the untyped pointer classes pair such a path with a mutable
 * cache, and the templates on top check the type of what comes back. Equality and hashing look at
 * the path alone, so a loaded and an unloaded reference to the same asset are one key in a map.
 * The Get side reports only what is loaded already, while the Load side may bring the target in.
 */
#pragma once
// The handle types themselves; include "Engine/Object/SoftObjectPtr.h" (or Object.h) rather than this file.
// Soft references by path: FSoftObjectPath ("/Game/SFX/Truck/Horn.Horn" or "/Script/Kelpmoor.Name"),
// TSoftObjectPtr and TSoftClassPtr, which load their target on request (see ContentLoaders.h).


struct FSoftObjectPath
{
    FSoftObjectPath() = default;
    // Text goes through SetPath first, so "/Game/X" and "/Game/X.X" are stored as the same path
    // and compare equal.
    FSoftObjectPath(const FString& InPath) { SetPath(InPath); }
    FSoftObjectPath(const char* InPath) { SetPath(FString(InPath)); }
    FSoftObjectPath(const UObject* Object);

    // Accepts "Class'/Game/X.X'" quoting and a path without the ".Asset" part ("/Game/X" -> "/Game/X.X").
    void SetPath(const FString& InPath);
    FString ToString() const { return Path; }
    const FString& GetAssetPathString() const { return Path; }
    // "/Game/SFX/Truck/Horn"
    FString GetLongPackageName() const;
    // "Horn"
    FString GetAssetName() const;
    bool IsNull() const { return Path.IsEmpty(); }
    // Says only that some path text is stored. The pointer classes below use the same name for a
    // target that is loaded.
    bool IsValid() const { return !Path.IsEmpty(); }
    void Reset() { Path.Empty(); }
    // The loaded object, or nullptr (loads through the content loaders).
    UObject* TryLoad() const;
    // The object if it is already loaded.
    UObject* ResolveObject() const;
    bool operator==(const FSoftObjectPath& O) const { return Path == O.Path; }
    bool operator!=(const FSoftObjectPath& O) const { return !(Path == O.Path); }
    bool operator<(const FSoftObjectPath& O) const { return Path < O.Path; }

private:
    FString Path;
};

// Equal paths must hash alike, which holds as long as this function and operator== both use
// nothing but the text.
inline uint32 GetTypeHash(const FSoftObjectPath& P) { return GetTypeHash(P.ToString()); }

class FSoftObjectPtr
{
public:
    FSoftObjectPtr() = default;
    FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
    // The object is at hand, so the cache is filled together with the path.
    FSoftObjectPtr(const UObject* Object) : Path(Object), Cached(Object) {}

    const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
    FString ToString() const { return Path.ToString(); }
    FString GetAssetName() const { return Path.GetAssetName(); }
    FString GetLongPackageName() const { return Path.GetLongPackageName(); }
    bool IsNull() const { return Path.IsNull(); }
    // The target is loaded.
    bool IsValid() const { return GetObject() != nullptr; }
    // A path is set but the target is not loaded.
    bool IsPending() const { return !IsNull() && !IsValid(); }
    // Path and cache are cleared together, so that the cache never outlives the path it belongs
    // to.
    void Reset() { Path.Reset(); Cached.Reset(); }
    UObject* GetObject() const;
    UObject* LoadObject() const;
    bool operator==(const FSoftObjectPtr& O) const { return Path == O.Path; }

protected:
    FSoftObjectPath Path;
    // Weak, so a soft pointer does not keep its target alive; mutable, so the const lookups can
    // update it.
    mutable FWeakObjectPtr Cached;
};

template <typename T>
class TSoftObjectPtr : public FSoftObjectPtr
{
public:
    TSoftObjectPtr() = default;
    // An exact match for nullptr, which leaves path and cache empty without going through the
    // object constructor.
    TSoftObjectPtr(std::nullptr_t) {}
    TSoftObjectPtr(const FSoftObjectPath& InPath) : FSoftObjectPtr(InPath) {}
    // The cast needs T to be a complete type wherever this constructor is used; a forward
    // declaration is not enough.
    TSoftObjectPtr(const T* Object) : FSoftObjectPtr(static_cast<const UObject*>(Object)) {}

    T* Get() const { return Cast<T>(GetObject()); }
    T* LoadSynchronous() const { return Cast<T>(LoadObject()); }
    // Does not load: the result is nullptr while the target is not in memory, so test it before
    // use.
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TSoftObjectPtr& O) const { return Path == O.Path; }
};

template <typename T>
uint32 GetTypeHash(const TSoftObjectPtr<T>& P)
{
    return GetTypeHash(P.ToSoftObjectPath());
}

class FSoftClassPtr
{
public:
    FSoftClassPtr() = default;
    FSoftClassPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
    FSoftClassPtr(const UClass* Class);

    const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
    FString ToString() const { return Path.ToString(); }
    FString GetAssetName() const { return Path.GetAssetName(); }
    bool IsNull() const { return Path.IsNull(); }
    bool IsValid() const { return GetClass() != nullptr; }
    bool IsPending() const { return !IsNull() && !IsValid(); }
    void Reset() { Path.Reset(); Cached = nullptr; }
    UClass* GetClass() const;
    UClass* LoadClass() const;
    bool operator==(const FSoftClassPtr& O) const { return Path == O.Path; }

protected:
    FSoftObjectPath Path;
    mutable UClass* Cached = nullptr;
};

template <typename T>
class TSoftClassPtr : public FSoftClassPtr
{
public:
    TSoftClassPtr() = default;
    TSoftClassPtr(std::nullptr_t) {}
    TSoftClassPtr(const FSoftObjectPath& InPath) : FSoftClassPtr(InPath) {}
    TSoftClassPtr(const UClass* Class) : FSoftClassPtr(Class) {}
    TSoftClassPtr(const TSubclassOf<T>& Class) : FSoftClassPtr(Class.GetRaw()) {}

    // The class when loaded and a T (or derived), else nullptr.
    UClass* Get() const { return Checked(GetClass()); }
    UClass* LoadSynchronous() const { return Checked(LoadClass()); }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const TSoftClassPtr& O) const { return Path == O.Path; }

private:
    // The null test comes first because a class that is not loaded arrives here as nullptr and has
    // no IsChildOf to ask.
    static UClass* Checked(UClass* C) { return C && C->IsChildOf(T::StaticClass()) ? C : nullptr; }
};

template <typename T>
uint32 GetTypeHash(const TSoftClassPtr<T>& P)
{
    return GetTypeHash(P.ToSoftObjectPath());
}

#include "Engine/Object/ContentLoaders.h"
