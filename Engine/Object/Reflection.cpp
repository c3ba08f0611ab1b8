/*
 * Builds and serves the runtime descriptions of structs, enums and field types that let other code
 * walk a record without knowing its C++ type. Constructing a UScriptStruct or UEnum registers it
 * by name, and the static Find methods look it up there. Enum entries are parsed at construction,
 * while a struct's fields are described only when GetProperties first needs them. That call also
 * merges the parent's fields with the struct's own and caches the list. The registries and the
 * lazy building share one recursive lock. The KpPropType overloads map a C++ type to its
 * descriptor, either a shared leaf or one made on first use.
 */
#include "Engine/Object/Reflection.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/IntVector.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Object/Object.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Timespan.h"

#include <cstdlib>
#include <deque>
#include <mutex>

namespace
{
// Recursive because the holder re-enters it: GetProperties calls the parent's GetProperties while
// holding it, and a describe function run under it may construct further structs, which register
// themselves under the same lock. Allocated and not freed, so it outlives static destructors that
// might still use reflection.
std::recursive_mutex& ReflectionLock()
{
    static std::recursive_mutex* M = new std::recursive_mutex();
    return *M;
}

// Keyed by the struct's stored name, which has lost its leading F: FVector is found under
// "Vector". It holds plain pointers, so a registered struct must stay alive.
TMap<FString, const UScriptStruct*>& StructRegistry()
{
    static auto* R = new TMap<FString, const UScriptStruct*>();
    return *R;
}

// Unlike the struct map, the key is the enum's name exactly as it was passed to the constructor,
// prefix included.
TMap<FString, const UEnum*>& EnumRegistry()
{
    static auto* R = new TMap<FString, const UEnum*>();
    return *R;
}

// "/Script/Kelpmoor.Name" -> "Name"; "FName" stays (callers try both).
FString StripScriptPath(const FString& In)
{
    FString S = In;
    if (S.StartsWith("/"))
    {
        // Searches from the end so that only the part after the last dot is kept. A path without a
        // dot comes back whole.
        const int32 Dot = S.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
        if (Dot != INDEX_NONE) S = S.Mid(Dot + 1);
    }
    return S;
}

const FPropType* Leaf(EPropType Type)
{
    // One shared description per leaf kind, never freed.
    static std::deque<FPropType>* Leaves = [] {
        auto* D = new std::deque<FPropType>();
        // The table holds one entry per enumerator value from 0 to WeakObject, so a type's numeric
        // value is its index. An EPropType numbered after WeakObject would be read past the end
        // unless this bound moves with it.
        for (int32 I = 0; I <= int32(EPropType::WeakObject); ++I)
        {
            FPropType T;
            T.Type = EPropType(I);
            D->push_back(T);
        }
        return D;
    }();
    return &(*Leaves)[size_t(Type)];
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// FPropType

bool FPropType::IsSaved() const
{
    // A container is saved only if what it holds is: a map from FString to UObject* gives false
    // because its value type does. A struct answers true here without its fields being looked at.
    switch (Type)
    {
    case EPropType::Object:
    case EPropType::WeakObject:
        return false;
    case EPropType::Array:
    case EPropType::Set:
        return Inner->IsSaved();
    case EPropType::Map:
        return Inner->IsSaved() && Value->IsSaved();
    default:
        return true;
    }
}

FString FPropType::GetCPPType() const
{
    // Containers build their name recursively from their element types, with no space after the
    // comma: a map from FString to an array of int32 gives "TMap<FString,TArray<int32>>".
    switch (Type)
    {
    case EPropType::Bool: return "bool";
    case EPropType::Int8: return "int8";
    case EPropType::Int16: return "int16";
    case EPropType::Int32: return "int32";
    case EPropType::Int64: return "int64";
    case EPropType::UInt8: return "uint8";
    case EPropType::UInt16: return "uint16";
    case EPropType::UInt32: return "uint32";
    case EPropType::UInt64: return "uint64";
    case EPropType::Float: return "float";
    case EPropType::Double: return "double";
    case EPropType::String: return "FString";
    case EPropType::Name: return "FName";
    case EPropType::Text: return "FText";
    case EPropType::Guid: return "FGuid";
    case EPropType::DateTime: return "FDateTime";
    case EPropType::Timespan: return "FTimespan";
    case EPropType::Enum: return Enum->GetName();
    case EPropType::Struct:
    case EPropType::Proxy: return Struct->GetStructCPPName();
    case EPropType::Array: return "TArray<" + Inner->GetCPPType() + ">";
    case EPropType::Set: return "TSet<" + Inner->GetCPPType() + ">";
    case EPropType::Map: return "TMap<" + Inner->GetCPPType() + "," + Value->GetCPPType() + ">";
    case EPropType::SoftObject: return "TSoftObjectPtr";
    case EPropType::SoftObjectPath: return "FSoftObjectPath";
    case EPropType::SoftClass: return "TSoftClassPtr";
    case EPropType::SubclassOf: return "TSubclassOf";
    case EPropType::Object: return "UObject*";
    case EPropType::WeakObject: return "TWeakObjectPtr";
    }
    return "";
}

const FPropType* KpMakeContainerType(EPropType Type, const FPropType* Inner, const FPropType* Value, const FPropType& Ops)
{
    // Starts as a copy of Ops to carry over the container's access functions, then overwrites the
    // identity fields. Inner and Value are kept as pointers, so they must live as long as the
    // result.
    FPropType* T = new FPropType(Ops);
    T->Type = Type;
    T->Inner = Inner;
    T->Value = Value;
    return T;
}

// ---------------------------------------------------------------------------------------------------------
// FProperty, UStruct

FString FProperty::GetDisplayName() const
{
    return FName::NameToDisplayString(GetName(), Type->Type == EPropType::Bool);
}

void* FProperty::ContainerPtrToValuePtr(void* Container) const
{
    // Container must point at the struct whose GetProperties list supplied this property. For C
    // deriving from B deriving from A, a field of A taken from C's list holds the upcasts C to B,
    // then B to A; they run in that order before Access, which expects a pointer to the declaring
    // struct.
    for (FAccessFn Up : Upcasts) Container = Up(Container);
    return Access(Container);
}

UStruct::UStruct(const FString& InName, const UStruct* InSuper, void* (*InUpcast)(void*))
    : Name(InName), Super(InSuper), Upcast(InUpcast)
{
    // Lineage runs from the root ancestor down to this struct. It is copied from the parent now,
    // so the parent must be fully constructed first.
    if (Super) Lineage = Super->Lineage;
    Lineage.Add(this);
}

UStruct::~UStruct()
{
    for (FProperty* P : OwnProperties) delete P;
}

void UStruct::AddOwnProperty(FName InName, EPropertyKind InKind, const FPropType* InType, FProperty::FAccessFn InAccess)
{
    FProperty* P = new FProperty();
    P->Name = InName;
    P->NameString = InName.ToString();
    P->Kind = InKind;
    P->Type = InType;
    P->Owner = this;
    P->Access = InAccess;
    OwnProperties.Add(P);
    // Drops the cached list, so the next GetProperties call rebuilds it with this field included.
    bPropertyListBuilt = false;
}

void UStruct::RebuildPropertyList() const
{
    AllProperties.Empty();
    if (Super)
    {
        // The parent's fields, reached from one of ours through the upcast.
        for (const FProperty* Inherited : Super->GetProperties())
        {
            // Copied rather than shared, because the path to the field depends on which struct the
            // walk starts from. Owner still names the struct that declared it.
            FProperty* Copy = new FProperty(*Inherited);
            // Goes to the front because the step from this struct to its parent must happen before
            // the steps the parent already recorded.
            Copy->Upcasts.Insert(Upcast, 0);
            AllProperties.Add(Copy);
        }
    }
    // Own fields follow the inherited ones, in the order they were added.
    for (const FProperty* P : OwnProperties) AllProperties.Add(P);
    // Set last, with release order, so a thread that sees the flag in GetProperties without taking
    // the lock also sees the filled list.
    bPropertyListBuilt.store(true, std::memory_order_release);
}

const TArray<const FProperty*>& UStruct::GetProperties() const
{
    // Fast path without the lock, paired with the release store in RebuildPropertyList.
    if (bPropertyListBuilt.load(std::memory_order_acquire)) return AllProperties;
    std::lock_guard<std::recursive_mutex> Guard(ReflectionLock());
    // Must come before the flag is checked again: describing adds fields through AddOwnProperty,
    // which clears the flag. The second check also catches a list that another thread finished
    // while this one waited for the lock.
    EnsureDescribed();
    if (!bPropertyListBuilt) RebuildPropertyList();
    return AllProperties;
}

const FProperty* UStruct::FindPropertyByName(FName PropertyName) const
{
    // Inherited fields come first in the list, so if a parent and a child declare the same name,
    // the parent's field is returned.
    for (const FProperty* P : GetProperties())
        if (P->GetFName() == PropertyName) return P;
    return nullptr;
}

FString UStruct::GetPathName() const
{
    return "/Script/Kelpmoor." + Name;
}

// ---------------------------------------------------------------------------------------------------------
// UScriptStruct

UScriptStruct::UScriptStruct(const FString& InName, const UScriptStruct* InSuper, void* (*InUpcast)(void*), FOps InOps,
                             FDescribeFn InDescribe)
    : UStruct(InName.StartsWith("F", ESearchCase::CaseSensitive) && InName.Len() > 1 ? InName.Mid(1) : InName, InSuper,
              InUpcast),
      Ops(InOps), Describe(InDescribe)
{
    // The struct embeds its own type descriptor, which points back at it, so the object must not
    // be moved or copied once others hold that pointer.
    PropType.Type = EPropType::Struct;
    PropType.Struct = this;
    std::lock_guard<std::recursive_mutex> Guard(ReflectionLock());
    // Registers the name only. Fields wait for EnsureDescribed, so structs can refer to each other
    // whatever order they are constructed in.
    StructRegistry().Add(Name, this);
}

void UScriptStruct::EnsureDescribed() const
{
    // bDescribing ends the recursion when a describe function asks, directly or through another
    // struct, for the properties of the struct being described. That inner call sees only the
    // fields added so far.
    if (bDescribed || bDescribing) return;
    bDescribing = true;
    if (Describe)
    {
        // The const_cast is needed because fields are filled in lazily behind const accessors such
        // as GetProperties.
        FStructBuilder Builder(const_cast<UScriptStruct*>(this));
        Describe(Builder);
    }
    bDescribing = false;
    bDescribed = true;
}

FString UScriptStruct::GetPathName() const
{
    return UStruct::GetPathName();
}

const UScriptStruct* UScriptStruct::Find(const FString& NameOrPath)
{
    std::lock_guard<std::recursive_mutex> Guard(ReflectionLock());
    // The exact name is tried before the leading F is removed, so a stored name that itself begins
    // with F is matched first. "FVector" misses, then is found as "Vector";
    // "/Script/Kelpmoor.Vector" hits at once.
    FString Key = StripScriptPath(NameOrPath);
    if (const UScriptStruct* const* Found = StructRegistry().Find(Key)) return *Found;
    if (Key.Len() > 1 && Key.StartsWith("F", ESearchCase::CaseSensitive))
        if (const UScriptStruct* const* Found = StructRegistry().Find(Key.Mid(1))) return *Found;
    return nullptr;
}

TArray<const UScriptStruct*> UScriptStruct::GetAllStructs()
{
    std::lock_guard<std::recursive_mutex> Guard(ReflectionLock());
    TArray<const UScriptStruct*> Out;
    // Lists only the structs constructed so far. The math structs below are constructed on the
    // first call of their KpPropType overload, so they are absent until then.
    StructRegistry().GenerateValueArray(Out);
    return Out;
}

// ---------------------------------------------------------------------------------------------------------
// UEnum

namespace
{
// Reads an enumerator's explicit value: an integer literal, a previous enumerator, or "A << B" / "A | B".
bool EvalEnumValue(const FString& Expr, const TArray<TPair<FString, int64>>& Known, int64& Out)
{
    FString E = Expr.TrimStartAndEnd();
    // "|" is tried first because it binds more loosely than "<<" in C++. "1 << 2 | 1" splits into
    // "1 << 2" and "1", giving 4 | 1 = 5; splitting on "<<" first would give 1 << 3 = 8.
    for (const char* Op : {"|", "<<"})
    {
        FString L, R;
        if (E.Split(Op, &L, &R))
        {
            int64 A = 0, B = 0;
            if (!EvalEnumValue(L, Known, A) || !EvalEnumValue(R, Known, B)) return false;
            Out = FString(Op) == "|" ? (A | B) : (A << B);
            return true;
        }
    }
    if (E.StartsWith("(") && E.EndsWith(")")) return EvalEnumValue(E.Mid(1, E.Len() - 2), Known, Out);
    // Known holds only enumerators declared earlier, and case must match, as in C++.
    for (const auto& K : Known)
        if (K.Key.Equals(E, ESearchCase::CaseSensitive))
        {
            Out = K.Value;
            return true;
        }
    const std::string S = E.Std();
    if (S.empty()) return false;
    char* End = nullptr;
    // Base 0 takes the base from the prefix, so "0x10" reads as 16 and "010" as 8. The loop after
    // it steps over integer suffixes, as in "1u".
    const long long V = std::strtoll(S.c_str(), &End, 0);
    while (End && (*End == 'u' || *End == 'U' || *End == 'l' || *End == 'L')) ++End;
    // Text left after the number means the expression was not a plain literal. Out is left
    // untouched on failure.
    if (!End || *End != '\0') return false;
    Out = V;
    return true;
}
} // namespace

UEnum::UEnum(const char* InName, const char* InList, uint8 InSize, bool bInSigned) : Name(InName)
{
    PropType.Type = EPropType::Enum;
    PropType.Enum = this;
    PropType.EnumSize = InSize;
    PropType.bEnumSigned = bInSigned;

    TArray<FString> Items;
    FString(InList).ParseIntoArray(Items, TEXT(","), true);
    TArray<TPair<FString, int64>> Known;
    // The value the next enumerator gets if it has none written, as in C++. "None, A = 4, B" gives
    // 0, 4 and 5.
    int64 Next = 0;
    for (const FString& Raw : Items)
    {
        FString Item = Raw.TrimStartAndEnd();
        if (Item.IsEmpty()) continue;
        FString EntryName = Item;
        int64 Value = Next;
        FString L, R;
        if (Item.Split("=", &L, &R))
        {
            EntryName = L.TrimStartAndEnd();
            // An expression that cannot be evaluated leaves the enumerator with the running value,
            // as if none had been written.
            if (!EvalEnumValue(R, Known, Value)) Value = Next;
        }
        Entries.Add({EntryName, Value, FString()});
        Known.Add(TPair<FString, int64>(EntryName, Value));
        Next = Value + 1;
    }
    std::lock_guard<std::recursive_mutex> Guard(ReflectionLock());
    EnumRegistry().Add(Name, this);
}

FString UEnum::GetPathName() const
{
    return "/Script/Kelpmoor." + Name;
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
    return Entries.IsValidIndex(Index) ? Entries[Index].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
    // When several enumerators share a value, the first declared wins, so the name and display
    // text looked up by value are also that one's.
    for (int32 I = 0; I < Entries.Num(); ++I)
        if (Entries[I].Value == Value) return I;
    return INDEX_NONE;
}

int64 UEnum::GetMaxEnumValue() const
{
    // Returns one past the largest value: entries 0, 4 and 5 give 6. Max starts at 0, so an enum
    // with only negative values gives 1, while an empty one gives 0.
    int64 Max = 0;
    for (const FEntry& E : Entries) Max = E.Value > Max ? E.Value : Max;
    return Entries.IsEmpty() ? 0 : Max + 1;
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
    return Entries.IsValidIndex(Index) ? Entries[Index].Name : FString();
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
    // An unknown value becomes INDEX_NONE, which GetNameStringByIndex rejects as an invalid index
    // and answers with an empty string.
    return GetNameStringByIndex(GetIndexByValue(Value));
}

FName UEnum::GetNameByIndex(int32 Index) const
{
    return Entries.IsValidIndex(Index) ? FName(Name + "::" + Entries[Index].Name) : NAME_None;
}

FName UEnum::GetNameByValue(int64 Value) const
{
    return GetNameByIndex(GetIndexByValue(Value));
}

int32 UEnum::GetIndexByNameString(const FString& InName) const
{
    FString Short = InName.TrimStartAndEnd();
    FString Prefix, Rest;
    // Accepts "Entry" or "EnumName::Entry", ignoring case in both parts. A prefix naming another
    // enum fails at once, even if this one has an entry with that short name.
    if (Short.Split("::", &Prefix, &Rest))
    {
        if (!Prefix.Equals(Name, ESearchCase::IgnoreCase)) return INDEX_NONE;
        Short = Rest;
    }
    for (int32 I = 0; I < Entries.Num(); ++I)
        if (Entries[I].Name.Equals(Short, ESearchCase::IgnoreCase)) return I;
    return INDEX_NONE;
}

int64 UEnum::GetValueByNameString(const FString& InName) const
{
    const int32 Index = GetIndexByNameString(InName);
    // INDEX_NONE is -1, which an enumerator may also hold. Where that matters, call
    // GetIndexByNameString and test the index instead.
    return Index == INDEX_NONE ? INDEX_NONE : Entries[Index].Value;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
    if (!Entries.IsValidIndex(Index)) return FText::GetEmpty();
    const FEntry& E = Entries[Index];
    // Entries without a display name show their code name.
    return FText::FromString(E.DisplayName.IsEmpty() ? E.Name : E.DisplayName);
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
    return GetDisplayNameTextByIndex(GetIndexByValue(Value));
}

void UEnum::SetDisplayNames(std::initializer_list<const char*> Names)
{
    int32 I = 0;
    for (const char* N : Names)
    {
        // Names pair with entries by declaration order. Surplus names are ignored, and entries
        // past the end of the list keep what they had.
        if (!Entries.IsValidIndex(I)) break;
        Entries[I++].DisplayName = N;
    }
}

const UEnum* UEnum::Find(const FString& NameOrPath)
{
    std::lock_guard<std::recursive_mutex> Guard(ReflectionLock());
    if (const UEnum* const* Found = EnumRegistry().Find(StripScriptPath(NameOrPath))) return *Found;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Leaf types

const FPropType* KpPropType(const bool*) { return Leaf(EPropType::Bool); }
// In these overloads the pointer only selects the type and is never read, so a null pointer of the
// right type will do.
const FPropType* KpPropType(const int8*) { return Leaf(EPropType::Int8); }
const FPropType* KpPropType(const int16*) { return Leaf(EPropType::Int16); }
const FPropType* KpPropType(const int32*) { return Leaf(EPropType::Int32); }
const FPropType* KpPropType(const int64*) { return Leaf(EPropType::Int64); }
const FPropType* KpPropType(const uint8*) { return Leaf(EPropType::UInt8); }
const FPropType* KpPropType(const uint16*) { return Leaf(EPropType::UInt16); }
const FPropType* KpPropType(const uint32*) { return Leaf(EPropType::UInt32); }
const FPropType* KpPropType(const uint64*) { return Leaf(EPropType::UInt64); }
const FPropType* KpPropType(const float*) { return Leaf(EPropType::Float); }
const FPropType* KpPropType(const double*) { return Leaf(EPropType::Double); }
const FPropType* KpPropType(const FString*) { return Leaf(EPropType::String); }
const FPropType* KpPropType(const FName*) { return Leaf(EPropType::Name); }
const FPropType* KpPropType(const FText*) { return Leaf(EPropType::Text); }
const FPropType* KpPropType(const FGuid*) { return Leaf(EPropType::Guid); }
const FPropType* KpPropType(const FDateTime*) { return Leaf(EPropType::DateTime); }
const FPropType* KpPropType(const FTimespan*) { return Leaf(EPropType::Timespan); }
const FPropType* KpPropType(const FSoftObjectPath*) { return Leaf(EPropType::SoftObjectPath); }
const FPropType* KpPropType(const FSoftObjectPtr*) { return Leaf(EPropType::SoftObject); }
const FPropType* KpPropType(const FSoftClassPtr*) { return Leaf(EPropType::SoftClass); }
const FPropType* KpPropType(const FSubclassOfBase*) { return Leaf(EPropType::SubclassOf); }
const FPropType* KpPropType(const FWeakObjectPtr*) { return Leaf(EPropType::WeakObject); }
// The plain object descriptor, with no target class. KpMakeObjectRefType makes the typed ones from
// it.
const FPropType* KpObjectPropType() { return Leaf(EPropType::Object); }

bool KpObjectIsA(const UObject* Object, UClass* Class) { return Object && Object->IsA(Class); }

const FPropType* KpMakeObjectRefType(UClass* (*TargetClass)(), bool (*SetObject)(void*, UObject*))
{
    // One per pointer type, made once by the template and never freed.
    auto* Type = new FPropType(*Leaf(EPropType::Object));
    // Written to a fresh copy because the leaf is shared by every user of the plain object type.
    // The class is stored as a function and not called here.
    Type->TargetClass = TargetClass;
    Type->SetObject = SetObject;
    return Type;
}

// The math types are saved as small records of their components.
#define KP_CORE_STRUCT(Type, ...)                                                                                \
    const FPropType* KpPropType(const Type*)                                                                    \
    {                                                                                                           \
        static const UScriptStruct* S = new UScriptStruct(#Type, nullptr, nullptr, KpStructOps<Type>(),          \
                                                          [](FStructBuilder& KpBuilder) {                       \
                                                              using KpOwner = Type;                             \
                                                              __VA_ARGS__                                       \
                                                          });                                                   \
        return S->GetPropType();                                                                                \
    }

// Each line defines a KpPropType overload that constructs and registers the struct on its first
// call, then returns the same descriptor. KP_PROPERTY order sets the field order in GetProperties,
// and the names become the field names, so renaming one changes how records identify it.
KP_CORE_STRUCT(FVector, KP_PROPERTY(X, Plain) KP_PROPERTY(Y, Plain) KP_PROPERTY(Z, Plain))
KP_CORE_STRUCT(FVector2D, KP_PROPERTY(X, Plain) KP_PROPERTY(Y, Plain))
KP_CORE_STRUCT(FIntPoint, KP_PROPERTY(X, Plain) KP_PROPERTY(Y, Plain))
KP_CORE_STRUCT(FIntVector, KP_PROPERTY(X, Plain) KP_PROPERTY(Y, Plain) KP_PROPERTY(Z, Plain))
KP_CORE_STRUCT(FRotator, KP_PROPERTY(Pitch, Plain) KP_PROPERTY(Yaw, Plain) KP_PROPERTY(Roll, Plain))
KP_CORE_STRUCT(FQuat, KP_PROPERTY(X, Plain) KP_PROPERTY(Y, Plain) KP_PROPERTY(Z, Plain) KP_PROPERTY(W, Plain))
KP_CORE_STRUCT(FLinearColor, KP_PROPERTY(R, Plain) KP_PROPERTY(G, Plain) KP_PROPERTY(B, Plain) KP_PROPERTY(A, Plain))
KP_CORE_STRUCT(FColor, KP_PROPERTY(R, Plain) KP_PROPERTY(G, Plain) KP_PROPERTY(B, Plain) KP_PROPERTY(A, Plain))
KP_CORE_STRUCT(FBox, KP_PROPERTY(Min, Plain) KP_PROPERTY(Max, Plain) KP_PROPERTY(IsValid, Plain))
KP_CORE_STRUCT(FBox2D, KP_PROPERTY(Min, Plain) KP_PROPERTY(Max, Plain) KP_PROPERTY(bIsValid, Plain))

namespace
{
// A transform keeps its parts private; it is saved through this stand-in.
struct FKpTransformParts
{
    // The order of these members matters: ToProxy below fills them by position as rotation,
    // translation, scale.
    FQuat Rotation;
    FVector Translation;
    // Starts at one so that parts whose scale is never filled in do not collapse the transform to
    // zero size.
    FVector Scale3D = FVector::OneVector;
};
} // namespace

const FPropType* KpPropType(const FTransform*)
{
    static const FPropType* Type = [] {
        static const UScriptStruct* Parts = new UScriptStruct(
            "Transform", nullptr, nullptr, KpStructOps<FKpTransformParts>(), [](FStructBuilder& KpBuilder) {
                using KpOwner = FKpTransformParts;
                KP_PROPERTY(Rotation, Plain)
                KP_PROPERTY(Translation, Plain)
                KP_PROPERTY(Scale3D, Plain)
            });
        FPropType* T = new FPropType();
        T->Type = EPropType::Proxy;
        T->Struct = Parts;
        // V points at the real FTransform and P at an already constructed FKpTransformParts, which
        // is assigned to.
        T->ToProxy = [](const void* V, void* P) {
            const FTransform& X = *static_cast<const FTransform*>(V);
            *static_cast<FKpTransformParts*>(P) = {X.GetRotation(), X.GetTranslation(), X.GetScale3D()};
        };
        T->FromProxy = [](const void* P, void* V) {
            const FKpTransformParts& X = *static_cast<const FKpTransformParts*>(P);
            *static_cast<FTransform*>(V) = FTransform(X.Rotation, X.Translation, X.Scale3D);
        };
        return T;
    }();
    return Type;
}
