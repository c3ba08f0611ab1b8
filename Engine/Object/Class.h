#pragma once
// UClass: a registered object class with its parent, factory, class default object and reflected
// properties. Native classes register through KP_CLASS + KP_IMPLEMENT_CLASS / KP_BEGIN_CLASS; classes
// loaded from content derive from a native parent at run time (CreateDerivedClass).
#include "Engine/Core/Templates.h"
#include "Engine/Object/Reflection.h"

#include <type_traits>

class UObject;

enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 1u << 0,
    CLASS_Native = 1u << 1,
    CLASS_Config = 1u << 2,
    CLASS_CompiledFromBlueprint = 1u << 3,
};

class UClass : public UStruct
{
public:
    using FFactory = UObject* (*)();
    using FDescribeFn = void (*)(FStructBuilder&);

    UClass(const char* CppName, UClass* InSuper, void* (*InUpcast)(void*), FFactory InFactory,
           FDescribeFn InDescribe, uint32 InFlags);

    UClass* GetSuperClass() const { return const_cast<UClass*>(static_cast<const UClass*>(Super)); }
    bool IsChildOf(const UClass* Other) const { return UStruct::IsChildOf(Other); }
    template <typename T>
    bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
    bool HasAnyClassFlags(uint32 Flags) const { return (ClassFlags & Flags) != 0; }
    void SetClassFlags(uint32 Flags) { ClassFlags |= Flags; }
    bool IsAbstract() const { return HasAnyClassFlags(CLASS_Abstract) || !GetFactory(); }
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
    // "/Script/Kelpmoor.WeatherSettings" for native classes, the content path for loaded ones.
    FString GetPathName() const override;
    FString GetPrefixCPP() const { return CppPrefix; }

    // The class default object, made on first use with the class's real constructor.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <typename T>
    T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

    // The nearest native factory up the chain (a loaded class builds its native parent's type).
    FFactory GetFactory() const;

    // Hooks for classes loaded from content: the first runs once on the class default object (after it
    // took its parent's defaults), the second on every new instance (root class first).
    TFunction<void(UObject*)> InitializeDefaults;
    TFunction<void(UObject*)> InitializeInstance;

    static const TArray<UClass*>& GetAllClasses();
    // By name ("WeatherSettings" or "UWeatherSettings") or path ("/Script/<any package>.WeatherSettings",
    // or a loaded class's content path).
    static UClass* FindClass(const FString& NameOrPath);
    // Makes and registers a class derived from Parent (for blueprint classes read from content).
    // Prebuilt, when given, is the class object to use: a UClass subclass carrying content data, built
    // with UClass("", Parent, ...).
    static UClass* CreateDerivedClass(const FString& InName, UClass* Parent, const FString& InPathName,
                                      UClass* Prebuilt = nullptr);

protected:
    void EnsureDescribed() const override;

private:
    FFactory Factory = nullptr;
    FDescribeFn Describe = nullptr;
    uint32 ClassFlags = 0;
    FString CppPrefix;
    FString ContentPath;
    mutable UObject* DefaultObject = nullptr;
    mutable bool bDescribed = false;
    mutable bool bMakingDefault = false;
};

// Builds a class default object (Object.cpp).
UObject* KpMakeClassDefaultObject(UClass* Class, UClass::FFactory Factory);

template <typename T>
UClass::FFactory KpClassFactory()
{
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return []() -> UObject* { return new T(); };
}

struct FKpClassRegistrar
{
    explicit FKpClassRegistrar(UClass*) {}
};

// Inside the class body (access is public afterwards).
#define KP_CLASS(ClassType, SuperType)                                                \
public:                                                                               \
    using Super = SuperType;                                                          \
    using ThisClass = ClassType;                                                      \
    static UClass* StaticClass();                                                     \
    static void KpDescribe(FStructBuilder& KpBuilder);                                \
    UClass* KpNativeClass() const override { return ClassType::StaticClass(); }

#define KP_BEGIN_CLASS_IMPL(ClassType, ExtraFlags)                                                               \
    UClass* ClassType::StaticClass()                                                                             \
    {                                                                                                            \
        static UClass* KpClass = new UClass(                                                                     \
            #ClassType, ClassType::Super::StaticClass(),                                                         \
            [](void* P) -> void* { return static_cast<ClassType::Super*>(static_cast<ClassType*>(P)); },       \
            (ExtraFlags & CLASS_Abstract) ? nullptr : KpClassFactory<ClassType>(), &ClassType::KpDescribe,     \
            ExtraFlags);                                                                                         \
        return KpClass;                                                                                          \
    }                                                                                                            \
    static const FKpClassRegistrar KpClassRegistrar_##ClassType(ClassType::StaticClass());                       \
    void ClassType::KpDescribe(FStructBuilder& KpBuilder)                                                        \
    {                                                                                                            \
        using KpOwner = ClassType;                                                                               \
        (void)KpBuilder;                                                                                         \
        (void)sizeof(KpOwner);

#define KP_BEGIN_CLASS(ClassType) KP_BEGIN_CLASS_IMPL(ClassType, CLASS_None)
#define KP_BEGIN_ABSTRACT_CLASS(ClassType) KP_BEGIN_CLASS_IMPL(ClassType, CLASS_Abstract)
#define KP_END_CLASS() }
#define KP_IMPLEMENT_CLASS(ClassType) KP_BEGIN_CLASS(ClassType) KP_END_CLASS()
// A class that is only ever a base (subsystem collections and NewObject skip it).
#define KP_IMPLEMENT_ABSTRACT_CLASS(ClassType) KP_BEGIN_ABSTRACT_CLASS(ClassType) KP_END_CLASS()

#include "Engine/Object/Object.h"
