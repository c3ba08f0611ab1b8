// Content: level files, blueprint classes, the asset manifest, data tables and level streaming, read
// from the test content in Content/Test and Content/Levels through a real game instance.
#include "Engine/Audio/SoundCue.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ContentJson.h"
#include <nlohmann/json.hpp>
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/InheritableComponentHandler.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelStreamingDynamic.h"
#include "Engine/Framework/SCS_Node.h"
#include "Engine/Framework/SimpleConstructionScript.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/MaterialInstance.h"
#include "Engine/Render/NiagaraSystem.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Engine/Render/Texture2D.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
// BeginPlay appends to this list, so it records both which test actors began play and in what
// order. It outlives a single test, so the fixture empties it before each one.
TArray<int32> GBeginPlayMarkers;
} // namespace

// Test content names this class, and its fields are the targets for level file properties and
// links. Marker is a plain value, Partner takes one class, AnyActor takes any actor and Crew is a
// list, which gives the linking tests one field for each case they check.
class AContentTestActor : public AActor
{
    KP_CLASS(AContentTestActor, AActor)
public:
    int32 Marker = 0;
    // Typed to the test class, so a link to some other kind of actor has to be refused. AnyActor
    // accepts the same actor, which shows that the field's type decides.
    AContentTestActor* Partner = nullptr;
    AActor* AnyActor = nullptr;
    TArray<AContentTestActor*> Crew;
    // Whether Partner was already linked when the actor was constructed.
    bool bPartnerAtConstruction = false;
    void OnConstruction(const FTransform& Transform) override
    {
        Super::OnConstruction(Transform);
        // This takes a snapshot. Partner is readable at any later time, but only a copy made
        // during construction can tell a link made beforehand from one made afterwards.
        bPartnerAtConstruction = Partner != nullptr;
    }
    void BeginPlay() override
    {
        Super::BeginPlay();
        // Marker still has its default of 0 here unless a level file or a caller has set it, so an
        // actor spawned plainly would record 0.
        GBeginPlayMarkers.Add(Marker);
    }
};

// Level files reach the fields through these registrations. Marker is registered as a property and
// not as a reference, which is why a link aimed at it is reported as "has no reference field
// Marker".
KP_BEGIN_CLASS(AContentTestActor)
KP_PROPERTY(Marker, Editable)
KP_REFERENCE(Partner, Editable)
KP_REFERENCE(AnyActor, Editable)
KP_REFERENCE_ARRAY(Crew, Editable)
KP_END_CLASS()

struct FContentTestRow : public FTableRowBase
{
    // Capacity's default of 100 matters to the data table test: a row whose Capacity has the wrong
    // type must read as 100. Changing the default here means changing that expectation too.
    KP_STRUCT_DERIVED(FContentTestRow, FTableRowBase)
    int32 Capacity = 100;
    FString Label;
};

KP_BEGIN_STRUCT_DERIVED(FContentTestRow, FTableRowBase)
KP_PROPERTY(Capacity, Editable)
KP_PROPERTY(Label, Editable)
KP_END_STRUCT()

struct FOtherContentTestRow : public FTableRowBase
{
    // A sibling of FContentTestRow: both derive from FTableRowBase and neither from the other.
    // Asking for a row as this type therefore tests a mismatch between two valid row structs.
    KP_STRUCT_DERIVED(FOtherContentTestRow, FTableRowBase)
    float Weight = 0.f;
};

KP_BEGIN_STRUCT_DERIVED(FOtherContentTestRow, FTableRowBase)
KP_PROPERTY(Weight, Editable)
KP_END_STRUCT()

namespace
{
class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The content loaders have to be in place before a test loads anything. The call is made
        // for each test, so no test relies on another having run first.
        FContentManager::EnsureRegistered();
        GBeginPlayMarkers.Reset();
    }
};

// Returns the first actor with the name, or null for a null level or an unknown name. Tests that
// dereference the result check it first or rely on the level file containing that actor.
AActor* FindActor(const ULevel* Level, const FString& Name)
{
    if (!Level) return nullptr;
    for (AActor* Actor : Level->Actors)
        if (Actor && Actor->GetName() == Name) return Actor;
    return nullptr;
}

// Lists the placed actors in level order, leaving out the game mode, game state and player actors
// that a running game adds. IsA also matches subclasses, so a pawn placed by a level file would be
// left out too. Level must not be null.
TArray<FString> ActorNames(const ULevel* Level)
{
    TArray<FString> Names;
    for (const AActor* Actor : Level->Actors)
        if (Actor && !Actor->IsA<AGameModeBase>() && !Actor->IsA<AGameStateBase>() && !Actor->IsA<APlayerController>() &&
            !Actor->IsA<APawn>() && !Actor->IsA<APlayerState>() && !Actor->IsA<APlayerCameraManager>())
            Names.Add(Actor->GetName());
    return Names;
}

// Compares component names within one actor, so the same name on two actors gives two different
// components. Returns null if the actor has no such component; Actor itself must not be null.
UActorComponent* FindComponent(const AActor* Actor, const FString& Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
        if (Component->GetName() == Name) return Component;
    return nullptr;
}

// Allows 0.001 on each axis, for values that went through transform arithmetic. The checks are
// EXPECT, so one failure still reports the other axes.
void ExpectVectorNear(const FVector& Actual, const FVector& Expected)
{
    EXPECT_NEAR(Actual.X, Expected.X, 1e-3);
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3);
    EXPECT_NEAR(Actual.Z, Expected.Z, 1e-3);
}
} // namespace

// ---- Level files ------------------------------------------------------------------------------

