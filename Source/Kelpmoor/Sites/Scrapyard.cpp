/*
 * Builds a yard from fixed meshes and child actors, then keeps a pile of scrap pieces in it. The
 * constructor creates the parts, and ApplyLayout names and links the child actors once they exist.
 * From BeginPlay two timers share PendingSpawns: RestockCheck raises it when the pile runs short,
 * and SpawnTick works it off one piece at a time. Pieces are held by weak pointers in a stock list
 * and a loose list, and HandleCraneRelease decides from the drop position whether a piece changes
 * list or goes back to the pile. Separately, the yard keeps a running debt in kilograms for each
 * vehicle id.
 */
#include "Kelpmoor/Sites/Scrapyard.h"

#include "Engine/Core/Crc.h"
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/ScrapyardScrapItem.h"
#include "Kelpmoor/Sites/ScrapyardSettings.h"
#include "Kelpmoor/Sites/ScrapyardWeighbridge.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(AScrapyard)
KP_PROPERTY(SiteName, Editable)
KP_PROPERTY(bSpawnStock, Editable)
KP_PROPERTY(StockSpawnMin, Editable)
KP_PROPERTY(StockSpawnMax, Editable)
KP_PROPERTY(StockLineX, Editable)
KP_PROPERTY(YardLength, Editable)
KP_PROPERTY(YardHalfWidth, Editable)
KP_PROPERTY(GateArmLengthCm, Editable)
KP_PROPERTY(GateCloseSeconds, Editable)
KP_REFERENCE(SiteRoot, Plain)
KP_REFERENCE(GroundMesh, Plain)
KP_REFERENCE(FenceMesh, Plain)
KP_REFERENCE(BarrierMesh, Plain)
KP_REFERENCE(BuildingsMesh, Plain)
KP_REFERENCE(HeapsMesh, Plain)
KP_REFERENCE(ExitWeighbridge, Plain)
KP_REFERENCE(ExitGate, Plain)
KP_REFERENCE(EntryGate, Plain)
KP_REFERENCE(HaulDropOff, Plain)
KP_PROPERTY(OwedKgByVehicle, Plain)
KP_END_CLASS()

namespace
{
// Works only from the yard's constructor, because default subobjects can't be created later, and
// only after SiteRoot is set. The mesh name is used twice in the asset path, so SM_Scrapyard_Fence
// loads /Game/Meshes/Scrapyard/SM_Scrapyard_Fence.SM_Scrapyard_Fence.
UStaticMeshComponent* ScrapyardFixedMesh(AScrapyard* Yard, const TCHAR* Name, const TCHAR* MeshName, bool bIgnoreCamera)
{
    UStaticMeshComponent* Part = Yard->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Part->SetupAttachment(Yard->SiteRoot);
    Part->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Game/Meshes/Scrapyard/%s.%s"), MeshName, MeshName)));
    Part->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    // Must follow the profile: setting a profile replaces the responses of all channels and would
    // wipe out this exception.
    if (bIgnoreCamera) Part->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    return Part;
}

// Records only the class and the place, relative to SiteRoot. The actor itself is made later by
// the component, which is why ApplyLayout has to fetch it and allow for null.
UChildActorComponent* ScrapyardChild(AScrapyard* Yard, const TCHAR* Name, UClass* Class, const FVector& At, double Yaw)
{
    UChildActorComponent* Child = Yard->CreateDefaultSubobject<UChildActorComponent>(FName(Name));
    Child->SetupAttachment(Yard->SiteRoot);
    Child->SetChildActorClass(Class);
    Child->SetRelativeLocationAndRotation(At, FRotator(0.0, Yaw, 0.0));
    return Child;
}
} // namespace

