/*
 * Exercises the object system through small classes declared here: class registration and lookup,
 * construction under an outer, default objects, garbage collection, weak references, iteration,
 * loaded classes, property archives and soft paths. The fixture remembers outerless objects made
 * through Make and destroys them after each test; objects with an outer go down with it. The weak
 * slot test stands apart from the fixture and works on the slot table directly, with a second
 * thread reading while slots are freed and reused.
 */
#include "Engine/Object/Archive.h"
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"

#include "Engine/Core/WeakSlot.h"

#include <atomic>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

class UObjTestThing : public UObject
{
    KP_CLASS(UObjTestThing, UObject)
public:
    // Captures the outer as seen during construction, so a test can tell whether it was already
    // set at that point or only later.
    UObjTestThing() { ConstructedOuter = GetOuter(); }
    int32 Speed = 10;
    FString Label = "thing";
    UObject* ConstructedOuter = nullptr;
    // Not owned. The array must outlive the object, because BeginDestroy writes through this
    // pointer; null turns logging off.
    TArray<FString>* DestroyLog = nullptr;
    void BeginDestroy() override
    {
        if (DestroyLog) DestroyLog->Add(GetName());
        Super::BeginDestroy();
    }
};
KP_BEGIN_CLASS(UObjTestThing)
KP_PROPERTY(Speed, Editable)
KP_PROPERTY(Label, Plain)
KP_END_CLASS()

class UObjTestVan : public UObjTestThing
{
    KP_CLASS(UObjTestVan, UObjTestThing)
public:
    // The parent constructor has already set 10, so 25 here shows that the most derived
    // constructor ran.
    UObjTestVan() { Speed = 25; }
    float Capacity = 3.5f;
    bool bPostInit = false;
    void PostInitProperties() override { bPostInit = true; }
};
KP_BEGIN_CLASS(UObjTestVan)
KP_PROPERTY(Capacity, Editable)
KP_END_CLASS()

class UObjTestBase : public UObject
{
    KP_CLASS(UObjTestBase, UObject)
public:
    // Pure virtual, so C++ itself cannot build this class. It is registered with the ordinary
    // macro, and the tests still expect it to report itself as abstract.
    virtual int32 Kind() const = 0;
};
KP_IMPLEMENT_CLASS(UObjTestBase)

class UObjTestOther : public UObject
{
    KP_CLASS(UObjTestOther, UObject)
};
// The opposite case: C++ could construct this class, and only the macro marks it abstract.
KP_IMPLEMENT_ABSTRACT_CLASS(UObjTestOther)

class ObjectTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Marking the roots is enough, since collection also takes what they own. An object in
        // Made must not have been freed by the test already, or this would touch dead memory.
        for (UObject* O : Made) O->MarkAsGarbage();
        FObjectLifetime::CollectGarbage();
    }
    template <typename T>
    T* Make(UObject* Outer = nullptr, FName Name = NAME_None)
    {
        T* O = NewObject<T>(Outer, Name);
        // Only outerless objects are recorded; one with an outer is destroyed together with it.
        if (!Outer) Made.Add(O);
        return O;
    }
    TArray<UObject*> Made;
};