TEST_F(ContentTest, LevelFilePlacesActorsByNameInOrderAndTheyBeginPlayFirst)
{
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("/Game/Test/L_ContentOrder"));
    ASSERT_NE(World, nullptr);
    // The actor of an unknown class is skipped; the others keep the file's names and order, before the
    // game mode and players.
    const TArray<FString> Names = ActorNames(World->PersistentLevel);
    EXPECT_EQ(Names, (TArray<FString>{TEXT("First"), TEXT("Second"), TEXT("Third")}));
    // ActorNames filters out the game mode and player actors, so it can't show where they sit. The
    // raw array can: a placed actor at index 0 means none of them came before it.
    EXPECT_EQ(World->PersistentLevel->Actors[0]->GetName(), TEXT("First"));
    // Checked before the spawn below, because another actor of this class can add its own marker
    // to the list.
    EXPECT_EQ(GBeginPlayMarkers, (TArray<int32>{1, 2, 3}));

    AContentTestActor* Spawned = Play.Spawn<AContentTestActor>();
    // A spawned actor given no name is called after its class, without the leading A, followed by
    // an underscore and a suffix.
    EXPECT_TRUE(Spawned->GetName().StartsWith(TEXT("ContentTestActor_")));
    EXPECT_TRUE(Spawned->IsInPersistentLevel());
    EXPECT_EQ(Spawned->GetLevel(), World->PersistentLevel);

    // Names are stable across loads (saves key on them).
    UWorld* Again = Play.OpenLevel(TEXT("L_ContentOrder_Missing_Is_Empty"));
    // Opening a level that has no file gives a world without placed actors instead of null. It
    // also replaces the first world, so the next open has to build the level from its file again.
    EXPECT_TRUE(ActorNames(Again->PersistentLevel).IsEmpty());
    Again = Play.OpenLevel(TEXT("/Game/Test/L_ContentOrder"));
    // Names was copied from the first world and holds three entries, so equality also shows that
    // the actor spawned there did not carry over.
    EXPECT_EQ(ActorNames(Again->PersistentLevel), Names);
}

TEST_F(ContentTest, LevelFileLinksPlacedActorsIntoReferenceFieldsOfTheirClass)
{
    // Created before the level opens, because the warnings checked below are written while the
    // file loads.
    FLogCapture Log;
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("/Game/Test/L_ContentLinks"));
    ASSERT_NE(World, nullptr);
    auto* Front = Cast<AContentTestActor>(FindActor(World->PersistentLevel, TEXT("Front")));
    auto* Back = Cast<AContentTestActor>(FindActor(World->PersistentLevel, TEXT("Back")));
    AActor* Tree = FindActor(World->PersistentLevel, TEXT("Tree"));
    ASSERT_TRUE(Front && Back && Tree);

    // A link to an actor later in the file is made before construction.
    EXPECT_EQ(Front->Partner, Back);
    EXPECT_TRUE(Front->bPartnerAtConstruction);
    EXPECT_EQ(Front->AnyActor, Tree);
    // Refused, each with a warning: an actor of the wrong class, a name no actor has, a field that holds
    // no reference.
    EXPECT_EQ(Back->Partner, nullptr);
    EXPECT_EQ(Back->AnyActor, nullptr);
    // Tree is the actor that Front's AnyActor accepted above. Partner refuses it because Tree is
    // not an AContentTestActor.
    EXPECT_TRUE(Log.Contains(TEXT("Partner can't hold Tree")));
    EXPECT_TRUE(Log.Contains(TEXT("AnyActor names no actor \"Nobody\"")));
    EXPECT_TRUE(Log.Contains(TEXT("has no reference field Marker")));
    // Marker's default is 0, so the 2 came from the level file, and the refused link to Marker
    // left it alone.
    EXPECT_EQ(Back->Marker, 2);
}

TEST_F(ContentTest, LevelFileLinksListsOfActorsAndBendsSplineMeshes)
{
    FLogCapture Log;
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("/Game/Test/L_ContentLists"));
    ASSERT_NE(World, nullptr);
    auto* Lead = Cast<AContentTestActor>(FindActor(World->PersistentLevel, TEXT("Lead")));
    auto* Second = Cast<AContentTestActor>(FindActor(World->PersistentLevel, TEXT("Second")));
    auto* Third = Cast<AContentTestActor>(FindActor(World->PersistentLevel, TEXT("Third")));
    ASSERT_TRUE(Lead && Second && Third);
    // In the file's order, before construction; a name that links nothing leaves no empty slot.
    ASSERT_EQ(Lead->Crew.Num(), 3);
    EXPECT_EQ(Lead->Crew[0], Third);
    EXPECT_EQ(Lead->Crew[1], Second);
    // An actor may appear in its own list.
    EXPECT_EQ(Lead->Crew[2], Lead);
    EXPECT_TRUE(Log.Contains(TEXT("Crew names no actor \"Ghost\"")));
    EXPECT_TRUE(Log.Contains(TEXT("Crew can't hold Road")));
    // One name is a list of one; a single field takes one name only.
    ASSERT_EQ(Second->Crew.Num(), 1);
    EXPECT_EQ(Second->Crew[0], Lead);
    // The reverse case is refused: a list given to a single reference field links nothing, and the
    // loader does not pick the first name.
    EXPECT_TRUE(Log.Contains(TEXT("Partner takes one actor name")));
    EXPECT_EQ(Third->Partner, nullptr);
    // The six are Lead, Second, Third, Road, Fence and PlainFence. The game mode and player actors
    // are not part of the count.
    EXPECT_TRUE(Log.Contains(TEXT("Loaded level L_ContentLists: 6 actors in ")));

    // A placed spline mesh takes its segment from the file, in component space.
    AActor* Road = FindActor(World->PersistentLevel, TEXT("Road"));
    ASSERT_NE(Road, nullptr);
    auto* Spline = Road->FindComponentByClass<USplineMeshComponent>();
    ASSERT_NE(Spline, nullptr);
    // Compared exactly, unlike the world positions elsewhere, because these values are stored as
    // given and pass through no transform.
    EXPECT_EQ(Spline->GetStartPosition(), FVector(0, 0, 0));
    EXPECT_EQ(Spline->GetEndPosition(), FVector(2000, 500, 0));
    EXPECT_EQ(Spline->GetStartTangent(), FVector(1000, 0, 0));
    EXPECT_EQ(Spline->GetEndTangent(), FVector(0, 1000, 0));
    EXPECT_EQ(Spline->GetEndScale(), FVector2D(2, 1));
    EXPECT_EQ(Spline->GetStartScale(), FVector2D(1, 1));

    // A placed instanced mesh's instances replace those of its class, in component space; without an
    // override it has its class's.
    AActor* Fence = FindActor(World->PersistentLevel, TEXT("Fence"));
    ASSERT_NE(Fence, nullptr);
    auto* Posts = Fence->FindComponentByClass<UInstancedStaticMeshComponent>();
    ASSERT_NE(Posts, nullptr);
    // PlainFence below shows one instance from the class. If the file's two were appended to it
    // the count would be three, so two means they replaced it.
    ASSERT_EQ(Posts->GetInstanceCount(), 2);
    FTransform Post;
    // The last argument asks for world space, so the expected location includes the placement of
    // the fence as well as the instance's own offset. Index 1 is the second instance.
    ASSERT_TRUE(Posts->GetInstanceTransform(1, Post, true));
    EXPECT_NEAR(Post.GetLocation().X, 200.0, 1e-6);
    EXPECT_NEAR(Post.GetLocation().Y, 1000.0, 1e-6);
    EXPECT_NEAR(Post.GetScale3D().Y, 2.0, 1e-6);
    AActor* PlainFence = FindActor(World->PersistentLevel, TEXT("PlainFence"));
    ASSERT_NE(PlainFence, nullptr);
    EXPECT_EQ(PlainFence->FindComponentByClass<UInstancedStaticMeshComponent>()->GetInstanceCount(), 1);
}