AScrapyard::AScrapyard()
{
    PrimaryActorTick.bCanEverTick = false;
    SiteRoot = CreateDefaultSubobject<USceneComponent>(FName(TEXT("SiteRoot")));
    SetRootComponent(SiteRoot);
    // The ground alone keeps blocking the camera; the other four meshes let it pass through.
    GroundMesh = ScrapyardFixedMesh(this, TEXT("GroundMesh"), TEXT("SM_Scrapyard_Ground"), false);
    FenceMesh = ScrapyardFixedMesh(this, TEXT("FenceMesh"), TEXT("SM_Scrapyard_Fence"), true);
    BarrierMesh = ScrapyardFixedMesh(this, TEXT("BarrierMesh"), TEXT("SM_Scrapyard_Barrier"), true);
    BuildingsMesh = ScrapyardFixedMesh(this, TEXT("BuildingsMesh"), TEXT("SM_Scrapyard_Buildings"), true);
    HeapsMesh = ScrapyardFixedMesh(this, TEXT("HeapsMesh"), TEXT("SM_Scrapyard_Heaps"), true);
    ExitWeighbridge = ScrapyardChild(this, TEXT("ExitWeighbridge"), AScrapyardWeighbridge::StaticClass(), FVector(2000.0, 1800.0, 5.0), 180.0);
    ExitGate = ScrapyardChild(this, TEXT("ExitGate"), AAccessGate::StaticClass(), FVector(500.0, 1180.0, 20.0), 90.0);
    EntryGate = ScrapyardChild(this, TEXT("EntryGate"), AAccessGate::StaticClass(), FVector(500.0, -1180.0, 20.0), -90.0);
    HaulDropOff = ScrapyardChild(this, TEXT("HaulDropOff"), AHaulageDestination::StaticClass(), FVector(2000.0, -6250.0, 5.0), 0.0);
}

void AScrapyard::OnConstruction(const FTransform& Transform)
{
    ApplyLayout();
}

void AScrapyard::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    ApplyLayout();
}

// Runs from both OnConstruction and PostInitializeComponents, so it must stay repeatable: it
// assigns values outright instead of accumulating them. A child actor that doesn't exist yet is
// skipped, and the later call gets another chance to configure it before BeginPlay.
void AScrapyard::ApplyLayout()
{
    const double L = GateArmLengthCm;
    // Both gates' trigger boxes follow the arm length. With the default 1190 cm arm, W is 615 and
    // the extent's X is 675, so a changed arm length moves and resizes the boxes with it.
    const double W = L / 2.0 + 20.0;
    const FVector Extent(L / 2.0 + 80.0, 350.0, 200.0);
    AScrapyardWeighbridge* Weighbridge = ExitWeighbridge ? Cast<AScrapyardWeighbridge>(ExitWeighbridge->GetChildActor()) : nullptr;
    AAccessGate* Exit = ExitGate ? Cast<AAccessGate>(ExitGate->GetChildActor()) : nullptr;
    AAccessGate* Entrance = EntryGate ? Cast<AAccessGate>(EntryGate->GetChildActor()) : nullptr;
    if (Weighbridge)
    {
        Weighbridge->CheckpointName = SiteName + TEXT(" Weighbridge");
        // Weighbridge and gate point at each other, so both are looked up before either is
        // configured. If one is missing, the other simply receives null.
        Weighbridge->ControlledGate = Exit;
    }
    if (Exit)
    {
        Exit->GateName = SiteName + TEXT(" Exit");
        Exit->bIsExitGate = false;
        Exit->AssociatedWeighbridge = Weighbridge;
        Exit->AssociatedFacility = this;
        Exit->bBlockWhenClosed = true;
        Exit->AutoCloseDelaySeconds = GateCloseSeconds;
        Exit->SetArmLength(float(L));
        Exit->SetTriggerLayout(FVector(W, -550.0, 150.0), FVector(W, 650.0, 150.0), Extent);
        Exit->UpdateBlocker();
    }
    if (Entrance)
    {
        Entrance->GateName = SiteName + TEXT(" Entrance");
        Entrance->bIsExitGate = true;
        // The same GateCloseSeconds feeds a different field on each gate: this one here,
        // AutoCloseDelaySeconds on the other.
        Entrance->ExitGateCloseSeconds = GateCloseSeconds;
        Entrance->AssociatedWeighbridge = nullptr;
        Entrance->AssociatedFacility = this;
        Entrance->bBlockWhenClosed = true;
        Entrance->SetArmLength(float(L));
        Entrance->SetTriggerLayout(FVector(W, -650.0, 150.0), FVector(W, 600.0, 150.0), Extent);
        Entrance->UpdateBlocker();
    }
    if (AHaulageDestination* DropOff = HaulDropOff ? Cast<AHaulageDestination>(HaulDropOff->GetChildActor()) : nullptr)
    {
        DropOff->DestinationName = FText::FromString(SiteName + TEXT(" Container Drop-off"));
        DropOff->BusinessName = FText::FromString(SiteName);
        DropOff->BusinessId = FName(TEXT("Scrapyard"));
        DropOff->DestinationType = EHaulageDestinationType::Foundry;
        // AddUnique, because a plain Add would append Metal again on every repeated layout pass.
        DropOff->AcceptedWasteTypesOverride.AddUnique(EWasteType::Metal);
        DropOff->MinPlayerLevelOverride = 1;
        DropOff->MinCityReputationOverride = 0.f;
        DropOff->MinBusinessReputationOverride = 0.f;
        DropOff->RequiresOwnedHaulageOverride = 0;
        DropOff->MinHaulageTierOverride = 0;
        DropOff->FitIntoHostSite(FVector(2000.0, 2750.0, 500.0), FVector(0.0, 0.0, 100.0), 1100.f, FVector(1300.0, 0.0, 900.0));
    }
}

