/*
 * Creates one object per concrete class below the collection's base class, in name order except
 * where a subsystem pulls a dependency forward, and takes them down in reverse. A subsystem's
 * Initialize may call InitializeDependency, which re-enters AddAndInitialize. Created therefore
 * lists an object before its Initialize runs, and Subsystems only after it returns. Lookups search
 * Created through a small cache that is emptied whenever that list changes.
 */
#include "Engine/Framework/Subsystem.h"
#include "Engine/Core/Logging.h"
#include <algorithm>

KP_IMPLEMENT_ABSTRACT_CLASS(USubsystem)

DEFINE_LOG_CATEGORY_STATIC(LogSubsystemCollection, Log, All);

namespace
{
// Every registered class below Base that can be instantiated, sorted by name so that start-up order
// does not depend on the order classes registered in.
TArray<UClass*> ConcreteClassesBelow(UClass* Base)
{
    TArray<UClass*> Result;
    for (UClass* Class : UClass::GetAllClasses())
    {
        if (Class == Base || !Class->IsChildOf(Base) || Class->IsAbstract()) continue;
        Result.Add(Class);
    }
    Result.Sort([](const UClass* A, const UClass* B) { return A->GetName() < B->GetName(); });
    return Result;
}
} // namespace

FSubsystemCollectionBase::~FSubsystemCollectionBase()
{
    if (Outer) Deinitialize();
}

void FSubsystemCollectionBase::Initialize(UObject* InOuter)
{
    // A second call on a running collection does nothing; Deinitialize must come first.
    if (Outer || !InOuter) return;
    Outer = InOuter;
    bPopulating = true;
    Candidates = ConcreteClassesBelow(GetBaseClass());
    for (UClass* Class : Candidates) AddAndInitialize(Class);
    bPopulating = false;
}

USubsystem* FSubsystemCollectionBase::AddAndInitialize(UClass* SubsystemClass)
{
    // The loop in Initialize also reaches classes already made as dependencies; they are found
    // here and not made twice.
    for (USubsystem* Existing : Created)
    {
        if (Existing->GetClass() != SubsystemClass) continue;
        if (!Existing->bInitialized)
            UE_LOG(LogSubsystemCollection, Warning, TEXT("Subsystem %s depends on itself through a cycle"), *SubsystemClass->GetName());
        return Existing;
    }
    const USubsystem* Default = SubsystemClass->GetDefaultObject<USubsystem>();
    if (!Default || !Default->ShouldCreateSubsystem(Outer)) return nullptr;

    USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
    if (!Subsystem) return nullptr;
    Created.Add(Subsystem);
    // A cached null, or a cached derived match, may no longer be the right answer.
    ForgetLookups();
    Subsystem->Initialize(*this);
    Subsystem->bInitialized = true;
    // Added after Initialize returns, so dependencies land first: if A asks for B, the order is B,
    // A.
    Subsystems.Add(Subsystem);
    return Subsystem;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(UClass* SubsystemClass)
{
    if (!Outer || !SubsystemClass) return nullptr;
    if (!SubsystemClass->IsChildOf(GetBaseClass()))
    {
        UE_LOG(LogSubsystemCollection, Error, TEXT("%s is not a %s and cannot be a dependency here"), *SubsystemClass->GetName(), *GetBaseClass()->GetName());
        return nullptr;
    }
    // The search covers Created, so this can return a subsystem whose own Initialize is still
    // running.
    if (USubsystem* Found = GetSubsystemInternal(SubsystemClass)) return Found;
    // An abstract dependency means "whichever subclass exists": initialise those.
    if (SubsystemClass->IsAbstract())
    {
        USubsystem* First = nullptr;
        for (UClass* Class : Candidates)
            if (Class->IsChildOf(SubsystemClass))
                if (USubsystem* S = AddAndInitialize(Class); S && !First) First = S;
        return First;
    }
    return AddAndInitialize(SubsystemClass);
}

void FSubsystemCollectionBase::Deinitialize()
{
    // Reverse order lets a subsystem still use its dependencies while it shuts down.
    for (int32 i = Subsystems.Num() - 1; i >= 0; --i)
    {
        USubsystem* Subsystem = Subsystems[i];
        Subsystem->Deinitialize();
        Subsystem->bInitialized = false;
    }
    for (USubsystem* Subsystem : Created) Subsystem->MarkAsGarbage();
    Subsystems.Reset();
    Created.Reset();
    ForgetLookups();
    Candidates.Reset();
    Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
    if (!SubsystemClass) return nullptr;
    // The slot comes from the class address: 0x1230 gives 291, and 291 % 64 is slot 35. Classes
    // sharing a slot overwrite each other, which costs only a new search.
    FLookup& Lookup = Lookups[(reinterpret_cast<uintptr_t>(SubsystemClass) >> 4) % NumLookups];
    // A cached null is an answer too, so repeated questions about an absent subsystem stay cheap.
    if (Lookup.Class == SubsystemClass) return Lookup.Found;
    USubsystem* Found = nullptr;
    for (USubsystem* S : Created)
        if (S->GetClass() == SubsystemClass)
        {
            Found = S;
            break;
        }
    if (!Found)
        for (USubsystem* S : Created)
            if (S->GetClass()->IsChildOf(SubsystemClass))
            {
                Found = S;
                break;
            }
    Lookup.Class = SubsystemClass;
    Lookup.Found = Found;
    return Found;
}