TEST_F(ObjectTest, ClassesRegisterWithParentChainAndPaths)
{
    UClass* Van = UObjTestVan::StaticClass();
    EXPECT_EQ(Van->GetName(), "ObjTestVan");
    EXPECT_EQ(Van->GetPathName(), "/Script/Kelpmoor.ObjTestVan");
    EXPECT_EQ(Van->GetSuperClass(), UObjTestThing::StaticClass());
    EXPECT_TRUE(Van->IsChildOf(UObject::StaticClass()));
    EXPECT_FALSE(UObjTestThing::StaticClass()->IsChildOf(Van));
    EXPECT_TRUE(UClass::GetAllClasses().Contains(Van));
    EXPECT_TRUE(UObjTestBase::StaticClass()->IsAbstract());
    EXPECT_TRUE(UObjTestOther::StaticClass()->IsAbstract());
    EXPECT_FALSE(Van->IsAbstract());

    // Parent's properties first.
    const auto& Props = Van->GetProperties();
    // Speed and Label from the parent, then Capacity. The index checks below rely on that order.
    ASSERT_EQ(Props.Num(), 3);
    EXPECT_EQ(Props[0]->GetName(), "Speed");
    EXPECT_EQ(Props[2]->GetName(), "Capacity");

    // All these spellings must reach the same class: another module name, the quoted export form,
    // the bare name and the C++ name with its U prefix.
    for (const char* Path : {"/Script/Kelpmoor.ObjTestVan", "/Script/Engine.ObjTestVan", "Class'/Script/Kelpmoor.ObjTestVan'",
                             "ObjTestVan", "UObjTestVan"})
        EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, Path), Van) << Path;
    // The class exists but is the parent of the required base, not a child of it, so the lookup
    // gives null.
    EXPECT_EQ(StaticLoadClass(UObjTestVan::StaticClass(), nullptr, TEXT("/Script/Kelpmoor.ObjTestThing")), nullptr);
    EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, TEXT("/Script/Kelpmoor.NoSuchThing")), nullptr);
    // The prefix has to fit the kind of class: this one is no actor, so the A form finds nothing.
    EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, TEXT("AObjTestVan")), nullptr);
    EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, TEXT("/Game/Blueprints/BP_Nothing.BP_Nothing_C")), nullptr);
    EXPECT_EQ(StaticLoadObject(UObject::StaticClass(), nullptr, TEXT("/Game/Meshes/Missing.Missing")), nullptr);
    EXPECT_EQ(LoadClass<UObjTestThing>(nullptr, TEXT("/Script/Kelpmoor.ObjTestVan")), Van);
}

TEST_F(ObjectTest, NewObjectNamesOuterCastAndIsA)
{
    UObjTestThing* Owner = Make<UObjTestThing>(nullptr, "Owner");
    UObjTestVan* A = Make<UObjTestVan>(Owner);
    UObjTestVan* B = Make<UObjTestVan>(Owner);
    EXPECT_EQ(Owner->GetName(), "Owner");
    // With no name given, one is built from the class name and a suffix that keeps siblings apart.
    EXPECT_TRUE(A->GetName().StartsWith("ObjTestVan_"));
    EXPECT_NE(A->GetName(), B->GetName());
    EXPECT_EQ(A->ConstructedOuter, Owner); // the outer is known inside the constructor
    EXPECT_EQ(A->GetTypedOuter<UObjTestThing>(), Owner);
    EXPECT_EQ(A->GetPathName(), "Owner." + A->GetName());
    EXPECT_TRUE(A->bPostInit);
    EXPECT_EQ(A->Speed, 25);
    // Owned objects are listed in the order they were created.
    EXPECT_EQ(Owner->GetOwnedObjects(), (TArray<UObject*>{A, B}));

    UObject* AsObject = A;
    EXPECT_EQ(Cast<UObjTestThing>(AsObject), A);
    EXPECT_EQ(Cast<UObjTestVan>(static_cast<UObject*>(Owner)), nullptr);
    EXPECT_EQ(Cast<UObjTestVan>(static_cast<UObject*>(nullptr)), nullptr);
    EXPECT_TRUE(A->IsA<UObjTestThing>());
    EXPECT_FALSE(Owner->IsA<UObjTestVan>());
    EXPECT_EQ(A->GetClass(), UObjTestVan::StaticClass());
    EXPECT_EQ(FindObject<UObjTestVan>(Owner, *A->GetName()), A);
    // Without an outer, the search takes the full dotted path from the root object down.
    EXPECT_EQ(FindObject<UObjTestVan>(nullptr, *("Owner." + B->GetName())), B);

    // Built through the class factory: a subclass given at run time, and a refusal for an unrelated class.
    UObjTestThing* Sub = NewObject<UObjTestThing>(Owner, UObjTestVan::StaticClass());
    // The pointer type is the parent, but the class passed at run time decides what is built.
    EXPECT_TRUE(Sub->IsA<UObjTestVan>());
    // A plain thing is not a van, so the factory gives null and not a wrongly typed object. The
    // next line gets null because its class is abstract.
    EXPECT_EQ(NewObject<UObjTestVan>(Owner, UObjTestThing::StaticClass()), nullptr);
    EXPECT_EQ(NewObject<UObjTestBase>(Owner), nullptr);
}

