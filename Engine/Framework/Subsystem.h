#pragma once
// Subsystems: objects created automatically, one per class, for the life of what they belong to (the
// game instance, a world, a local player). Every registered, non-abstract class below the collection's
// base class is made, unless its class default object's ShouldCreateSubsystem says no.
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"

class FSubsystemCollectionBase;

class USubsystem : public UObject
{
    KP_CLASS(USubsystem, UObject)

public:
    // Asked of the class default object, with what the subsystem would belong to.
    virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }
    virtual void Initialize(FSubsystemCollectionBase& Collection) {}
    virtual void Deinitialize() {}
    bool IsInitialized() const { return bInitialized; }

private:
    friend class FSubsystemCollectionBase;
    bool bInitialized = false;
};

class FSubsystemCollectionBase
{
public:
    explicit FSubsystemCollectionBase(UClass* (*InBaseClass)()) : GetBaseClass(InBaseClass) {}
    FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
    FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;
    ~FSubsystemCollectionBase();

    // Makes and initialises every subsystem for Outer; a subsystem's dependencies initialise first.
    void Initialize(UObject* InOuter);
    // Deinitialises in the reverse order of initialisation and lets the objects go.
    void Deinitialize();
    bool IsInitialized() const { return Outer != nullptr; }
    // From a subsystem's Initialize: makes sure that class is initialised first and returns it
    // (nullptr when it does not exist for this outer).
    USubsystem* InitializeDependency(UClass* SubsystemClass);
    template <typename T>
    T* InitializeDependency() { return static_cast<T*>(InitializeDependency(T::StaticClass())); }

    // The subsystem of exactly that class, else the first one derived from it.
    USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
    template <typename T>
    T* GetSubsystem() const { return static_cast<T*>(GetSubsystemInternal(T::StaticClass())); }
    // In initialisation order.
    const TArray<USubsystem*>& GetSubsystems() const { return Subsystems; }
    UObject* GetOuter() const { return Outer; }

private:
    USubsystem* AddAndInitialize(UClass* SubsystemClass);

    UClass* (*GetBaseClass)();
    UObject* Outer = nullptr;
    TArray<UClass*> Candidates;
    TArray<USubsystem*> Subsystems;   // initialised, in order
    TArray<USubsystem*> Created;      // made, in any state
    bool bPopulating = false;

    // Answers already found, by class (one per slot): game code asks for the same few subsystems
    // every frame, and the answer only changes when a subsystem is made or the collection ends.
    struct FLookup
    {
        UClass* Class = nullptr;
        USubsystem* Found = nullptr;
    };
    static constexpr int32 NumLookups = 64;
    mutable FLookup Lookups[NumLookups];
    void ForgetLookups() { for (FLookup& L : Lookups) L = FLookup(); }
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
    FSubsystemCollection() : FSubsystemCollectionBase(&StaticBase) {}

private:
    static UClass* StaticBase() { return TBaseType::StaticClass(); }
};
