/*
 * Creates, names, finds and destroys UObjects, keeping each live one in a single registry.
 * Factories take no arguments, so class, outer, name and flags travel through a thread-local
 * context that the UObject constructor picks up. An object with an outer is also on that outer's
 * Owned list and is destroyed with it. MarkAsGarbage only queues an object; CollectGarbage
 * destroys the queue later. Where callbacks may destroy objects during a walk, pointers are paired
 * with weak slots, and the slot is tested before the pointer is used.
 */
#include "Engine/Object/Object.h"

#include "Engine/Core/Logging.h"
#include "Engine/Object/Archive.h"

DEFINE_LOG_CATEGORY_STATIC(LogObject, Log, All);

namespace
{
// What NewObject hands to the UObject constructor (the base constructor runs before the class's own).
struct FConstructionContext
{
    UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    EObjectFlags Flags = RF_NoFlags;
    // True only between Construct and the first UObject constructor that runs, so a context is
    // used by one object.
    bool bSet = false;
};
thread_local FConstructionContext GConstruction;

struct FRegistry
{
    TArray<UObject*> Live; // creation order; destroyed objects leave holes until compaction
    int32 Holes = 0;
    int32 Count = 0;
    // The slot shows whether the pointer still holds, since a queued object may be destroyed
    // before collection.
    TArray<TPair<UObject*, FWeakSlot>> Garbage;
    TMap<FString, int32> NameCounters;
};

FRegistry& Registry()
{
    // Never deleted, so objects destroyed during exit can still unregister.
    static auto* R = new FRegistry();
    return *R;
}

// Slides live pointers down in order: [A, null, B, null] becomes [A, B] and B's index goes from 2
// to 1. SetIndex must store the new position, or the destructor would no longer find the object's
// entry.
void Compact(FRegistry& R, TFunction<void(UObject*, int32)> SetIndex)
{
    int32 Out = 0;
    for (int32 I = 0; I < R.Live.Num(); ++I)
    {
        if (!R.Live[I]) continue;
        R.Live[Out] = R.Live[I];
        SetIndex(R.Live[Out], Out);
        ++Out;
    }
    R.Live.SetNum(Out);
    R.Holes = 0;
}

UObject* Construct(UClass* Class, UClass::FFactory Factory, UObject* Outer, FName Name, EObjectFlags Flags)
{
    GConstruction = {Class, Outer, Name, Flags, true};
    UObject* Object = Factory();
    GConstruction.bSet = false;
    return Object;
}

void RunInstanceHooks(const UClass* Class, UObject* Object)
{
    if (!Class) return;
    // The recursion goes up first, so a parent's hook has run before its child's hook changes the
    // same object.
    RunInstanceHooks(Class->GetSuperClass(), Object);
    if (Class->InitializeInstance) Class->InitializeInstance(Object);
}
} // namespace

UClass* UObject::StaticClass()
{
    // Written out by hand because the root has no Super for the class macros to name.
    static UClass* Class = new UClass("UObject", nullptr, nullptr, KpClassFactory<UObject>(), &UObject::KpDescribe, CLASS_None);
    return Class;
}
// Calls StaticClass during static initialisation, so the class exists without waiting for a first
// use.
static const FKpClassRegistrar KpClassRegistrar_UObject(UObject::StaticClass());

void UObject::KpDescribe(FStructBuilder&) {}

UObject::UObject()
{
    if (GConstruction.bSet)
    {
        Class = GConstruction.Class;
        Outer = GConstruction.Outer;
        Name = GConstruction.Name;
        Flags = GConstruction.Flags;
        // Cleared before derived constructors run, so an object they create with plain new does
        // not take over this identity.
        GConstruction.bSet = false;
    }
    FRegistry& R = Registry();
    RegistryIndex = R.Live.Num();
    R.Live.Add(this);
    ++R.Count;
    if (Outer) Outer->Owned.Add(this);
}

UObject::~UObject()
{
    while (!Owned.IsEmpty()) FObjectLifetime::DestroyObject(Owned.Last());
    // Leaving the outer's list is what shortens the outer's own loop over Owned.
    if (Outer) Outer->Owned.Remove(this);
    FRegistry& R = Registry();
    if (R.Live.IsValidIndex(RegistryIndex) && R.Live[RegistryIndex] == this)
    {
        R.Live[RegistryIndex] = nullptr;
        ++R.Holes;
        --R.Count;
        // Compacting waits until holes are both numerous and the majority: 65 holes in 100 slots
        // trigger it, 65 in 200 do not. This keeps the cost of the full pass rare.
        if (R.Holes > 64 && R.Holes > R.Live.Num() / 2)
            Compact(R, [](UObject* O, int32 I) { O->RegistryIndex = I; });
    }
}

FString UObject::GetPathName() const
{
    return Outer ? Outer->GetPathName() + "." + GetName() : GetName();
}