void AScrapyard::BeginPlay()
{
    Super::BeginPlay();
    // Comes before the bSpawnStock test so that a yard without a pile still gets its saved state.
    UWorldStateSaveSubsystem::ApplySavedScrapyardState(this);
    if (!bSpawnStock) return;
    const UScrapyardSettings* Settings = GetDefault<UScrapyardSettings>();
    DropStream.Initialize(int32(FCrc::StrCrc32(*GetName())));
    ItemMeshes.Reset();
    // Every type gets an entry, null included, so that an index into ItemTypes is also the right
    // index into ItemMeshes.
    for (const FScrapyardItemType& Type : Settings->ItemTypes) ItemMeshes.Add(Type.Mesh.IsNull() ? nullptr : Type.Mesh.LoadSynchronous());
    PendingSpawns = Settings->StockItemCount;
    // The floor of 1 rules out a division by zero and caps the period at one second. A setting of
    // 10 gives a piece every 0.1 s, starting after half a second.
    StartSpawnTimer(1.f / FMath::Max(Settings->InitialSpawnPerSecond, 1.f), 0.5f);
    if (UWorld* World = GetWorld())
        World->GetTimerManager().SetTimer(RestockTimer, this, &AScrapyard::RestockCheck, Settings->RestockIntervalSeconds, true,
                                          Settings->RestockIntervalSeconds);
}

void AScrapyard::EndPlay(EEndPlayReason::Type Reason)
{
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(SpawnTimer);
        World->GetTimerManager().ClearTimer(RestockTimer);
    }
    // Pieces are separate actors, so they would outlive a yard that is destroyed during play. For
    // other reasons, such as the level unloading, they are left alone.
    if (Reason == EEndPlayReason::Destroyed)
        for (TArray<TWeakObjectPtr<AScrapyardScrapItem>>* List : {&StockItems, &LooseItems})
            for (const TWeakObjectPtr<AScrapyardScrapItem>& Item : *List)
                if (Item.IsValid() && !Item->IsActorBeingDestroyed()) Item->Destroy();
    StockItems.Reset();
    LooseItems.Reset();
    Super::EndPlay(Reason);
}

void AScrapyard::StartSpawnTimer(float Period, float FirstDelay)
{
    if (UWorld* World = GetWorld()) World->GetTimerManager().SetTimer(SpawnTimer, this, &AScrapyard::SpawnTick, Period, true, FirstDelay);
}

// The count drops before the spawn is tried, so a failed spawn isn't retried here; the shortfall
// shows up in the next RestockCheck instead. The timer stops itself once nothing is pending.
void AScrapyard::SpawnTick()
{
    if (PendingSpawns > 0)
    {
        --PendingSpawns;
        SpawnOnePiece();
    }
    if (PendingSpawns <= 0)
        if (UWorld* World = GetWorld()) World->GetTimerManager().ClearTimer(SpawnTimer);
}

