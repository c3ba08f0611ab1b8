#pragma once
// Record reflection: a struct, class or enum lists its fields or enumerators once, and that list drives
// saving, loading, config parsing, console dumps and test comparison (see Archive.h).
//
//   struct FWasteCargoLoad { KP_STRUCT(FWasteCargoLoad)  EWasteType WasteType = EWasteType::Glass; float WeightKg = 0.f; };
//   // in the .cpp (members left out are runtime-only and never saved):
//   KP_BEGIN_STRUCT(FWasteCargoLoad) KP_PROPERTY(WasteType, ReadOnly) KP_PROPERTY(WeightKg, Editable) KP_END_STRUCT()
//   struct FChildRow : FTableRowBase { KP_STRUCT_DERIVED(FChildRow, FTableRowBase) ... };   // parent's fields first
//   KP_BEGIN_STRUCT_DERIVED(FChildRow, FTableRowBase) KP_PROPERTY(Price, Editable) KP_END_STRUCT()
//   class UWeatherSettings : public UDeveloperSettings { KP_CLASS(UWeatherSettings, UDeveloperSettings) ... };
//   KP_BEGIN_CLASS(UWeatherSettings) KP_PROPERTY(RainChance, Editable) KP_END_CLASS()   // or KP_IMPLEMENT_CLASS(X)
//   KP_REFERENCE(TargetActor, Editable)   // a pointer field a level file may link (its class complete here)
//   KP_REFERENCE_ARRAY(Targets, Editable) // the same for a TArray<T*> the level links a list of names into
//   KP_ENUM(EWasteType, uint8, MixedWaste, Glass, Plastic = 5)     // in a header, at namespace scope
//   KP_ENUM_DISPLAY_NAMES(EWasteType, "Mixed Waste", "Glass", "Plastic")   // optional, in one .cpp
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/Text.h"

#include <atomic>
#include <initializer_list>
#include <type_traits>
#include <utility>

class FDateTime;
class FTimespan;
struct FGuid;
struct FVector;
struct FVector2D;
struct FIntPoint;
struct FIntVector;
struct FRotator;
struct FQuat;
struct FTransform;
struct FLinearColor;
struct FColor;
struct FBox;
struct FBox2D;
struct FSoftObjectPath;
class FSoftObjectPtr;
class FSoftClassPtr;
class FSubclassOfBase;
class FWeakObjectPtr;
class UStruct;
class UScriptStruct;
class UEnum;
class UObject;
class UClass;

// How a listed field is meant to be used; all three are saved and configured alike.
enum class EPropertyKind : uint8
{
    Editable,
    ReadOnly,
    Plain
};

enum class EPropType : uint8
{
    Bool, Int8, Int16, Int32, Int64, UInt8, UInt16, UInt32, UInt64, Float, Double,
    String, Name, Text, Guid, DateTime, Timespan,
    Enum, Struct, Proxy, Array, Set, Map,
    SoftObject, SoftClass, SubclassOf, SoftObjectPath,
    Object, WeakObject // listed for lookups and dumps, never saved
};

// The type-erased description of one field type. Leaf types are built once in Reflection.cpp;
// containers get their element access from the small templates below.
struct FPropType
{
    EPropType Type = EPropType::Int32;
    const UEnum* Enum = nullptr;
    uint8 EnumSize = 1;
    bool bEnumSigned = false;
    const UScriptStruct* Struct = nullptr; // Struct, and the stand-in record of a Proxy
    const FPropType* Inner = nullptr;      // array/set element, map key
    const FPropType* Value = nullptr;      // map value