FString UObject::GetFullName() const
{
    return GetClass()->GetName() + " " + GetPathName();
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
    // The search starts at the outer, so an object is not its own typed outer.
    for (UObject* O = Outer; O; O = O->Outer)
        if (O->IsA(Target)) return O;
    return nullptr;
}

UWorld* UObject::GetWorld() const
{
    return Outer ? Outer->GetWorld() : nullptr;
}

void UObject::MarkAsGarbage()
{
    // Queued at most once, and class default objects are exempt.
    if (bGarbage || HasAnyFlags(RF_ClassDefaultObject)) return;
    bGarbage = true;
    Registry().Garbage.Add(TPair<UObject*, FWeakSlot>(this, GetWeakSlot()));
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
    // A null NewOuter keeps the present outer; it does not detach the object.
    if (NewOuter && NewOuter != Outer)
    {
        // Walks up from the new outer before anything changes, so a refused move leaves both name
        // and outer as they were.
        for (UObject* O = NewOuter; O; O = O->Outer)
            if (O == this) return false; // would own itself
        if (Outer) Outer->Owned.Remove(this);
        Outer = NewOuter;
        Outer->Owned.Add(this);
    }
    if (NewName && *NewName) Name = FName(NewName);
    return true;
}

UObject* KpNewObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    UClass::FFactory Factory = Class ? Class->GetFactory() : nullptr;
    if (!Factory)
    {
        UE_LOG(LogObject, Error, TEXT("NewObject: %s cannot be instantiated"), Class ? *Class->GetName() : "null class");
        return nullptr;
    }
    if (Name.IsNone())
    {
        // Counters are kept per class name: a class named Foo gives Foo_0, then Foo_1.
        int32& Counter = Registry().NameCounters.FindOrAdd(Class->GetName());
        Name = FName(FString::Printf("%s_%d", *Class->GetName(), Counter++));
    }
    UObject* Object = Construct(Class, Factory, Outer, Name, Flags);
    if (!Class->IsNative())
    {
        // A loaded class: its instances start from its class default object.
        if (const UObject* Defaults = Class->GetDefaultObject())
            FRecordArchive::CopyProperties(Class, Object, Defaults);
    }
    // Hooks come after the defaults are copied, so that the copy cannot overwrite what they set,
    // and PostInitProperties comes last to see the final values.
    RunInstanceHooks(Class, Object);
    Object->PostInitProperties();
    return Object;
}

UObject* KpMakeClassDefaultObject(UClass* Class, UClass::FFactory Factory)
{
    UObject* Object = Construct(Class, Factory, nullptr, FName("Default__" + Class->GetName()), RF_ClassDefaultObject);
    if (!Class->IsNative())
    {
        // Only the parent's properties are copied, because the parent's default object has no
        // others. Asking for it may first build it, and so on up the chain.
        if (const UObject* ParentDefaults = Class->GetSuperClass()->GetDefaultObject())
            FRecordArchive::CopyProperties(Class->GetSuperClass(), Object, ParentDefaults);
        // Runs after the copy so that the class's own defaults win over inherited ones.
        if (Class->InitializeDefaults) Class->InitializeDefaults(Object);
    }
    Object->PostInitProperties();
    return Object;
}

// ---------------------------------------------------------------------------------------------------------
// FObjectLifetime

namespace
{
TArray<TPair<int32, TFunction<void()>>>& ObjectLifetimePreCollectHooks()
{
    static TArray<TPair<int32, TFunction<void()>>> Hooks;
    return Hooks;
}
} // namespace

int32 FObjectLifetime::AddPreCollectHook(TFunction<void()> Hook)
{
    static int32 NextHandle = 1;
    ObjectLifetimePreCollectHooks().Add(TPair<int32, TFunction<void()>>(NextHandle, MoveTemp(Hook)));
    // Returns the number stored with the hook, then advances, so handles start at 1 and are not
    // handed out again after removal.
    return NextHandle++;
}

void FObjectLifetime::RemovePreCollectHook(int32 Handle)
{
    ObjectLifetimePreCollectHooks().RemoveAll([Handle](const TPair<int32, TFunction<void()>>& Entry) { return Entry.Key == Handle; });
}

int32 FObjectLifetime::CollectGarbage()
{
    int32 Destroyed = 0;
    FRegistry& R = Registry();
    if (!R.Garbage.IsEmpty())
    {
        // A copy, so a hook may add or remove hooks while the loop runs. Hooks run once per
        // collection, and only when something is queued.
        const TArray<TPair<int32, TFunction<void()>>> Hooks = ObjectLifetimePreCollectHooks();
        for (const auto& Entry : Hooks) Entry.Value();
    }
    while (!R.Garbage.IsEmpty())
    {
        // The queue is moved out because destroying objects may mark more; those form the next
        // batch of the same call.
        TArray<TPair<UObject*, FWeakSlot>> Batch = MoveTemp(R.Garbage);
        R.Garbage.Empty();
        for (const auto& Entry : Batch)
        {
            // An entry may already have gone, for instance with its owner. The slot is tested
            // first because the pointer may dangle.
            if (!FWeakSlotTable::IsAlive(Entry.Value) || !Entry.Key->IsGarbage()) continue;
            const int32 Before = R.Count;
            DestroyObject(Entry.Key);
            // The difference in live count includes owned objects: an owner with two of them adds
            // 3.
            Destroyed += Before - R.Count;
        }
    }
    return Destroyed;
}