// Prunes both lists first, since the sums below rely on live entries only.
void AScrapyard::RestockCheck()
{
    StockItems.RemoveAll([](const TWeakObjectPtr<AScrapyardScrapItem>& I) { return !I.IsValid() || I->IsActorBeingDestroyed() || !I->IsInStock(); });
    LooseItems.RemoveAll([](const TWeakObjectPtr<AScrapyardScrapItem>& I) { return !I.IsValid() || I->IsActorBeingDestroyed() || I->IsInStock(); });
    const UScrapyardSettings* Settings = GetDefault<UScrapyardSettings>();
    const int32 Stock = StockItems.Num();
    const int32 Loose = LooseItems.Num();
    // Three limits apply: the gap to the stock target, a cap of twice the target on stock and
    // loose pieces together, and the batch size. Pending pieces count as already there, so they
    // aren't ordered twice. With a target of 40, 30 in stock, 48 loose and a batch of 5, the
    // limits are 10, 2 and 5, so 2 are added. A full yard gives zero or less and stops here.
    const int32 Add = FMath::Min3(Settings->StockItemCount - Stock - PendingSpawns,
                                  2 * Settings->StockItemCount - Loose - Stock - PendingSpawns, Settings->RestockBatch);
    if (Add < 1) return;
    PendingSpawns += Add;
    UWorld* World = GetWorld();
    // A running timer is left alone, as it will work through the raised count; setting it again
    // would replace the period of the initial fill.
    if (World && !World->GetTimerManager().IsTimerActive(SpawnTimer)) StartSpawnTimer(0.25f, 0.25f);
}

// Picks a random spot in the stock area and traces down through it from 20 m above to 5 m below
// the yard's origin plane. The yard itself is ignored, so a hit comes from some other actor;
// without one the point stays on the plane at local Z 0. The result lies 1.2 to 2.6 m above that,
// for the piece to fall.
FVector AScrapyard::PickDropPoint() const
{
    const FTransform Frame = GetActorTransform();
    const double X = DropStream.FRandRange(float(StockSpawnMin.X), float(StockSpawnMax.X));
    const double Y = DropStream.FRandRange(float(StockSpawnMin.Y), float(StockSpawnMax.Y));
    FVector Point = Frame.TransformPosition(FVector(X, Y, 0.0));
    FHitResult Hit;
    const FCollisionQueryParams Params(FName(TEXT("ScrapyardDrop")), false, this);
    if (const UWorld* World = GetWorld();
        World && World->LineTraceSingleByChannel(Hit, Frame.TransformPosition(FVector(X, Y, 2000.0)), Frame.TransformPosition(FVector(X, Y, -500.0)),
                                                 ECC_Visibility, Params))
        Point = Hit.Location;
    return Point + FVector(0.0, 0.0, DropStream.FRandRange(120.f, 260.f));
}