    // Arrays. Elements of TArray<bool> are not addressable: GetBool/AddBool stand in for At/Add.
    int32 (*Num)(const void*) = nullptr;
    void (*Empty)(void*) = nullptr;
    void* (*At)(void*, int32) = nullptr;
    void* (*AddDefaulted)(void*) = nullptr;
    bool (*GetBool)(const void*, int32) = nullptr;
    void (*AddBool)(void*, bool) = nullptr;
    // Sets and maps: visit every element (Value is null for sets), and insert one read by callbacks.
    using FVisitFn = void (*)(void* Ctx, const void* Key, const void* Value);
    using FReadFn = bool (*)(void* Ctx, void* Into);
    void (*ForEach)(const void* Container, void* Ctx, FVisitFn Fn) = nullptr;
    bool (*Insert)(void* Container, void* Ctx, FReadFn ReadKey, FReadFn ReadValue) = nullptr;
    // Proxy: a value saved through a stand-in record (e.g. a transform as rotation, translation, scale).
    void (*ToProxy)(const void* Value, void* Proxy) = nullptr;
    void (*FromProxy)(const void* Proxy, void* Value) = nullptr;
    // Object references (Object, WeakObject, SubclassOf): read the target, for dumps.
    const void* (*GetObject)(const void* Value) = nullptr;
    // Plain object pointers: the class the field may point at, and pointing it at an object (false, and
    // the field untouched, when the object is not of that class). Level files link placed actors this way.
    UClass* (*TargetClass)() = nullptr;
    bool (*SetObject)(void* Value, UObject* Object) = nullptr;

    bool IsSaved() const;
    FString GetCPPType() const;
};

// One listed field of a struct or class.
class FProperty
{
public:
    using FAccessFn = void* (*)(void*);

    FName GetFName() const { return Name; }
    FString GetName() const { return NameString; }
    const std::string& GetNameStd() const { return NameString.Std(); }
    FString GetDisplayName() const;
    EPropertyKind GetKind() const { return Kind; }
    const FPropType* GetType() const { return Type; }
    EPropType GetTypeId() const { return Type->Type; }
    FString GetCPPType() const { return Type->GetCPPType(); }
    const UStruct* GetOwnerStruct() const { return Owner; }
    bool IsSaved() const { return Type->IsSaved(); }

    // Address of this field in a container of the struct the property was found on.
    void* ContainerPtrToValuePtr(void* Container) const;
    const void* ContainerPtrToValuePtr(const void* Container) const
    {
        return ContainerPtrToValuePtr(const_cast<void*>(Container));
    }
    template <typename T>
    T* ContainerPtrToValuePtr(void* Container) const { return static_cast<T*>(ContainerPtrToValuePtr(Container)); }

private:
    friend class UStruct;
    friend class FStructBuilder;
    FName Name;
    FString NameString;
    EPropertyKind Kind = EPropertyKind::Editable;
    const FPropType* Type = nullptr;
    const UStruct* Owner = nullptr;
    FAccessFn Access = nullptr;
    TArray<FAccessFn> Upcasts; // from the container's struct up to Owner
};

// A reflected record or class layout: its own fields plus its parent's (parent's first).
class UStruct
{
public:
    UStruct(const FString& InName, const UStruct* InSuper, void* (*InUpcast)(void*));
    virtual ~UStruct();
    UStruct(const UStruct&) = delete;
    UStruct& operator=(const UStruct&) = delete;

    FString GetName() const { return Name; }
    FName GetFName() const { return FName(Name); }
    const UStruct* GetSuperStruct() const { return Super; }
    // Constant time: a child's line of descent holds its ancestor at the ancestor's own depth.
    bool IsChildOf(const UStruct* Other) const
    {
        if (!Other) return false;
        const int32 Depth = Other->Lineage.Num();
        return Depth > 0 && Depth <= Lineage.Num() && Lineage[Depth - 1] == Other;
    }
    // Every field, the parent's first.
    const TArray<const FProperty*>& GetProperties() const;
    const FProperty* FindPropertyByName(FName PropertyName) const;
    virtual FString GetPathName() const;

protected:
    friend class FStructBuilder;
    void AddOwnProperty(FName InName, EPropertyKind InKind, const FPropType* InType, FProperty::FAccessFn InAccess);
    virtual void EnsureDescribed() const {}
    void RebuildPropertyList() const;

    FString Name;
    const UStruct* Super = nullptr;
    // This struct's line of descent, the root first and itself last (for a constant-time IsChildOf).
    TArray<const UStruct*> Lineage;
    void* (*Upcast)(void*) = nullptr;
    TArray<FProperty*> OwnProperties;
    mutable TArray<const FProperty*> AllProperties;
    mutable std::atomic<bool> bPropertyListBuilt = false;
};

// A field's value seen through its type, for the readers and writers that walk records.
namespace RecordValue
{
template <typename T>
T& As(void* P)
{
    return *static_cast<T*>(P);
}
template <typename T>
const T& As(const void* P)
{
    return *static_cast<const T*>(P);
}
} // namespace RecordValue