TEST_F(ContentTest, AMeshCollidesWithItsCollisionBoxWhenItHasOne)
{
    auto* Tree = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestTree.SM_TestTree"));
    auto* Bin = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestBin.SM_TestBin"));
    ASSERT_TRUE(Tree && Bin);
    // An extent is half a size: the mesh is 800 units wide in X, while its collision box is 80
    // wide. With numbers this far apart, code that used the bounds by mistake would fail clearly.
    EXPECT_NEAR(Tree->GetBounds().GetExtent().X, 400.0, 1e-6);
    EXPECT_NEAR(Tree->GetCollisionBox().GetExtent().X, 40.0, 1e-6);
    EXPECT_NEAR(Tree->GetCollisionBox().Max.Z, 400.0, 1e-6);
    // Without one, the bounds.
    EXPECT_EQ(Bin->GetCollisionBox().Max, Bin->GetBounds().Max);

    // The first half checks the asset. From here the test checks that a placed component builds
    // its physics shape from the same collision box.
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("/Game/Test/L_ContentLinks"));
    auto* Mesh = FindActor(World->PersistentLevel, TEXT("Tree"))->FindComponentByClass<UStaticMeshComponent>();
    ASSERT_NE(Mesh, nullptr);
    const FCollisionShapeDesc Shape = Mesh->GetCollisionShapeDesc();
    EXPECT_EQ(Shape.Kind, ECollisionShapeKind::Box);
    EXPECT_NEAR(Shape.BoxExtent.X, 40.0, 1e-6);
    // Half the height of the box. Its top is at 400 and the half height is 200, so it spans 0 to
    // 400 and stands on the mesh's origin.
    EXPECT_NEAR(Shape.BoxExtent.Z, 200.0, 1e-6);
}

TEST_F(ContentTest, LevelFileAppliesTransformsPropertiesComponentOverridesAndBlueprints)
{
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("Content-test-level"));
    ULevel* Level = World->PersistentLevel;

    AActor* Ground = FindActor(Level, TEXT("Ground"));
    ASSERT_NE(Ground, nullptr);
    ExpectVectorNear(Ground->GetActorLocation(), FVector(0, 0, -50));
    // Together with the location this puts the top of the ground at height 0: the cube reaches 50
    // above its centre, and -50 + 50 * 1 = 0. Sideways it covers 1000 units each way.
    ExpectVectorNear(Ground->GetActorScale3D(), FVector(20, 20, 1));
    EXPECT_TRUE(Ground->ActorHasTag(TEXT("Ground")));
    auto* GroundMesh = Ground->FindComponentByClass<UStaticMeshComponent>();
    ASSERT_NE(GroundMesh, nullptr);
    // Comparing pointers is enough, since loading one path twice gives the same object.
    EXPECT_EQ(GroundMesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));

    AActor* Van = FindActor(Level, TEXT("TestVan"));
    ASSERT_NE(Van, nullptr);
    // Tells a class built from blueprint content apart from a native one, which would fail this
    // cast.
    EXPECT_NE(dynamic_cast<UBlueprintGeneratedClass*>(Van->GetClass()), nullptr);
    EXPECT_NEAR(Van->GetActorRotation().Yaw, 90.0, 1e-3);
    EXPECT_NE(FindComponent(Van, TEXT("Cab")), nullptr);
    EXPECT_TRUE(Van->IsInPersistentLevel());
    EXPECT_TRUE(Van->HasActorBegunPlay());

    // An actor without a name gets the spawned form.
    bool bFoundUnnamed = false;
    for (AActor* Actor : Level->Actors)
        if (Actor->ActorHasTag(TEXT("Unnamed"))) bFoundUnnamed = Actor->GetName().StartsWith(TEXT("Actor_"));
    EXPECT_TRUE(bFoundUnnamed);
}

// A component entry for a component the actor lacks adds one of the entry's class: a spline mesh with its
// segment, as the root of a bare actor or under the named parent.
TEST_F(ContentTest, LevelFileAddsSplineMeshComponentsToPlacedActors)
{
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("/Game/Test/Roads/L_RoadNetworkTest"));
    ULevel* Level = World->PersistentLevel;

    AActor* Road = FindActor(Level, TEXT("Road_North"));
    ASSERT_NE(Road, nullptr);
    auto* Spline = Cast<USplineMeshComponent>(FindComponent(Road, TEXT("Road")));
    ASSERT_NE(Spline, nullptr);
    // The actor had no root of its own, so the added component takes that place. Kerb below covers
    // the other case, where the component hangs under an existing root.
    EXPECT_EQ(Road->GetRootComponent(), Spline);
    // Being listed on the actor is not enough. A component added while loading must also be
    // registered before it takes part in the world.
    EXPECT_TRUE(Spline->IsRegistered());
    EXPECT_EQ(Spline->GetStaticMesh()->GetName(), TEXT("SM_Test_Road_Path"));
    ExpectVectorNear(Spline->GetStartPosition(), FVector(10000, 10000, 0));
    // The tangent equals the end minus the start: 100 - 10000 = -9900 in X. With the same tangent
    // at both ends the segment is straight and evenly spaced.
    ExpectVectorNear(Spline->GetStartTangent(), FVector(-9900, 0, 0));
    ExpectVectorNear(Spline->GetEndPosition(), FVector(100, 10000, 0));
    ExpectVectorNear(Spline->GetEndTangent(), FVector(-9900, 0, 0));

    AActor* Kerb = FindActor(Level, TEXT("Kerb_North"));
    ASSERT_NE(Kerb, nullptr);
    auto* KerbSpline = Cast<USplineMeshComponent>(FindComponent(Kerb, TEXT("Kerb")));
    ASSERT_NE(KerbSpline, nullptr);
    EXPECT_EQ(KerbSpline->GetAttachParent(), Kerb->GetRootComponent());
    // This is a world position, while the end position below is in component space, so the two
    // can't be compared directly.
    ExpectVectorNear(KerbSpline->GetComponentLocation(), FVector(0, 10500, 0));
    ExpectVectorNear(KerbSpline->GetEndPosition(), FVector(10000, 0, 0));
}