void FObjectLifetime::DestroyObject(UObject* Object)
{
    // The flag stops a second entry when BeginDestroy or an owned object leads back here.
    if (!Object || Object->HasAnyFlags(RF_BeginDestroyed)) return;
    Object->SetFlags(RF_BeginDestroyed);
    // Taken before BeginDestroy, since the object cannot be asked for it if that call deletes it.
    const FWeakSlot Slot = Object->GetWeakSlot();
    Object->BeginDestroy();
    if (!FWeakSlotTable::IsAlive(Slot)) return;
    while (!Object->Owned.IsEmpty()) DestroyObject(Object->Owned.Last());
    // By now the owned objects have been destroyed, last added first, while this one was still
    // whole.
    Object->SetFlags(RF_FinishDestroyed);
    delete Object;
}

int32 FObjectLifetime::NumLiveObjects()
{
    return Registry().Count;
}

void FObjectLifetime::ForEachObject(const TFunction<void(UObject*)>& Visit)
{
    // Visit may create or destroy objects, which changes or compacts Live, so the walk uses a
    // copy. Objects created during the walk are not visited.
    TArray<TPair<UObject*, FWeakSlot>> Snapshot;
    for (UObject* O : Registry().Live)
        if (O) Snapshot.Add(TPair<UObject*, FWeakSlot>(O, O->GetWeakSlot()));
    for (const auto& Entry : Snapshot)
        if (FWeakSlotTable::IsAlive(Entry.Value)) Visit(Entry.Key);
}

UObject* FObjectLifetime::FindObjectByName(const UObject* Outer, FName Name, const UClass* Class)
{
    // With an outer, only its direct children are searched; without one, only objects that have no
    // outer themselves. The first match in list order wins.
    if (Outer)
    {
        for (UObject* O : Outer->GetOwnedObjects())
            if (O->GetFName() == Name && (!Class || O->IsA(Class))) return O;
        return nullptr;
    }
    for (UObject* O : Registry().Live)
        if (O && !O->GetOuter() && O->GetFName() == Name && (!Class || O->IsA(Class))) return O;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Iteration and weak pointers

FObjectIteratorBase::FObjectIteratorBase(const UClass* Class, EObjectFlags ExclusionFlags)
{
    for (UObject* O : Registry().Live)
    {
        if (!O || O->IsGarbage() || O->HasAnyFlags(ExclusionFlags) || !O->IsA(Class)) continue;
        Snapshot.Add(TPair<UObject*, FWeakSlot>(O, O->GetWeakSlot()));
    }
    Advance();
}

void FObjectIteratorBase::Advance()
{
    Current = nullptr;
    while (++Index < Snapshot.Num())
    {
        const auto& Entry = Snapshot[Index];
        // Tested again here because an object may die or become garbage after the snapshot was
        // taken.
        if (FWeakSlotTable::IsAlive(Entry.Value) && !Entry.Key->IsGarbage())
        {
            Current = Entry.Key;
            return;
        }
    }
}

void FWeakObjectPtr::Set(const UObject* In)
{
    Object = const_cast<UObject*>(In);
    Slot = In ? In->GetWeakSlot() : FWeakSlot();
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
    // The slot is tested before Object is dereferenced, as the memory may already be freed.
    if (!Object || !FWeakSlotTable::IsAlive(Slot)) return nullptr;
    return (bEvenIfGarbage || !Object->IsGarbage()) ? Object : nullptr;
}

UObject* StaticFindObject(const UClass* Class, UObject* Outer, const TCHAR* InName)
{
    if (!InName) return nullptr;
    FString Path(InName);
    // With an outer the whole text is one name and is not split at dots.
    if (Outer) return FObjectLifetime::FindObjectByName(Outer, FName(Path), Class);
    TArray<FString> Parts;
    Path.ParseIntoArray(Parts, TEXT("."), true);
    UObject* Found = nullptr;
    for (int32 I = 0; I < Parts.Num(); ++I)
    {
        // For "A.B.C", A is sought among objects without an outer, B inside A and C inside B.
        // Class applies only to the last part, so the outers may be of any type.
        Found = FObjectLifetime::FindObjectByName(Found, FName(Parts[I]), I + 1 == Parts.Num() ? Class : nullptr);
        if (!Found) return nullptr;
    }
    return Found;
}
