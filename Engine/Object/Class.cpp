/*
 * Keeps one process-wide registry of classes, which the UClass constructor fills and FindClass
 * searches. Native classes are keyed by name without their U or A prefix, while CreateDerivedClass
 * keys content classes by path. Field descriptions and default objects are made on first request
 * and then kept. A content class has no factory of its own and borrows that of its nearest native
 * ancestor.
 */
#include "Engine/Object/Class.h"

#include <mutex>

namespace
{
std::recursive_mutex& ClassLock()
{
    // Built on first call, so a UClass constructed during static initialisation finds it ready,
    // and never deleted, so it outlasts static destructors.
    static auto* M = new std::recursive_mutex();
    return *M;
}

TArray<UClass*>& ClassList()
{
    static auto* L = new TArray<UClass*>();
    return *L;
}

TMap<FString, UClass*>& ClassByName()
{
    static auto* M = new TMap<FString, UClass*>();
    return *M;
}

// "UWeatherSettings" -> "WeatherSettings", "AActor" -> "Actor".
FString RegisteredName(const char* CppName, FString& OutPrefix)
{
    FString S(CppName);
    // The second capital marks a prefix: "AActor" loses its A, but "Actor" stays whole because 'c'
    // is lower case.
    if (S.Len() > 1 && (S[0] == 'U' || S[0] == 'A') && S[1] >= 'A' && S[1] <= 'Z')
    {
        OutPrefix = S.Left(1);
        return S.Mid(1);
    }
    return S;
}

void Register(UClass* Class, const FString& Key)
{
    std::lock_guard<std::recursive_mutex> Guard(ClassLock());
    if (!ClassList().Contains(Class)) ClassList().Add(Class);
    ClassByName().Add(Key, Class);
}
} // namespace

UClass::UClass(const char* CppName, UClass* InSuper, void* (*InUpcast)(void*), FFactory InFactory, FDescribeFn InDescribe,
               uint32 InFlags)
    : UStruct(FString(), InSuper, InUpcast), Factory(InFactory), Describe(InDescribe), ClassFlags(InFlags | CLASS_Native)
{
    Name = RegisteredName(CppName, CppPrefix);
    Register(this, Name);
}

FString UClass::GetPathName() const
{
    return ContentPath.IsEmpty() ? "/Script/Kelpmoor." + Name : ContentPath;
}

void UClass::EnsureDescribed() const
{
    if (bDescribed) return;
    // Set before Describe runs, so a description that leads back to this class returns at once
    // instead of recursing.
    bDescribed = true;
    if (Describe)
    {
        FStructBuilder Builder(const_cast<UClass*>(this));
        Describe(Builder);
    }
}

UClass::FFactory UClass::GetFactory() const
{
    if (IsNative()) return HasAnyClassFlags(CLASS_Abstract) ? nullptr : Factory;
    return GetSuperClass() ? GetSuperClass()->GetFactory() : nullptr;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    if (DefaultObject || !bCreateIfNeeded || bMakingDefault) return DefaultObject;
    // A native class uses Factory directly, even when abstract; a content class goes through
    // GetFactory, which gives null under an abstract native parent.
    FFactory Make = IsNative() ? Factory : GetFactory();
    if (!Make) return nullptr; // abstract: no default object to build
    bMakingDefault = true;
    UObject* CDO = KpMakeClassDefaultObject(const_cast<UClass*>(this), Make);
    DefaultObject = CDO;
    bMakingDefault = false;
    return DefaultObject;
}

const TArray<UClass*>& UClass::GetAllClasses()
{
    return ClassList();
}

UClass* UClass::FindClass(const FString& NameOrPath)
{
    std::lock_guard<std::recursive_mutex> Guard(ClassLock());
    FString Key = NameOrPath.TrimStartAndEnd();
    // Class'/Script/Kelpmoor.Name' and "/Script/Kelpmoor.Name" quoting.
    const int32 Quote = Key.Find("'");
    // For "Class'/Script/Kelpmoor.Name'" Quote is 5 and the length 28, so Mid(6, 21) leaves the
    // bare path.
    if (Quote != INDEX_NONE && Key.EndsWith("'")) Key = Key.Mid(Quote + 1, Key.Len() - Quote - 2);
    Key = Key.TrimQuotes();
    if (UClass** Found = ClassByName().Find(Key)) return *Found;
    if (Key.StartsWith("/Script/"))
    {
        const int32 Dot = Key.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
        if (Dot == INDEX_NONE) return nullptr;
        Key = Key.Mid(Dot + 1);
        if (UClass** Found = ClassByName().Find(Key)) return (*Found)->IsNative() ? *Found : nullptr;
        return nullptr;
    }
    if (Key.StartsWith("/")) return nullptr;
    // "AActor" is retried as "Actor" and its prefix compared, so "UActor" yields null.
    if (Key.Len() > 1 && (Key[0] == 'U' || Key[0] == 'A'))
        if (UClass** Found = ClassByName().Find(Key.Mid(1))) return (*Found)->GetPrefixCPP() == Key.Left(1) ? *Found : nullptr;
    return nullptr;
}

UClass* UClass::CreateDerivedClass(const FString& InName, UClass* Parent, const FString& InPathName, UClass* Prebuilt)
{
    if (!Parent) return nullptr;
    UClass* Class = Prebuilt ? Prebuilt : new UClass("", Parent, [](void* P) { return P; }, nullptr, nullptr, CLASS_CompiledFromBlueprint);
    Class->ClassFlags |= CLASS_CompiledFromBlueprint;
    // The constructor always sets this flag; while it stays, GetFactory would not go on to the
    // parent.
    Class->ClassFlags &= ~uint32(CLASS_Native);
    Class->Name = InName;
    Class->CppPrefix = Parent->CppPrefix;
    Class->ContentPath = InPathName;
    std::lock_guard<std::recursive_mutex> Guard(ClassLock());
    ClassByName().Remove(FString());
    // InName is not added as a key, so lookups need the path.
    ClassByName().Add(InPathName, Class);
    return Class;
}