TEST_F(ObjectTest, ClassDefaultObjectUsesTheRealConstructor)
{
    UObjTestVan* CDO = UObjTestVan::StaticClass()->GetDefaultObject<UObjTestVan>();
    ASSERT_NE(CDO, nullptr);
    EXPECT_EQ(CDO, UObjTestVan::StaticClass()->GetDefaultObject());
    EXPECT_TRUE(CDO->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_EQ(CDO->Speed, 25);
    EXPECT_EQ(CDO->GetName(), "Default__ObjTestVan");
    // An abstract class has no default object, so callers must be ready for null.
    EXPECT_EQ(UObjTestBase::StaticClass()->GetDefaultObject(), nullptr);

    TSubclassOf<UObjTestThing> Sub = UObjTestVan::StaticClass();
    EXPECT_EQ(Sub.Get(), UObjTestVan::StaticClass());
    EXPECT_EQ(Sub.GetDefaultObject(), CDO);
    // The assignment compiles for any UClass; the check happens at run time and leaves the holder
    // empty, since the parent is not a kind of van.
    TSubclassOf<UObjTestVan> Wrong = UObjTestThing::StaticClass();
    EXPECT_EQ(Wrong.Get(), nullptr);

    // Default objects exist in memory like others, but iteration must leave them out.
    for (TObjectIterator<UObjTestVan> It; It; ++It) EXPECT_NE(*It, CDO);
}

TEST_F(ObjectTest, WeakPointersSeeDeathThroughGarbageAndOwnership)
{
    TArray<FString> Log;
    // Created with NewObject and not Make, because this test frees the object itself and TearDown
    // would otherwise use a dangling pointer.
    UObjTestThing* Owner = NewObject<UObjTestThing>(nullptr, "Depot");
    Owner->DestroyLog = &Log;
    UObjTestThing* Child = NewObject<UObjTestThing>(Owner, "Bay");
    Child->DestroyLog = &Log;
    UObjTestThing* Grandchild = NewObject<UObjTestThing>(Child, "Bin");
    Grandchild->DestroyLog = &Log;
    TWeakObjectPtr<UObjTestThing> WeakOwner = Owner, WeakChild = Child, WeakGrandchild = Grandchild;
    // Counted while all three objects are alive, so the drop after collection can be checked
    // exactly.
    const int32 Live = FObjectLifetime::NumLiveObjects();

    Owner->MarkAsGarbage();
    // Marked: invalid at once, still in memory until the frame ends.
    EXPECT_FALSE(IsValid(Owner));
    EXPECT_FALSE(WeakOwner.IsValid());
    // Passing true lets Get return an object that is marked but not yet freed; after the
    // collection below, even that gives null.
    EXPECT_NE(WeakOwner.Get(true), nullptr);
    // Marking does not spread at once: the child stays valid until the collection destroys its
    // owner.
    EXPECT_TRUE(WeakChild.IsValid());

    // One object was marked, but its child and grandchild go too: 1 + 1 + 1 = 3.
    EXPECT_EQ(FObjectLifetime::CollectGarbage(), 3);
    EXPECT_EQ(FObjectLifetime::NumLiveObjects(), Live - 3);
    EXPECT_EQ(WeakOwner.Get(true), nullptr);
    EXPECT_EQ(WeakChild.Get(), nullptr);
    EXPECT_TRUE(WeakGrandchild.IsStale());
    // The log gives the order of BeginDestroy calls: owner first, then down the ownership chain.
    EXPECT_EQ(Log, (TArray<FString>{"Depot", "Bay", "Bin"}));
    EXPECT_EQ(FObjectLifetime::CollectGarbage(), 0);

    // Destroying a child on its own unlinks it from its outer.
    UObjTestThing* Keep = Make<UObjTestThing>();
    UObjTestThing* Gone = NewObject<UObjTestThing>(Keep);
    FObjectLifetime::DestroyObject(Gone);
    EXPECT_TRUE(Keep->GetOwnedObjects().IsEmpty());

    TMap<TWeakObjectPtr<UObjTestThing>, int32> Keyed;
    Keyed.Add(Keep, 1);
    // A second weak pointer to the same object must find the entry, so hash and equality depend on
    // the object referred to, not on the pointer instance.
    EXPECT_EQ(*Keyed.Find(TWeakObjectPtr<UObjTestThing>(Keep)), 1);
}

// Weak references resolve without a lock: slots far past the first pages, slots freed and taken again, and a
// reader on another thread while slots come and go see their own object or, once it is gone, nothing.
TEST(WeakSlotTable, SlotsResolveToTheirOwnObjectOrNothingAcrossPagesReuseAndThreads)
{
    // Sized once and never grown, because the slots keep the addresses of its elements.
    std::vector<int32> Objects(20000);
    std::vector<FWeakSlot> Slots;
    for (int32& O : Objects) Slots.push_back(FWeakSlotTable::Allocate(&O));
    for (size_t I = 0; I < Slots.size(); ++I) EXPECT_EQ(FWeakSlotTable::Resolve(Slots[I]), &Objects[I]) << I;

    std::atomic<bool> bStop{false};
    // The reader thread only counts mismatches; the check is made on the main thread after the
    // join.
    std::atomic<int32> Wrong{0};
    // The even slots live throughout: resolved while the odd ones churn, they always give their object.
    std::thread Reader([&] {
        // The step of 14 is even, so the reader visits 0, 14, 28 and so on. The main thread
        // rewrites only odd entries of Slots, so the two never touch the same element. An odd step
        // would break that.
        while (!bStop.load())
            for (size_t I = 0; I < Slots.size(); I += 14)
                if (FWeakSlotTable::Resolve(Slots[I]) != &Objects[I]) ++Wrong;
    });
    // Matches the number of odd entries, 20000 / 2, so as many slots are taken in a round as were
    // freed.
    std::vector<int32> Others(10000);
    for (int32 Round = 0; Round < 20; ++Round)
    {
        // Every other slot dies and is taken by another object; the old references see nothing.
        std::vector<FWeakSlot> Taken;
        for (size_t I = 1; I < Slots.size(); I += 2) FWeakSlotTable::Free(Slots[I]);
        for (int32& O : Others) Taken.push_back(FWeakSlotTable::Allocate(&O));
        // The freed slots may now belong to Others, yet an old reference must give null and not
        // the new occupant.
        for (size_t I = 1; I < Slots.size(); I += 2) EXPECT_EQ(FWeakSlotTable::Resolve(Slots[I]), nullptr);
        for (size_t I = 0; I < Taken.size(); ++I) EXPECT_EQ(FWeakSlotTable::Resolve(Taken[I]), &Others[I]);
        for (const FWeakSlot Slot : Taken) FWeakSlotTable::Free(Slot);
        // Gives the odd objects fresh slots once the borrowed ones are free again, so the next
        // round starts from the same state.
        for (size_t I = 1; I < Slots.size(); I += 2) Slots[I] = FWeakSlotTable::Allocate(&Objects[I]);
    }
    bStop = true;
    // The thread must have ended before Slots is freed below, since it reads them and would count
    // freed ones as wrong.
    Reader.join();
    EXPECT_EQ(Wrong.load(), 0);
    // Indexes outside the table, one negative and one far too large (1 << 30 is 1073741824), must
    // give null and not read out of bounds.
    EXPECT_EQ(FWeakSlotTable::Resolve(FWeakSlot{-1, 1}), nullptr);
    EXPECT_EQ(FWeakSlotTable::Resolve(FWeakSlot{1 << 30, 1}), nullptr);
    for (const FWeakSlot Slot : Slots) FWeakSlotTable::Free(Slot);
}

TEST_F(ObjectTest, ObjectIteratorSkipsGarbageAndSeesSubclasses)
{
    UObjTestThing* Thing = Make<UObjTestThing>();
    UObjTestVan* Van = Make<UObjTestVan>();
    TArray<UObjTestThing*> Seen;
    for (TObjectIterator<UObjTestThing> It; It; ++It) Seen.Add(*It);
    EXPECT_TRUE(Seen.Contains(Thing));
    EXPECT_TRUE(Seen.Contains(Van));

    // Nothing is collected here, so the object is still in memory; the iterator has to skip it by
    // its mark.
    Thing->MarkAsGarbage();
    Seen.Empty();
    for (TObjectIterator<UObjTestThing> It; It; ++It) Seen.Add(*It);
    EXPECT_FALSE(Seen.Contains(Thing));
}

TEST_F(ObjectTest, LoadedClassesDeriveFromNativeParentWithOverrides)
{
    UClass* BP = UClass::CreateDerivedClass("BP_FastVan_C", UObjTestVan::StaticClass(), "/Game/Blueprints/BP_FastVan.BP_FastVan_C");
    // Runs on the default object only. Instances are expected to pick up the 9 from there, in
    // place of the native 3.5.
    BP->InitializeDefaults = [](UObject* CDO) { static_cast<UObjTestVan*>(CDO)->Capacity = 9.f; };
    int32 InstanceHooks = 0;
    BP->InitializeInstance = [&InstanceHooks](UObject*) { ++InstanceHooks; };
    // The loader answers for paths with this prefix and gives null for others, which lets a lookup
    // fail normally.
    FContentLoaders::RegisterClassLoader([BP](const FString& Path) { return Path.StartsWith("/Game/Blueprints/BP_FastVan") ? BP : nullptr; });

    EXPECT_EQ(StaticLoadClass(UObjTestThing::StaticClass(), nullptr, TEXT("/Game/Blueprints/BP_FastVan.BP_FastVan_C")), BP);
    EXPECT_EQ(TSoftClassPtr<UObjTestVan>(FSoftObjectPath("/Game/Blueprints/BP_FastVan.BP_FastVan_C")).LoadSynchronous(), BP);
    EXPECT_TRUE(BP->IsChildOf(UObjTestVan::StaticClass()));
    EXPECT_FALSE(BP->IsNative());

    // The static type asked for is UObject, so a cast is needed to reach the van's fields.
    UObjTestVan* Van = Cast<UObjTestVan>(NewObject<UObject>(nullptr, BP));
    ASSERT_NE(Van, nullptr);
    // Added by hand because the object was not created through Make, and TearDown must still
    // destroy it.
    Made.Add(Van);
    EXPECT_EQ(Van->GetClass(), BP);
    EXPECT_FLOAT_EQ(Van->Capacity, 9.f);
    // Not overridden by the loaded class, so the value from the native constructor remains.
    EXPECT_EQ(Van->Speed, 25);
    // One instance, one call: building the default object does not count.
    EXPECT_EQ(InstanceHooks, 1);
    EXPECT_TRUE(Van->IsA(UObjTestVan::StaticClass()));
    // Loaders are shared by the whole process, and SoftPathsNameTheirAsset expects that none knows
    // its path.
    FContentLoaders::ResetLoaders();
}

TEST_F(ObjectTest, ObjectArchiveWorksAsOnStructs)
{
    UObjTestVan* Van = Make<UObjTestVan>();
    Van->Speed = 40;
    Van->Capacity = 1.25f;
    const auto J = FRecordArchive::ToJson(Van);
    // Compared as text, so key order matters too: the parent's properties come first, as in
    // GetProperties.
    EXPECT_EQ(J.dump(), R"({"Speed":40,"Label":"thing","Capacity":1.25})");
    UObjTestVan* Other = Make<UObjTestVan>();
    // A partial record is accepted: the whole number 2 fits the float, the unknown key Old is
    // ignored, and Speed, which is absent, keeps its 25.
    ASSERT_TRUE(FRecordArchive::FromJson(Other, nlohmann::ordered_json::parse(R"({"Capacity": 2, "Old": 1})")));
    EXPECT_FLOAT_EQ(Other->Capacity, 2.f);
    EXPECT_EQ(Other->Speed, 25);
    // The text form names its fields and needs quotes around a string that contains a space.
    ASSERT_TRUE(FRecordArchive::ImportText(Other->GetClass(), Other, "(Speed=3,Label=\"fast van\")"));
    EXPECT_EQ(Other->Label, "fast van");
}

TEST_F(ObjectTest, SoftPathsNameTheirAsset)
{
    FSoftObjectPath P("/Game/SFX/Truck/Horn");
    // A path without an object name gets the last segment of the package repeated after a dot.
    EXPECT_EQ(P.ToString(), "/Game/SFX/Truck/Horn.Horn");
    EXPECT_EQ(P.GetAssetName(), "Horn");
    EXPECT_EQ(P.GetLongPackageName(), "/Game/SFX/Truck/Horn");
    // The class name and quotes of the export form are stripped, and an object name already
    // present is not added twice.
    EXPECT_EQ(FSoftObjectPath("SoundWave'/Game/SFX/Horn.Horn'").ToString(), "/Game/SFX/Horn.Horn");
    EXPECT_TRUE(FSoftObjectPath("None").IsNull());
    TSoftObjectPtr<UObjTestThing> Soft(P);
    // Pending means that the path is set but no object is loaded for it, which differs from a null
    // path.
    EXPECT_TRUE(Soft.IsPending());
    EXPECT_EQ(Soft.LoadSynchronous(), nullptr); // no loader knows the path
}