// A reflected struct ("record"): also knows how to make, copy and free an instance.
class UScriptStruct : public UStruct
{
public:
    struct FOps
    {
        void* (*New)() = nullptr;
        void (*Delete)(void*) = nullptr;
        void (*Copy)(void* Dest, const void* Src) = nullptr;
    };
    using FDescribeFn = void (*)(class FStructBuilder&);

    UScriptStruct(const FString& InName, const UScriptStruct* InSuper, void* (*InUpcast)(void*), FOps InOps,
                  FDescribeFn InDescribe);

    const UScriptStruct* GetSuperScriptStruct() const { return static_cast<const UScriptStruct*>(Super); }
    FString GetStructCPPName() const { return FString("F") + Name; }
    FString GetPathName() const override;
    void* NewInstance() const { return Ops.New(); }
    void DeleteInstance(void* P) const { Ops.Delete(P); }

    // A temporary instance, freed when it goes out of scope.
    struct FScopedInstance
    {
        const UScriptStruct* Struct;
        void* Data;
        explicit FScopedInstance(const UScriptStruct* S) : Struct(S), Data(S->NewInstance()) {}
        ~FScopedInstance() { Struct->DeleteInstance(Data); }
        FScopedInstance(const FScopedInstance&) = delete;
        FScopedInstance& operator=(const FScopedInstance&) = delete;
    };
    void CopyScriptStruct(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
    const FPropType* GetPropType() const { return &PropType; }

    // By name ("WasteCargoLoad"), C++ name ("FWasteCargoLoad") or path ("/Script/Kelpmoor.WasteCargoLoad").
    static const UScriptStruct* Find(const FString& NameOrPath);
    static TArray<const UScriptStruct*> GetAllStructs();

protected:
    void EnsureDescribed() const override;

private:
    FOps Ops;
    FDescribeFn Describe = nullptr;
    mutable bool bDescribed = false;
    mutable bool bDescribing = false;
    FPropType PropType;
};

// Collects the fields of one struct or class while it is described.
class FStructBuilder
{
public:
    explicit FStructBuilder(UStruct* InTarget) : Target(InTarget) {}
    void Add(const char* InName, EPropertyKind InKind, const FPropType* InType, FProperty::FAccessFn InAccess)
    {
        Target->AddOwnProperty(FName(InName), InKind, InType, InAccess);
    }

private:
    UStruct* Target;
};

// An enumeration's enumerators in declared order, without a hidden max.
class UEnum
{
public:
    UEnum(const char* InName, const char* InList, uint8 InSize, bool bInSigned);

    FString GetName() const { return Name; }
    FName GetFName() const { return FName(Name); }
    FString GetPathName() const;
    int32 NumEnums() const { return Entries.Num(); }
    int64 GetValueByIndex(int32 Index) const;
    int32 GetIndexByValue(int64 Value) const;
    bool IsValidIndex(int32 Index) const { return Entries.IsValidIndex(Index); }
    bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
    int64 GetMaxEnumValue() const;
    // "Glass"
    FString GetNameStringByIndex(int32 Index) const;
    FString GetNameStringByValue(int64 Value) const;
    FString GetAuthoredNameStringByValue(int64 Value) const { return GetNameStringByValue(Value); }
    // "EWasteType::Glass"
    FName GetNameByIndex(int32 Index) const;
    FName GetNameByValue(int64 Value) const;
    // Accepts "Glass" and "EWasteType::Glass", without case; INDEX_NONE when unknown.
    int64 GetValueByNameString(const FString& InName) const;
    int64 GetValueByName(FName InName) const { return GetValueByNameString(InName.ToString()); }
    int32 GetIndexByNameString(const FString& InName) const;
    int32 GetIndexByName(FName InName) const { return GetIndexByNameString(InName.ToString()); }
    // The display name set by KP_ENUM_DISPLAY_NAMES, else the enumerator's name.
    FText GetDisplayNameTextByIndex(int32 Index) const;
    FText GetDisplayNameTextByValue(int64 Value) const;

    void SetDisplayNames(std::initializer_list<const char*> Names);
    const FPropType* GetPropType() const { return &PropType; }

    template <typename E>
    static FString GetValueAsString(E Value);
    template <typename E>
    static FName GetValueAsName(E Value) { return FName(GetValueAsString(Value)); }
    template <typename E>
    static FText GetDisplayValueAsText(E Value);