// ---- Blueprint classes ------------------------------------------------------------------------

TEST_F(ContentTest, BlueprintClassResolvesEverySpellingToOneClassDerivedFromItsParent)
{
    UClass* Short = StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestVan"));
    ASSERT_NE(Short, nullptr);
    // Pointer equality matters here: a second class object for the same blueprint would break
    // casts and class comparisons between actors loaded through different spellings.
    EXPECT_EQ(StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestVan.BP_TestVan_C")), Short);
    EXPECT_EQ(TSoftClassPtr<AActor>(FSoftObjectPath("/Game/Test/BP_TestVan.BP_TestVan_C")).LoadSynchronous(), Short);
    // The name gets its _C suffix even though the path that loaded the class had none.
    EXPECT_EQ(Short->GetName(), TEXT("BP_TestVan_C"));
    EXPECT_TRUE(Short->IsChildOf(AActor::StaticClass()));
    EXPECT_FALSE(Short->IsNative());
    // Not a pawn, and paths that name nothing (or leave Content/) load nothing.
    EXPECT_EQ(StaticLoadClass(APawn::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestVan")), nullptr);
    EXPECT_EQ(StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_Missing.BP_Missing_C")), nullptr);
    // The path leads back to a blueprint that exists, and no base class is given that it could
    // fail to match. What gets it refused is the step out through "..".
    EXPECT_EQ(StaticLoadClass(nullptr, nullptr, TEXT("/Game/../Content/Test/BP_TestVan")), nullptr);
}

TEST_F(ContentTest, BlueprintActorsGetTheTemplateComponentsWithNamesParentsAndTransforms)
{
    FPlayTest Play;
    // Opens an empty world, so the actors under test are the ones spawned here.
    Play.OpenBuiltLevel([](UWorld&) {});
    UClass* VanClass = StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestVan"));
    ASSERT_NE(VanClass, nullptr);
    // Spawned away from the origin so that relative and world positions differ in the checks
    // below.
    AActor* Van = Play.World()->SpawnActor<AActor>(VanClass, FVector(1000, 0, 0), FRotator(0, 0, 0));
    ASSERT_NE(Van, nullptr);
    EXPECT_TRUE(Van->ActorHasTag(TEXT("Van"))); // class default override

    auto* Body = Cast<UStaticMeshComponent>(FindComponent(Van, TEXT("Body")));
    auto* Cab = Cast<UStaticMeshComponent>(FindComponent(Van, TEXT("Cab")));
    auto* Beacon = Cast<USceneComponent>(FindComponent(Van, TEXT("Beacon")));
    ASSERT_TRUE(Body && Cab && Beacon);
    // Listed after its child, the parent still becomes the root and the child hangs under it.
    EXPECT_EQ(Van->GetRootComponent(), Body);
    EXPECT_EQ(Cab->GetAttachParent(), Body);
    EXPECT_EQ(Beacon->GetAttachParent(), Cab);
    EXPECT_EQ(Beacon->GetAttachSocketName(), FName(TEXT("Lid")));
    ExpectVectorNear(Cab->GetRelativeLocation(), FVector(120, 0, 40));
    ExpectVectorNear(Beacon->GetRelativeScale3D(), FVector(1, 1, 2));
    // World place: the actor's transform, then Cab's offset; Beacon on the Lid socket of Cab's mesh.
    ExpectVectorNear(Cab->GetComponentLocation(), FVector(1120, 0, 40));
    // Cab stands at height 40 and the Lid socket of its mesh is 110 above the mesh's origin, which
    // gives 150. Beacon's scale of 2 in Z stretches the part but does not move it.
    ExpectVectorNear(Beacon->GetComponentLocation(), FVector(1120, 0, 150));
    EXPECT_TRUE(Cab->ComponentHasTag(TEXT("Cab")));
    EXPECT_EQ(Cab->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestBin")));
    EXPECT_EQ(Body->GetMaterial(0), LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/M_TestPaint")));
    // Marks the component as made from a class template, which sets it apart from one created by
    // native code or added to a single actor.
    EXPECT_EQ(Cab->CreationMethod, EComponentCreationMethod::SimpleConstructionScript);

    // Each actor gets its own components; templates stay with the class.
    AActor* Other = Play.World()->SpawnActor<AActor>(VanClass, FVector(0, 0, 0), FRotator(0, 0, 0));
    // Shared components would let a change to one van alter the others.
    EXPECT_NE(FindComponent(Other, TEXT("Cab")), Cab);
}

TEST_F(ContentTest, ChildBlueprintAddsComponentsOverridesInheritedOnesAndExposesTheTemplates)
{
    UClass* VanClass = StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestVan"));
    UClass* TrailerClass = StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_TestVanTrailer"));
    ASSERT_TRUE(VanClass && TrailerClass);
    EXPECT_EQ(TrailerClass->GetSuperClass(), VanClass);

    // Walking the templates, most derived class first.
    TArray<const UBlueprintGeneratedClass*> Chain;
    ASSERT_TRUE(UBlueprintGeneratedClass::GetGeneratedClassesHierarchy(TrailerClass, Chain));
    // Two entries for two blueprint classes: the walk stops at AActor, which is native and has no
    // templates. Index 0 is the trailer and index 1 the van.
    ASSERT_EQ(Chain.Num(), 2);
    EXPECT_EQ(Chain[1], VanClass);
    const USimpleConstructionScript* VanScript = Chain[1]->SimpleConstructionScript;
    ASSERT_NE(VanScript, nullptr);
    // The van's nodes form one chain, Body, then Cab, then Beacon. That gives one root node but
    // three nodes in all.
    ASSERT_EQ(VanScript->GetRootNodes().Num(), 1);
    const USCS_Node* BodyNode = VanScript->GetRootNodes()[0];
    EXPECT_EQ(BodyNode->GetVariableName(), FName(TEXT("Body")));
    ASSERT_EQ(BodyNode->GetChildNodes().Num(), 1);
    const USCS_Node* CabNode = BodyNode->GetChildNodes()[0];
    EXPECT_EQ(VanScript->GetAllNodes().Num(), 3);
    const USCS_Node* TrailerNode = Chain[0]->SimpleConstructionScript->GetRootNodes()[0];
    // The trailer's script has no Body node of its own, so its node is a root there and refers to
    // the inherited parent by name. Code that walks root nodes must check this name before
    // treating one as the actor's root component.
    EXPECT_EQ(TrailerNode->ParentComponentOrVariableName, FName(TEXT("Body")));
    EXPECT_TRUE(TrailerNode->ComponentTemplate->ComponentHasTag(TEXT("OptionalTrailer")));
    // The child class keeps its changed copy of Cab in its own handler, looked up by a key made
    // from the van's node. The van's template is left untouched.
    UActorComponent* CabOverride = Chain[0]->InheritableComponentHandler->GetOverridenComponentTemplate(FComponentKey(CabNode));
    ASSERT_NE(CabOverride, nullptr);
    // The same node gives a different template depending on the class asked about: the override
    // for the trailer, and the node's own template for the van. Reading ComponentTemplate directly
    // would miss the override.
    EXPECT_EQ(CabNode->GetActualComponentTemplate(Chain[0]), CabOverride);
    EXPECT_EQ(CabNode->GetActualComponentTemplate(Chain[1]), CabNode->ComponentTemplate);

    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    // The checks so far read class templates and needed no world. Spawning both classes shows that
    // actors are built from the same result.
    AActor* Trailer = Play.World()->SpawnActor<AActor>(TrailerClass, FVector(0, 0, 0), FRotator(0, 0, 0));
    AActor* Van = Play.World()->SpawnActor<AActor>(VanClass, FVector(0, 0, 0), FRotator(0, 0, 0));
    auto* TrailerCab = Cast<USceneComponent>(FindComponent(Trailer, TEXT("Cab")));
    auto* TrailerPart = Cast<UStaticMeshComponent>(FindComponent(Trailer, TEXT("Trailer")));
    ASSERT_TRUE(TrailerCab && TrailerPart);
    // The override moved Cab from (120, 0, 40) to (150, 0, 60).
    ExpectVectorNear(TrailerCab->GetRelativeLocation(), FVector(150, 0, 60));
    // The override keeps what it did not change.
    EXPECT_EQ(Cast<UStaticMeshComponent>(TrailerCab)->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestBin")));
    EXPECT_EQ(TrailerPart->GetAttachParent(), FindComponent(Trailer, TEXT("Body")));
    // The life span is set on the trailer class, while the Van tag below is inherited from its
    // parent blueprint.
    EXPECT_FLOAT_EQ(Trailer->InitialLifeSpan, 30.f);
    EXPECT_TRUE(Trailer->ActorHasTag(TEXT("Van")));
    // The van is spawned after the trailer, so an override that leaked into the parent's template
    // would show here.
    ExpectVectorNear(Cast<USceneComponent>(FindComponent(Van, TEXT("Cab")))->GetRelativeLocation(), FVector(120, 0, 40));
    EXPECT_EQ(FindComponent(Van, TEXT("Trailer")), nullptr);
}

// ---- Assets -----------------------------------------------------------------------------------

TEST_F(ContentTest, ManifestFillsMeshesMaterialsTexturesSoundsAndInputAssets)
{
    UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestBin.SM_TestBin"));
    ASSERT_NE(Mesh, nullptr);
    EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_TestBin")), Mesh);
    EXPECT_EQ(Mesh->GetName(), TEXT("SM_TestBin"));
    ExpectVectorNear(Mesh->GetBoundingBox().Min, FVector(-40, -30, 0));
    ExpectVectorNear(Mesh->GetBoundingBox().Max, FVector(40, 30, 110));
    EXPECT_EQ(Mesh->GetNumLODs(), 3);
    ASSERT_EQ(Mesh->GetStaticMaterials().Num(), 2);
    // Lid names both a material slot and a socket on this mesh. The two are looked up separately
    // and don't affect each other.
    EXPECT_EQ(Mesh->GetMaterialIndex(TEXT("Lid")), 1);
    const UStaticMeshSocket* Lid = Mesh->FindSocket(TEXT("Lid"));
    ASSERT_NE(Lid, nullptr);
    // The socket sits at the top of the bounding box, 110 units up. The blueprint test that
    // attaches Beacon to it relies on this height.
    ExpectVectorNear(Lid->RelativeLocation, FVector(0, 0, 110));

    auto* Paint = Cast<UMaterialInstance>(Mesh->GetMaterial(0));
    ASSERT_NE(Paint, nullptr);
    float Roughness = 0.f;
    FLinearColor Tint;
    // Roughness starts at 0, so the 0.25 must have been written by this lookup.
    EXPECT_TRUE(Paint->GetScalarParameterValue(TEXT("Roughness"), Roughness));
    EXPECT_FLOAT_EQ(Roughness, 0.25f);
    EXPECT_TRUE(Paint->GetVectorParameterValue(TEXT("Tint"), Tint)); // from the parent material
    EXPECT_FLOAT_EQ(Tint.R, 1.f);

    UTexture2D* Icon = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Test/T_TestIcon"));
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->GetSizeX(), 64);
    EXPECT_EQ(Icon->GetSizeY(), 32);

    USoundBase* Horn = LoadObject<USoundBase>(nullptr, TEXT("/Game/Test/SFX_TestHorn.SFX_TestHorn"));
    ASSERT_NE(Horn, nullptr);
    EXPECT_FLOAT_EQ(Horn->GetDuration(), 1.5f);
    USoundBase* Loop = LoadObject<USoundBase>(nullptr, TEXT("/Game/Test/SFX_TestEngineLoop"));
    // The load asked for a USoundBase and still returned a cue: the entry decides the actual
    // class, and the class asked for sets what is acceptable.
    ASSERT_NE(Cast<USoundCue>(Loop), nullptr);
    EXPECT_FLOAT_EQ(Loop->Duration, 4.f);
    // The field holds the length of one pass, 4 seconds, but a looping sound has no end. Code that
    // waits for a sound to finish has to use GetDuration and allow for this value.
    EXPECT_FLOAT_EQ(Loop->GetDuration(), INDEFINITELY_LOOPING_DURATION);

    UInputAction* Drive = LoadObject<UInputAction>(nullptr, TEXT("/Game/Test/IA_TestDrive"));
    ASSERT_NE(Drive, nullptr);
    EXPECT_EQ(Drive->ValueType, EInputActionValueType::Axis2D);
    EXPECT_NE(LoadObject<UInputMappingContext>(nullptr, TEXT("/Game/Test/IMC_TestDefault")), nullptr);
}

TEST_F(ContentTest, AManifestEffectIsTheParticleSystemKindItsClassNames)
{
    // The manifest is reached through one shared Get(), so text added here isn't local to this
    // test. The asset names are used by no other test in this suite, which keeps the tests
    // independent of their order.
    ASSERT_TRUE(FAssetManifest::Get().AddManifestText(TEXT(R"({"Effects": {
        "/Game/Test/NS_TestSmoke": {"Class": "/Script/Kelpmoor.NiagaraSystem"},
        "/Game/Test/P_TestBurst": {"Class": "/Script/Kelpmoor.ParticleSystem", "Duration": 1.5}}})")));
    auto* Smoke = LoadObject<UNiagaraSystem>(nullptr, TEXT("/Game/Test/NS_TestSmoke.NS_TestSmoke"));
    ASSERT_NE(Smoke, nullptr);
    EXPECT_FLOAT_EQ(Smoke->Duration, 0.f) << "loops until stopped";
    auto* Burst = LoadObject<UParticleSystem>(nullptr, TEXT("/Game/Test/P_TestBurst"));
    ASSERT_NE(Burst, nullptr);
    EXPECT_FLOAT_EQ(Burst->Duration, 1.5f);
    // The asset exists, but as the other particle class, so the typed load gives null instead of a
    // wrongly typed pointer. The failure is expected, hence the quiet flag.
    EXPECT_EQ(LoadObject<UNiagaraSystem>(nullptr, TEXT("/Game/Test/P_TestBurst"), nullptr, LOAD_Quiet), nullptr) << "not that kind";
}

TEST_F(ContentTest, AManifestMaterialInstanceNamedByClassNeedsNoParent)
{
    ASSERT_TRUE(FAssetManifest::Get().AddManifestText(
        TEXT(R"({"Materials": {"/Game/Test/MI_Orphan": {"Class": "/Script/Kelpmoor.MaterialInstanceConstant"}}})")));
    auto* Orphan = Cast<UMaterialInstance>(FAssetManifest::Get().LoadAsset(nullptr, TEXT("/Game/Test/MI_Orphan")));
    ASSERT_NE(Orphan, nullptr);
    // A null Parent is an accepted state for an instance, so code that follows Parent for
    // inherited values has to check it.
    EXPECT_EQ(Orphan->Parent, nullptr);
}

TEST_F(ContentTest, AManifestParameterCollectionCarriesItsDefaultsIntoEachWorld)
{
    ASSERT_TRUE(FAssetManifest::Get().AddManifestText(TEXT(
        R"({"ParameterCollections": {"/Game/Test/MPC_Test": {"Scalars": {"Wetness": 0.25}, "Vectors": {"Tint": [1, 0.5, 0, 1]}}}})")));
    auto* Collection = LoadObject<UMaterialParameterCollection>(nullptr, TEXT("/Game/Test/MPC_Test.MPC_Test"));
    ASSERT_NE(Collection, nullptr);
    bool bFound = false;
    EXPECT_FLOAT_EQ(Collection->GetScalarParameterDefaultValue(FName("Wetness"), bFound), 0.25f);
    EXPECT_TRUE(bFound);
    // The array is in red, green, blue, alpha order, so the second number, 0.5, is G.
    EXPECT_FLOAT_EQ(Collection->GetVectorParameterDefaultValue(FName("Tint"), bFound).G, 0.5f);
    EXPECT_TRUE(bFound);
    // bFound is still true from the lookup before, so the false below shows that an unknown name
    // clears it. The flag matters because a returned number alone can't say whether the parameter
    // exists.
    Collection->GetScalarParameterDefaultValue(FName("Wind"), bFound);
    EXPECT_FALSE(bFound);
}

TEST_F(ContentTest, BasicShapesAreBuiltIn)
{
    struct FCase
    {
        const TCHAR* Path;
        FVector Min;
        FVector Max;
    };
    // The solid shapes are 100 units across and centred on the origin, so a scale of 1 means 100
    // units. The plane has no thickness. The paths mix the short and the full spelling on purpose
    // of coverage.
    const FCase Cases[] = {
        {TEXT("/Engine/BasicShapes/Cube.Cube"), FVector(-50), FVector(50)},
        {TEXT("/Engine/BasicShapes/Sphere"), FVector(-50), FVector(50)},
        {TEXT("/Engine/BasicShapes/Cylinder.Cylinder"), FVector(-50), FVector(50)},
        {TEXT("/Engine/BasicShapes/Cone.Cone"), FVector(-50), FVector(50)},
        {TEXT("/Engine/BasicShapes/Plane.Plane"), FVector(-50, -50, 0), FVector(50, 50, 0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, Case.Path);
        // ASSERT leaves the whole test, so shapes after the first missing one are not checked; the
        // trace names the path that failed.
        ASSERT_NE(Mesh, nullptr);
        ExpectVectorNear(Mesh->GetBounds().Min, Case.Min);
        ExpectVectorNear(Mesh->GetBounds().Max, Case.Max);
        EXPECT_EQ(Mesh->GetStaticMaterials().Num(), 1);
    }
    // An unknown shape gives null, with no other shape put in its place.
    EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Torus")), nullptr);
}

TEST_F(ContentTest, MissingOrMistypedAssetsLoadAsNothing)
{
    const TCHAR* Missing[] = {TEXT("/Game/Test/SM_NotThere.SM_NotThere"), TEXT("/Game/../Config/DefaultGame"),
                              TEXT("/Game/Test/SFX_TestHorn/../../../etc/passwd"), TEXT("")};
    for (const TCHAR* Path : Missing)
    {
        SCOPED_TRACE(Path);
        EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, Path), nullptr);
        // Asking for a UObject rules out the other reason for a null result: no asset could fail
        // this class check, so the path itself must have been refused or not found.
        EXPECT_EQ(LoadObject<UObject>(nullptr, Path), nullptr);
    }
    // A sound is not a mesh.
    EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SFX_TestHorn")), nullptr);
    EXPECT_EQ(TSoftObjectPtr<USoundBase>(FSoftObjectPath("/Game/Test/SFX_Missing.SFX_Missing")).LoadSynchronous(), nullptr);
}

TEST_F(ContentTest, AMissingAssetIsNotedOnceUnlessAskedForQuietAndSummedUpOnce)
{
    FLogCapture Log;
    // The count is shared by all loads in the process, and other tests load missing assets too.
    // The test therefore compares against a starting value, not against zero.
    const int32 Before = FContentLoaders::GetMissingContentCount();
    EXPECT_EQ(LoadObject<UTexture2D>(nullptr, TEXT("/Game/Test/T_QuietMissing"), nullptr, LOAD_NoWarn | LOAD_Quiet), nullptr);
    EXPECT_EQ(StaticLoadClass(AActor::StaticClass(), nullptr, TEXT("/Game/Test/BP_QuietMissing"), nullptr, LOAD_Quiet), nullptr);
    EXPECT_EQ(FContentLoaders::GetMissingContentCount(), Before);

    // Each use of a missing asset after the first adds nothing; the line goes to the log file, not as a warning.
    EXPECT_EQ(LoadObject<UTexture2D>(nullptr, TEXT("/Game/Test/T_LoudMissing")), nullptr);
    EXPECT_EQ(LoadObject<UTexture2D>(nullptr, TEXT("/Game/Test/T_LoudMissing")), nullptr);
    // Two failed loads of one path add one entry, so the count is of missing assets and not of
    // attempts.
    EXPECT_EQ(FContentLoaders::GetMissingContentCount(), Before + 1);
    EXPECT_TRUE(FContentLoaders::GetMissingContent().Last().Contains(TEXT("/Game/Test/T_LoudMissing")));
    EXPECT_TRUE(Log.Contains(TEXT("/Game/Test/T_LoudMissing")));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);

    // The summary is one warning with the count, given once.
    FContentLoaders::ReportMissingContent();
    FContentLoaders::ReportMissingContent();
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
    // The expected text is built from the running total, because the summary covers everything
    // noted so far and not just this test's asset.
    EXPECT_TRUE(Log.Contains(FString::Printf("%d content assets are not in Content/", FContentLoaders::GetMissingContentCount())));
}

// ---- Data tables ------------------------------------------------------------------------------

TEST_F(ContentTest, DataTableRowsByNameInFileOrder)
{
    UDataTable* Table = LoadObject<UDataTable>(nullptr, TEXT("/Game/Test/DT_TestRows.DT_TestRows"));
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->GetRowStruct(), FContentTestRow::StaticStruct());
    // The order isn't alphabetical, so a table that sorted its rows by name would put Glass first
    // and fail here.
    EXPECT_EQ(Table->GetRowNames(), (TArray<FName>{TEXT("Household"), TEXT("Glass"), TEXT("Paper")}));

    const FContentTestRow* Glass = Table->FindRow<FContentTestRow>(TEXT("Glass"), TEXT("ContentTest"));
    ASSERT_NE(Glass, nullptr);
    EXPECT_EQ(Glass->Capacity, 1100);
    EXPECT_EQ(Glass->Label, TEXT("Glass bank"));
    // A field of the wrong type keeps its default; the row is still there.
    const FContentTestRow* Paper = Table->FindRow<FContentTestRow>(TEXT("Paper"), TEXT("ContentTest"));
    ASSERT_NE(Paper, nullptr);
    // 100 is the default from FContentTestRow. One bad field costs that field alone and not the
    // row.
    EXPECT_EQ(Paper->Capacity, 100);

    EXPECT_EQ(Table->FindRow<FContentTestRow>(TEXT("Clothing"), TEXT("ContentTest"), false), nullptr);
    // The Glass row exists but was built as another struct. Returning it as this type would read
    // its memory wrongly, so the lookup gives null.
    EXPECT_EQ(Table->FindRow<FOtherContentTestRow>(TEXT("Glass"), TEXT("ContentTest")), nullptr);
    // Asking for the base struct is allowed, since each row type here derives from it.
    EXPECT_NE(Table->FindRow<FTableRowBase>(TEXT("Glass"), TEXT("ContentTest")), nullptr);

    TArray<FContentTestRow*> Rows;
    Table->GetAllRows(TEXT("ContentTest"), Rows);
    ASSERT_EQ(Rows.Num(), 3);
    EXPECT_EQ(Rows[0]->Capacity, 240);

    EXPECT_EQ(LoadObject<UDataTable>(nullptr, TEXT("/Game/Test/DT_Missing")), nullptr);
}

// ---- Streaming and level changes --------------------------------------------------------------

TEST_F(ContentTest, StreamedLevelLoadsShowsHidesAndUnloadsWithAFlush)
{
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("Content-test-level"));
    // Running totals, raised by the lambdas below through references. They are never reset, so the
    // second showing is expected to give 2 and not 1.
    int32 Loaded = 0, Shown = 0, Hidden = 0, Unloaded = 0;

    bool bSuccess = false;
    ULevelStreamingDynamic* Streaming = ULevelStreamingDynamic::LoadLevelInstance(
        World, TEXT("Content-test-sublevel"), FVector(1000, 0, 0), FRotator(0, 0, 0), bSuccess);
    ASSERT_TRUE(bSuccess);
    ASSERT_NE(Streaming, nullptr);
    // LoadLevelInstance has only queued the load at this point, which leaves time to bind the
    // handlers. Bound after the flush, they would miss the first load and show.
    Streaming->OnLevelLoaded.AddLambda([&] { ++Loaded; });
    Streaming->OnLevelShown.AddLambda([&] { ++Shown; });
    Streaming->OnLevelHidden.AddLambda([&] { ++Hidden; });
    Streaming->OnLevelUnloaded.AddLambda([&] { ++Unloaded; });
    EXPECT_FALSE(Streaming->IsLevelLoaded());
    EXPECT_TRUE(Streaming->HasLoadRequestPending());

    // The flush finishes the pending work at once, both loading and showing, without running a
    // frame.
    UGameplayStatics::FlushLevelStreaming(World);
    ASSERT_TRUE(Streaming->IsLevelLoaded());
    EXPECT_TRUE(Streaming->IsLevelVisible());
    EXPECT_FALSE(Streaming->HasLoadRequestPending());
    EXPECT_EQ(Loaded, 1);
    EXPECT_EQ(Shown, 1);
    ULevel* SubLevel = Streaming->GetLoadedLevel();
    ASSERT_NE(SubLevel, nullptr);
    // The world's list holds levels that are shown. A hidden level stays loaded but leaves this
    // list, as checked further down.
    EXPECT_TRUE(World->GetLevels().Contains(SubLevel));
    AActor* Shed = FindActor(SubLevel, TEXT("Shed"));
    AActor* Marker = FindActor(SubLevel, TEXT("Marker"));
    ASSERT_TRUE(Shed && Marker);
    // The instance was placed 1000 units along X, and that offset is added to the shed's own 100
    // from the file.
    ExpectVectorNear(Shed->GetActorLocation(), FVector(1100, 0, 0));
    EXPECT_EQ(Shed->GetLevel(), SubLevel);
    EXPECT_FALSE(Shed->IsInPersistentLevel());
    EXPECT_TRUE(FindActor(World->PersistentLevel, TEXT("Ground"))->IsInPersistentLevel());
    EXPECT_TRUE(Marker->HasActorBegunPlay());

    Streaming->SetShouldBeVisible(false);
    UGameplayStatics::FlushLevelStreaming(World);
    EXPECT_TRUE(Streaming->IsLevelLoaded());
    EXPECT_FALSE(Streaming->IsLevelVisible());
    EXPECT_FALSE(World->GetLevels().Contains(SubLevel));
    // Hiding a level ends play for its actors without destroying them, so an actor must be ready
    // to begin play more than once.
    EXPECT_FALSE(Marker->HasActorBegunPlay());
    EXPECT_EQ(Hidden, 1);

    // Shown again by the world's own frames, with the same actors.
    Streaming->SetShouldBeVisible(true);
    Play.Step(1);
    EXPECT_TRUE(Streaming->IsLevelVisible());
    EXPECT_EQ(FindActor(SubLevel, TEXT("Marker")), Marker);
    EXPECT_TRUE(Marker->HasActorBegunPlay());
    EXPECT_EQ(Shown, 2);

    // Held weakly, because Shed is about to be destroyed and the raw pointer must not be used
    // after that.
    TWeakObjectPtr<AActor> WeakShed(Shed);
    Streaming->SetShouldBeLoaded(false);
    UGameplayStatics::FlushLevelStreaming(World);
    EXPECT_FALSE(Streaming->IsLevelLoaded());
    EXPECT_EQ(Streaming->GetLoadedLevel(), nullptr);
    // The level was visible when the unload was requested, so it was hidden on the way out and
    // that event fired a second time.
    EXPECT_EQ(Hidden, 2);
    EXPECT_EQ(Unloaded, 1);
    EXPECT_FALSE(World->GetLevels().Contains(SubLevel));
    // The flush lets go of the level; its actors are checked after a further frame, when they have
    // been cleaned up.
    Play.Step(1);
    EXPECT_FALSE(WeakShed.IsValid());

    // Unloading keeps the streaming object, which could load its level again. This separate
    // request takes the object itself off the world's list.
    Streaming->SetIsRequestingUnloadAndRemoval(true);
    UGameplayStatics::FlushLevelStreaming(World);
    EXPECT_TRUE(ULevelStreaming::GetStreamingLevels(World).IsEmpty());
}

TEST_F(ContentTest, StreamingAMissingLevelFails)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    // Starts as true so that the false below must have been written by the failed call.
    bool bSuccess = true;
    EXPECT_EQ(ULevelStreamingDynamic::LoadLevelInstance(World, TEXT("No-such-level"), FVector(0), FRotator(0), bSuccess), nullptr);
    EXPECT_FALSE(bSuccess);
    // The level exists this time, so the missing world is what makes the call fail.
    EXPECT_EQ(ULevelStreamingDynamic::LoadLevelInstance(nullptr, TEXT("Content-test-sublevel"), FVector(0), FRotator(0), bSuccess), nullptr);
    EXPECT_FALSE(bSuccess);
}

TEST_F(ContentTest, OpenLevelByNameSwitchesWorldsAtTheEndOfTheFrame)
{
    FPlayTest Play;
    UWorld* First = Play.OpenLevel(TEXT("Content-test-level"));
    TWeakObjectPtr<UWorld> WeakFirst(First);
    // Any actor will do as the context: it serves to find the world whose level is to change.
    UGameplayStatics::OpenLevel(FindActor(First->PersistentLevel, TEXT("Ground")), TEXT("Content-test-sublevel"));
    // The request is only noted for now. Code after OpenLevel in the same frame can still use the
    // old world and its actors.
    EXPECT_EQ(Play.World(), First);
    EXPECT_NE(FindActor(First->PersistentLevel, TEXT("TestVan")), nullptr);

    Play.Step(1);
    UWorld* Second = Play.World();
    ASSERT_NE(Second, nullptr);
    // The old world is gone (the new one may even reuse its memory).
    EXPECT_FALSE(WeakFirst.IsValid());
    EXPECT_EQ(Second->GetMapName(), TEXT("Content-test-sublevel"));
    EXPECT_NE(FindActor(Second->PersistentLevel, TEXT("Shed")), nullptr);
    EXPECT_EQ(FindActor(Second->PersistentLevel, TEXT("TestVan")), nullptr);
}

TEST_F(ContentTest, EveryContentReaderRefusesWhatTheSaveReaderRefuses)
{
    // One JSON reader for saves and content alike: a NUL byte after the document, a comment or a
    // trailing comma is not JSON, whichever file holds it.
    const std::string Good = R"({"Materials": {"/Game/Test/MI_OneReader": {"Class": "/Script/Kelpmoor.MaterialInstanceConstant"}}})";
    // The text has to be accepted as it stands. Otherwise the refusals below could come from the
    // document itself and not from what was added after it.
    ASSERT_TRUE(FAssetManifest::Get().AddManifestText(FString(Good)));
    const std::string Table = R"({"RowStruct": "NoSuchRow", "Rows": {}})";
    // The NUL needs the explicit length of 1. Built from the literal alone, the string would end
    // at the NUL and the tail would be empty.
    for (const std::string& Tail : {std::string("\0", 1), std::string(" // note"), std::string(",")})
    {
        SCOPED_TRACE(Tail);
        EXPECT_FALSE(FAssetManifest::Get().AddManifestText(FString(Good + Tail)));
        UDataTable* DataTable = NewObject<UDataTable>();
        const TArray<FString> Problems = DataTable->CreateTableFromJSONString(FString(Table + Tail));
        ASSERT_EQ(Problems.Num(), 1);
        // The table also names a row struct that doesn't exist, yet this is the sole problem
        // reported. Parsing fails before the struct is looked up.
        EXPECT_EQ(Problems[0].Std(), "not a JSON object");
        DataTable->MarkAsGarbage();

        const FString File = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OneReader.level.json"));
        TArray<uint8> Bytes;
        // Written to disk as raw bytes with the string's full size, so that the NUL tail reaches
        // the file as well. Each pass overwrites the same file.
        const std::string Level = R"({"Actors": []})" + Tail;
        Bytes.Append(reinterpret_cast<const uint8*>(Level.data()), int32(Level.size()));
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *File));
        FContentJson::FJson Doc;
        EXPECT_FALSE(FContentJson::LoadFile(File, Doc));
    }
}