void AScrapyard::SpawnOnePiece()
{
    const UScrapyardSettings* Settings = GetDefault<UScrapyardSettings>();
    const TArray<FScrapyardItemType>& Types = Settings->ItemTypes;
    UWorld* World = GetWorld();
    if (Types.Num() == 0 || !World) return;
    float Total = 0.f;
    for (const FScrapyardItemType& Type : Types) Total += FMath::Max(Type.SpawnWeight, 0.f);
    // The last type is the fallback in case rounding leaves Roll just above zero after the loop.
    int32 Picked = Types.Num() - 1;
    if (Total > 0.f)
    {
        // Weighted pick: weights 3, 0 and 1 total 4. A fraction of 0.5 gives Roll 2, which the
        // first type takes to -1, so index 0 wins. A fraction of 0.9 gives 3.6, then 0.6, then
        // -0.4 at index 2.
        float Roll = DropStream.GetFraction() * Total;
        for (int32 Index = 0; Index < Types.Num(); ++Index)
        {
            // Without this skip, a Roll of exactly 0 would pick a leading type whose weight is
            // zero.
            if (Types[Index].SpawnWeight <= 0.f) continue;
            Roll -= Types[Index].SpawnWeight;
            if (Roll <= 0.f)
            {
                Picked = Index;
                break;
            }
        }
    }
    else
        Picked = DropStream.RandRange(0, Types.Num() - 1);

    const FRotator Rotation(DropStream.FRandRange(-25.f, 25.f), DropStream.FRandRange(0.f, 360.f), DropStream.FRandRange(-25.f, 25.f));
    UStaticMesh* Mesh = ItemMeshes.IsValidIndex(Picked) ? ItemMeshes[Picked] : nullptr;
    // The piece's mesh is its root, so its scale is the spawn's.
    const FVector Scale = Mesh ? FVector(Settings->ItemScale) : FVector(0.9, 0.6, 0.5) * Settings->ItemScale;
    const FTransform At(Rotation.Quaternion(), PickDropPoint(), Scale);
    // Spawning is deferred so that yard, weight and mesh are set before FinishSpawning lets the
    // piece begin play.
    AScrapyardScrapItem* Item = World->SpawnActorDeferred<AScrapyardScrapItem>(AScrapyardScrapItem::StaticClass(), At, this);
    if (!Item) return;
    Item->SetYard(this);
    Item->CollectSeconds = Settings->ItemCollectSeconds;
    Item->WeightKg = Types[Picked].WeightKg;
    // A type without a loaded mesh becomes a rust-brown engine cube. That cube is 100 cm wide, so
    // the scale above makes it 90 by 60 by 50 cm at an ItemScale of 1.
    Item->Mesh->SetStaticMesh(Mesh ? Mesh : LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    if (!Mesh) Item->TintMesh(FLinearColor(0.36f, 0.17f, 0.07f, 1.f));
    Item->FinishSpawning(At);
    StockItems.Add(Item);
}

// Filters again instead of returning the list's size, because dead or removed pieces stay listed
// until the next RestockCheck.
int32 AScrapyard::GetStockCount() const
{
    int32 Count = 0;
    for (const TWeakObjectPtr<AScrapyardScrapItem>& Item : StockItems)
        if (Item.IsValid() && !Item->IsActorBeingDestroyed() && Item->IsInStock()) ++Count;
    return Count;
}

int32 AScrapyard::GetLooseCount() const
{
    int32 Count = 0;
    for (const TWeakObjectPtr<AScrapyardScrapItem>& Item : LooseItems)
        if (Item.IsValid() && !Item->IsActorBeingDestroyed()) ++Count;
    return Count;
}

float AScrapyard::GetOwedKg(const FGuid& VehicleId) const
{
    const float* Owed = OwedKgByVehicle.Find(VehicleId);
    return Owed ? *Owed : 0.f;
}

void AScrapyard::AddDebt(const ASorvoVanPawn* Vehicle, float WeightKg)
{
    // Written as a negated comparison so that NaN is refused too, which would otherwise spoil the
    // total for good.
    if (!Vehicle || !Vehicle->VehicleId.IsValid() || !(WeightKg > 0.f)) return;
    // A first load starts from zero and later ones add up: 120 kg and then 80 kg leave 200 kg
    // owed.
    OwedKgByVehicle.FindOrAdd(Vehicle->VehicleId) += WeightKg;
}

void AScrapyard::ClearDebt(const FGuid& VehicleId)
{
    OwedKgByVehicle.Remove(VehicleId);
}

// Judges the piece in the yard's own frame, so a moved or rotated yard works the same. With the
// default sizes, X 9000 is on the pile and nothing changes, X 5000 makes the piece loose, and X
// -10 or Y 3600 is outside and sends it back. A piece exactly on StockLineX counts as on the pile.
void AScrapyard::HandleCraneRelease(AScrapyardScrapItem* Item)
{
    if (!Item) return;
    const FVector Local = GetActorTransform().InverseTransformPosition(Item->GetActorLocation());
    const bool bInWidth = FMath::Abs(Local.Y) <= YardHalfWidth;
    if (bInWidth && Local.X >= StockLineX && Local.X <= YardLength) return;
    if (bInWidth && Local.X >= 0.0 && Local.X < StockLineX)
    {
        Item->SetInStock(false);
        StockItems.RemoveAll([Item](const TWeakObjectPtr<AScrapyardScrapItem>& I) { return I.Get() == Item; });
        // A loose piece can be lifted and dropped again, so it is added only if not yet listed; a
        // duplicate would count twice against the restock cap.
        if (!LooseItems.ContainsByPredicate([Item](const TWeakObjectPtr<AScrapyardScrapItem>& I) { return I.Get() == Item; }))
            LooseItems.Add(Item);
        return;
    }
    // Dropped over the fence: back onto the pile, still stock.
    Item->SetActorLocation(PickDropPoint(), false, nullptr, ETeleportType::ResetPhysics);
    // Clears the motion from the crane's swing, so that the piece drops from rest and isn't flung
    // out again.
    if (Item->Mesh)
    {
        Item->Mesh->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Item->Mesh->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
    }
}