    static const UEnum* Find(const FString& NameOrPath);

private:
    struct FEntry
    {
        FString Name;
        int64 Value = 0;
        FString DisplayName;
    };
    FString Name;
    TArray<FEntry> Entries;
    FPropType PropType;
};

template <typename E>
const UEnum* StaticEnum()
{
    return KpStaticEnum(static_cast<E*>(nullptr));
}

// Leaf field types (defined in Reflection.cpp).
const FPropType* KpPropType(const bool*);
const FPropType* KpPropType(const int8*);
const FPropType* KpPropType(const int16*);
const FPropType* KpPropType(const int32*);
const FPropType* KpPropType(const int64*);
const FPropType* KpPropType(const uint8*);
const FPropType* KpPropType(const uint16*);
const FPropType* KpPropType(const uint32*);
const FPropType* KpPropType(const uint64*);
const FPropType* KpPropType(const float*);
const FPropType* KpPropType(const double*);
const FPropType* KpPropType(const FString*);
const FPropType* KpPropType(const FName*);
const FPropType* KpPropType(const FText*);
const FPropType* KpPropType(const FGuid*);
const FPropType* KpPropType(const FDateTime*);
const FPropType* KpPropType(const FTimespan*);
const FPropType* KpPropType(const FVector*);
const FPropType* KpPropType(const FVector2D*);
const FPropType* KpPropType(const FIntPoint*);
const FPropType* KpPropType(const FIntVector*);
const FPropType* KpPropType(const FRotator*);
const FPropType* KpPropType(const FQuat*);
const FPropType* KpPropType(const FTransform*);
const FPropType* KpPropType(const FLinearColor*);
const FPropType* KpPropType(const FColor*);
const FPropType* KpPropType(const FBox*);
const FPropType* KpPropType(const FBox2D*);
const FPropType* KpPropType(const FSoftObjectPath*);
const FPropType* KpPropType(const FSoftObjectPtr*);
const FPropType* KpPropType(const FSoftClassPtr*);
const FPropType* KpPropType(const FSubclassOfBase*);
const FPropType* KpPropType(const FWeakObjectPtr*);
const FPropType* KpObjectPropType();

template <typename T>
    requires requires { T::StaticStruct(); }
const FPropType* KpPropType(const T*)
{
    return T::StaticStruct()->GetPropType();
}

template <typename E>
    requires std::is_enum_v<E>
const FPropType* KpPropType(const E*)
{
    return StaticEnum<E>()->GetPropType();
}

template <typename T>
const FPropType* KpPropType(T* const*)
{
    return KpObjectPropType();
}

// A pointer field listed with KP_REFERENCE knows its class, so placed objects can be linked into it by
// name (level files do this). Its type must be complete where it is listed.
bool KpObjectIsA(const UObject* Object, UClass* Class);
const FPropType* KpMakeObjectRefType(UClass* (*TargetClass)(), bool (*SetObject)(void*, UObject*));

template <typename T>
const FPropType* KpObjectRefType(T* const*)
{
    static const FPropType* Type = KpMakeObjectRefType(&T::StaticClass, [](void* Value, UObject* Object) {
        if (Object && !KpObjectIsA(Object, T::StaticClass())) return false;
        *static_cast<T**>(Value) = static_cast<T*>(Object);
        return true;
    });
    return Type;
}

// An array of such pointers (TArray<T*>) listed with KP_REFERENCE_ARRAY: a level file links a list of
// placed objects into it by their names.
template <typename T>
const FPropType* KpObjectRefArrayType(const TArray<T*>*);

// Container types: element access for the type-erased code.
const FPropType* KpMakeContainerType(EPropType Type, const FPropType* Inner, const FPropType* Value, const FPropType& Ops);

template <typename T>
struct TKpArrayOps
{
    static int32 Num(const void* A) { return static_cast<const TArray<T>*>(A)->Num(); }
    static void Empty(void* A) { static_cast<TArray<T>*>(A)->Empty(); }
    static void* At(void* A, int32 I) { return &(*static_cast<TArray<T>*>(A))[I]; }
    static void* AddDefaulted(void* A) { return &static_cast<TArray<T>*>(A)->emplace_back(); }
};

template <typename T>
const FPropType* KpPropType(const TArray<T>*)
{
    static const FPropType* Type = [] {
        FPropType Ops;
        Ops.Num = &TKpArrayOps<T>::Num;
        Ops.Empty = &TKpArrayOps<T>::Empty;
        if constexpr (std::is_same_v<T, bool>)
        {
            Ops.GetBool = [](const void* A, int32 I) -> bool { return (*static_cast<const TArray<bool>*>(A))[I]; };
            Ops.AddBool = [](void* A, bool V) { static_cast<TArray<bool>*>(A)->Add(V); };
        }
        else
        {
            Ops.At = &TKpArrayOps<T>::At;
            Ops.AddDefaulted = &TKpArrayOps<T>::AddDefaulted;
        }
        return KpMakeContainerType(EPropType::Array, KpPropType(static_cast<const T*>(nullptr)), nullptr, Ops);
    }();
    return Type;
}

template <typename T>
const FPropType* KpObjectRefArrayType(const TArray<T*>*)
{
    static const FPropType* Type = [] {
        FPropType Ops;
        Ops.Num = &TKpArrayOps<T*>::Num;
        Ops.Empty = &TKpArrayOps<T*>::Empty;
        Ops.At = &TKpArrayOps<T*>::At;
        Ops.AddDefaulted = &TKpArrayOps<T*>::AddDefaulted;
        return KpMakeContainerType(EPropType::Array, KpObjectRefType(static_cast<T* const*>(nullptr)), nullptr, Ops);
    }();
    return Type;
}

template <typename T>
const FPropType* KpPropType(const TSet<T>*)
{
    static const FPropType* Type = [] {
        FPropType Ops;
        Ops.Num = [](const void* S) -> int32 { return static_cast<const TSet<T>*>(S)->Num(); };
        Ops.Empty = [](void* S) { static_cast<TSet<T>*>(S)->Empty(); };
        Ops.ForEach = [](const void* S, void* Ctx, FPropType::FVisitFn Fn) {
            for (const T& E : *static_cast<const TSet<T>*>(S)) Fn(Ctx, &E, nullptr);
        };
        Ops.Insert = [](void* S, void* Ctx, FPropType::FReadFn ReadKey, FPropType::FReadFn) -> bool {
            T E{};
            if (!ReadKey(Ctx, &E)) return false;
            static_cast<TSet<T>*>(S)->Add(E);
            return true;
        };
        return KpMakeContainerType(EPropType::Set, KpPropType(static_cast<const T*>(nullptr)), nullptr, Ops);
    }();
    return Type;
}

template <typename K, typename V>
const FPropType* KpPropType(const TMap<K, V>*)
{
    static const FPropType* Type = [] {
        FPropType Ops;
        Ops.Num = [](const void* M) -> int32 { return static_cast<const TMap<K, V>*>(M)->Num(); };
        Ops.Empty = [](void* M) { static_cast<TMap<K, V>*>(M)->Empty(); };
        Ops.ForEach = [](const void* M, void* Ctx, FPropType::FVisitFn Fn) {
            for (const auto& Pair : *static_cast<const TMap<K, V>*>(M)) Fn(Ctx, &Pair.Key, &Pair.Value);
        };
        Ops.Insert = [](void* M, void* Ctx, FPropType::FReadFn ReadKey, FPropType::FReadFn ReadValue) -> bool {
            K Key{};
            if (!ReadKey(Ctx, &Key)) return false;
            V Value{};
            if (!ReadValue(Ctx, &Value)) return false;
            static_cast<TMap<K, V>*>(M)->Add(Key, Value);
            return true;
        };
        return KpMakeContainerType(EPropType::Map, KpPropType(static_cast<const K*>(nullptr)),
                                   KpPropType(static_cast<const V*>(nullptr)), Ops);
    }();
    return Type;
}

template <typename T>
UScriptStruct::FOps KpStructOps()
{
    UScriptStruct::FOps Ops;
    Ops.New = []() -> void* { return new T(); };
    Ops.Delete = [](void* P) { delete static_cast<T*>(P); };
    Ops.Copy = [](void* D, const void* S) { *static_cast<T*>(D) = *static_cast<const T*>(S); };
    return Ops;
}

// Keeps every reflected struct findable by name from start-up.
struct FKpStructRegistrar
{
    explicit FKpStructRegistrar(const UScriptStruct*) {}
};

// ---- struct macros ----
#define KP_STRUCT(StructType)                                    \
public:                                                          \
    using KpSelf = StructType;                                   \
    static const UScriptStruct* StaticStruct();                  \
    static void KpDescribe(FStructBuilder& KpBuilder);

#define KP_STRUCT_DERIVED(StructType, ParentType) \
    KP_STRUCT(StructType)                         \
    using Super = ParentType;

#define KP_BEGIN_STRUCT_IMPL(StructType, SuperExpr, UpcastExpr)                                                       \
    const UScriptStruct* StructType::StaticStruct()                                                                   \
    {                                                                                                                 \
        static const UScriptStruct* KpStruct = new UScriptStruct(#StructType, SuperExpr, UpcastExpr,                  \
                                                                  KpStructOps<StructType>(), &StructType::KpDescribe); \
        return KpStruct;                                                                                              \
    }                                                                                                                 \
    static const FKpStructRegistrar KpStructRegistrar_##StructType(StructType::StaticStruct());                       \
    void StructType::KpDescribe(FStructBuilder& KpBuilder)                                                            \
    {                                                                                                                 \
        using KpOwner = StructType;                                                                                   \
        (void)KpBuilder;                                                                                              \
        (void)sizeof(KpOwner);

#define KP_BEGIN_STRUCT(StructType) KP_BEGIN_STRUCT_IMPL(StructType, nullptr, nullptr)
#define KP_BEGIN_STRUCT_DERIVED(StructType, ParentType)                                                    \
    KP_BEGIN_STRUCT_IMPL(StructType, ParentType::StaticStruct(), [](void* P) -> void* {                    \
        return static_cast<ParentType*>(static_cast<StructType*>(P));                                       \
    })

#define KP_PROPERTY(Field, Kind)                                                                            \
    KpBuilder.Add(#Field, EPropertyKind::Kind,                                                              \
                  KpPropType(static_cast<const std::remove_cvref_t<decltype(std::declval<KpOwner&>().Field)>*>( \
                      nullptr)),                                                                            \
                  [](void* KpObj) -> void* { return &static_cast<KpOwner*>(KpObj)->Field; });

#define KP_REFERENCE_ARRAY(Field, Kind)                                                                     \
    KpBuilder.Add(#Field, EPropertyKind::Kind,                                                              \
                  KpObjectRefArrayType(static_cast<const std::remove_cvref_t<decltype(std::declval<KpOwner&>().Field)>*>( \
                      nullptr)),                                                                            \
                  [](void* KpObj) -> void* { return &static_cast<KpOwner*>(KpObj)->Field; });

#define KP_REFERENCE(Field, Kind)                                                                           \
    KpBuilder.Add(#Field, EPropertyKind::Kind,                                                              \
                  KpObjectRefType(static_cast<const std::remove_cvref_t<decltype(std::declval<KpOwner&>().Field)>*>( \
                      nullptr)),                                                                            \
                  [](void* KpObj) -> void* { return &static_cast<KpOwner*>(KpObj)->Field; });

#define KP_END_STRUCT() }

// ---- enum macros ----
#define KP_ENUM(EnumType, Underlying, ...)                                                                           \
    enum class EnumType : Underlying { __VA_ARGS__ };                                                                \
    inline const UEnum* KpStaticEnum(EnumType*)                                                                      \
    {                                                                                                                \
        static const UEnum* KpEnum = new UEnum(#EnumType, #__VA_ARGS__, sizeof(Underlying),                          \
                                               std::is_signed_v<Underlying>);                                        \
        return KpEnum;                                                                                               \
    }

#define KP_ENUM_DISPLAY_NAMES(EnumType, ...)                                                                         \
    static const bool KpEnumDisplayNames_##EnumType = [] {                                                           \
        const_cast<UEnum*>(StaticEnum<EnumType>())->SetDisplayNames({__VA_ARGS__});                                 \
        return true;                                                                                                 \
    }();

template <typename E>
FString UEnum::GetValueAsString(E Value)
{
    const UEnum* Enum = StaticEnum<E>();
    return Enum->GetNameByValue(static_cast<int64>(Value)).ToString();
}

template <typename E>
FText UEnum::GetDisplayValueAsText(E Value)
{
    return StaticEnum<E>()->GetDisplayNameTextByValue(static_cast<int64>(Value));
}
