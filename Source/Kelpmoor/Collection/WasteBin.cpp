#include "Kelpmoor/Collection/WasteBin.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"

KP_BEGIN_CLASS(AWasteBin)
KP_PROPERTY(BinType, Editable)
KP_PROPERTY(MaxCapacityKg, Editable)
KP_PROPERTY(InitialFillPercent, Editable)
KP_PROPERTY(bUseProjectRefillDefaults, Editable)
KP_PROPERTY(RefillRateMultiplier, Editable)
KP_PROPERTY(MinRefillIntervalHours, Editable)
KP_PROPERTY(MaxRefillIntervalHours, Editable)
KP_PROPERTY(RefillPercentPerEvent, Editable)
KP_PROPERTY(RefillRandomness, Editable)
KP_PROPERTY(bCanSpawnAdditionalBins, Editable)
KP_PROPERTY(MaxBinCount, Editable)
KP_PROPERTY(bSpillLitterWhenOverflowing, Editable)
KP_PROPERTY(LitterClass, Editable)
KP_PROPERTY(ReputationImpact, Editable)
KP_PROPERTY(bGenerateCleanupContracts, Editable)
KP_PROPERTY(ContractChanceMultiplier, Editable)
KP_PROPERTY(ContractRewardMultiplier, Editable)
KP_PROPERTY(LocationName, Editable)
KP_PROPERTY(PropertyKind, Editable)
KP_PROPERTY(PropertyId, Editable)
KP_REFERENCE(PropertyBuilding, Editable)
KP_PROPERTY(bUseBinTypeMesh, Editable)
KP_PROPERTY(BinMeshType, Editable)
KP_PROPERTY(BinStaticMesh, Editable)
KP_PROPERTY(bApplyBinMeshScale, Editable)
KP_PROPERTY(BinMeshScale, Editable)
KP_PROPERTY(bTintBySorvoType, Editable)
KP_PROPERTY(bSimulatePhysics, Editable)
KP_PROPERTY(PhysicsMassKg, Editable)
KP_PROPERTY(bTipOnCollect, Editable)
KP_PROPERTY(TipAngleDegrees, Editable)
KP_PROPERTY(TipSeconds, Editable)
KP_PROPERTY(bShowSign, Editable)
KP_PROPERTY(SellValuePerKg, Editable)
KP_PROPERTY(ExpRewardAtFull, Editable)
KP_PROPERTY(MinCollectableFillKg, Editable)
KP_PROPERTY(CurrentFillKg, Editable)
KP_PROPERTY(bIsOverflowBin, Editable)
KP_PROPERTY(OwnerLocation, Editable)
KP_PROPERTY(LocalDirtiness, Editable)
KP_PROPERTY(LocalReputation, Editable)
KP_PROPERTY(bPutAway, Editable)
KP_END_CLASS()

namespace {
// Text size of bin signs, world units.
constexpr float WasteBinSignTextSize = 40.f;
constexpr double WasteBinPawnClearanceCm = 600.0;
constexpr float WasteBinPawnWaitSeconds = 3.f;
constexpr float WasteBinKnockSpeedCmPerSecond = 320.f;
} // namespace

AWasteBin::AWasteBin()
{
    Sign = CreateDefaultSubobject<UWasteSignComponent>(FName("Sign"));
    Sign->SetupAttachment(Mesh);
    bIsBin = true;
    WasteType = EWasteType::MixedWaste;
    WeightKg = 0.f;
    SellValue = 0.f;
    ExpReward = 0.f;
    SetPlaceholderCylinder(BinMeshScale);
    GroundRestOffset = 55.f;
}

// ---- fill ----

float AWasteBin::AddFill(float Kg)
{
    if (Kg <= 0.f)
    {
        return 0.f;
    }
    const float Added = FMath::Min(Kg, MaxCapacityKg - CurrentFillKg);
    if (Added <= 0.f)
    {
        return 0.f;
    }
    CurrentFillKg += Added;
    RefreshFill();
    return Added;
}

void AWasteBin::SetFillFraction(float Fraction)
{
    CurrentFillKg = FMath::Clamp(Fraction, 0.f, 1.f) * MaxCapacityKg;
    RefreshFill();
}

float AWasteBin::GetFillFraction() const
{
    if (MaxCapacityKg <= 0.0001f)
    {
        return 0.f;
    }
    return FMath::Clamp(CurrentFillKg / MaxCapacityKg, 0.f, 1.f);
}

bool AWasteBin::IsFull() const
{
    return CurrentFillKg >= MaxCapacityKg - 0.01f;
}

void AWasteBin::RefreshFill()
{
    CurrentFillKg = FMath::Clamp(CurrentFillKg, 0.f, FMath::Max(MaxCapacityKg, 0.f));
    WeightKg = CurrentFillKg;
    SellValue = CurrentFillKg * SellValuePerKg;
    ExpReward = GetFillFraction() * ExpRewardAtFull;
    if (HasActorBegunPlay() && GetSignStatus() != CachedSignStatus)
    {
        RefreshSign();
    }
    OnFillChanged(GetFillFraction());
}

int32 AWasteBin::GetSignStatus() const
{
    const UWorld* World = GetWorld();
    if (!World || !World->IsGameWorld())
    {
        return 0;
    }
    if (!CanBeCollected())
    {
        return 1;
    }
    return CurrentFillKg < MaxCapacityKg - 0.01f ? 2 : 3;
}

FText AWasteBin::GetBinTypeTitle(EWasteBinType Type)
{
    switch (Type)
    {
    case EWasteBinType::Wheelie:
        return NSLOCTEXT("Wayfinding", "BinWheelie", "Wheelie bin");
    case EWasteBinType::CommercialWheelie:
        return NSLOCTEXT("Wayfinding", "BinCommercial", "Commercial bin");
    case EWasteBinType::IndustrialWheelie:
        return NSLOCTEXT("Wayfinding", "BinIndustrial", "Industrial bin");
    case EWasteBinType::Recycling:
        return NSLOCTEXT("Wayfinding", "BinRecycling", "Recycling bin");
    case EWasteBinType::LargeContainer:
        return NSLOCTEXT("Wayfinding", "BinLarge", "Large container");
    case EWasteBinType::Specialist:
        return NSLOCTEXT("Wayfinding", "BinSpecialist", "Specialist container");
    case EWasteBinType::FreeStanding:
        return NSLOCTEXT("Wayfinding", "BinStreet", "Street bin");
    default:
        return FText::GetEmpty();
    }
}

void AWasteBin::RefreshSign()
{
    if (!Sign)
    {
        return;
    }
    Sign->SetSignHidden(!bShowSign);
    if (!bShowSign)
    {
        return;
    }
    const FText Title = GetBinTypeTitle(BinType);
    double Height = double(GroundRestOffset) + 55.0;
    if (bBinTypeMeshApplied && Mesh && Mesh->GetStaticMesh())
    {
        // Bounds origin Z + extent Z is the top of the mesh's box.
        const FBox Bounds = Mesh->GetStaticMesh()->GetBounds();
        Height = double(WasteBinSignTextSize) * 1.8 + Bounds.Max.Z * Mesh->GetRelativeScale3D().Z + 20.0;
    }
    Sign->SetRelativeLocation(FVector(0.0, 0.0, Height));
    CachedSignStatus = GetSignStatus();
    Sign->SetSignForBin(WasteType, Title, WasteBinSignTextSize, CachedSignStatus);
}

// ---- the collectible interface ----

bool AWasteBin::CanBeCollected() const
{
    if (bPutAway)
    {
        return false;
    }
    return CurrentFillKg >= FMath::Max(MinCollectableFillKg, 0.01f);
}

void AWasteBin::Collect()
{
    ApplyPartialCollection(1.f);
}

void AWasteBin::ApplyPartialCollection(float Fraction)
{
    const float Removed = FMath::Clamp(Fraction, 0.f, 1.f) * CurrentFillKg;
    if (Removed <= 0.0001f)
    {
        return;
    }
    CurrentFillKg -= Removed;
    if (CurrentFillKg < 0.01f)
    {
        CurrentFillKg = 0.f;
    }
    RefreshFill();
    AWasteBin* Anchor = bIsOverflowBin && OwnerLocation.IsValid() ? OwnerLocation.Get() : this;
    Anchor->bSpawnBlocked = false;
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        Areas->NoteLocationCollected(Anchor, Removed);
    }
}

bool AWasteBin::GetBinMeshType(EBinMeshType& OutType) const
{
    if (bUseBinTypeMesh)
    {
        OutType = BinMeshType;
        return true;
    }
    switch (BinType)
    {
    case EWasteBinType::CommercialWheelie:
        OutType = EBinMeshType::Medium;
        break;
    case EWasteBinType::IndustrialWheelie:
    case EWasteBinType::LargeContainer:
        OutType = EBinMeshType::Industrial;
        break;
    case EWasteBinType::Specialist:
        OutType = EBinMeshType::Commercial;
        break;
    default:
        OutType = EBinMeshType::Household;
        break;
    }
    return true;
}

float AWasteBin::GetCollectSeconds() const
{
    if (CollectSeconds > 0.f)
    {
        return CollectSeconds;
    }
    if (bUseBinTypeMesh)
    {
        if (RowCollectSeconds > 0.f)
        {
            return RowCollectSeconds;
        }
        switch (BinMeshType)
        {
        case EBinMeshType::Household:
        case EBinMeshType::Floor:
            return 1.f;
        case EBinMeshType::Medium:
            return 2.f;
        case EBinMeshType::Industrial:
            return 4.f;
        case EBinMeshType::ClothingBank:
            return 3.5f;
        case EBinMeshType::Commercial:
            return 3.f;
        default:
            return 3.f;
        }
    }
    switch (BinType)
    {
    case EWasteBinType::CommercialWheelie:
        return 2.f;
    case EWasteBinType::IndustrialWheelie:
    case EWasteBinType::LargeContainer:
        return 4.f;
    case EWasteBinType::Specialist:
        return 3.f;
    case EWasteBinType::Wheelie:
    case EWasteBinType::Recycling:
    case EWasteBinType::FreeStanding:
        return 1.f;
    default:
        return 3.f;
    }
}

void AWasteBin::OnCollectedBy(AActor* Collector)
{
    // The tip animation belongs to the bin's emptying feedback.
}

// ---- the bin-type look ----

bool AWasteBin::ApplyBinTypeMesh()
{
    FBinTypeRow Row;
    if (!Mesh || !UBinMeshSettings::FindBinTypeRow(BinMeshType, Row))
    {
        return false;
    }
    RowCollectSeconds = Row.CollectSeconds;
    UStaticMesh* TypeMesh = nullptr;
    if (BinMeshType == EBinMeshType::Household || BinMeshType == EBinMeshType::Medium)
    {
        TypeMesh = UBinMeshSettings::FindHouseholdMesh(WasteType);
    }
    else if (BinMeshType == EBinMeshType::Industrial || BinMeshType == EBinMeshType::Commercial)
    {
        TypeMesh = UBinMeshSettings::FindCommercialMesh(WasteType);
    }
    UStaticMesh* RowMesh = Row.Mesh.IsNull() ? nullptr : Row.Mesh.LoadSynchronous();
    UStaticMesh* Chosen = TypeMesh ? TypeMesh : RowMesh;
    if (!Chosen)
    {
        if (BinMeshType == EBinMeshType::Medium)
        {
            Chosen = UBinMeshSettings::FindHouseholdMesh(EWasteType::MixedWaste);
        }
        else if (BinMeshType == EBinMeshType::Industrial)
        {
            Chosen = UBinMeshSettings::FindCommercialMesh(EWasteType::MixedWaste);
        }
        if (!Chosen)
        {
            return false;
        }
    }
    if (Mesh->GetStaticMesh() != Chosen)
    {
        Mesh->SetStaticMesh(Chosen);
    }
    if (TypeMesh)
    {
        Mesh->OverrideMaterials.Empty();
    }
    const double S = FMath::Max(Row.Scale, 0.0001f);
    Mesh->SetRelativeScale3D(FVector(S, S, S));
    if (Row.MaxCapacityKg > 0.f)
    {
        MaxCapacityKg = Row.MaxCapacityKg;
    }
    if (BinMeshType != EBinMeshType::Floor && !TypeMesh)
    {
        if (UMaterialInterface* Material = UBinMeshSettings::FindMaterialForWasteType(WasteType))
        {
            Mesh->SetMaterial(0, Material);
        }
    }
    GroundRestOffset = 0.f;
    return true;
}

// ---- home, rounds and knocks ----

bool AWasteBin::IsAwayFromHome() const
{
    if (HomeLocation.X == 0.0 && HomeLocation.Y == 0.0 && HomeLocation.Z == 0.0)
    {
        return false;
    }
    const FVector Offset = GetActorLocation() - HomeLocation;
    const double Tolerance = GetDefault<UWasteAreaSettings>()->BinMovedToleranceCm;
    if (Offset.X * Offset.X + Offset.Y * Offset.Y > Tolerance * Tolerance)
    {
        return true;
    }
    return GetActorUpVector().Z < 0.85;
}

void AWasteBin::ResetBin()
{
    if (!bPutAway && IsAwayFromHome())
    {
        TryReturnHome();
    }
}

bool AWasteBin::IsAnyPawnNear(const UWorld* World, const FVector& Point, double RadiusCm)
{
    for (TActorIterator<APawn> It(World); It; ++It)
    {
        if (!IsValid(*It))
        {
            continue;
        }
        const FVector Offset = It->GetActorLocation() - Point;
        if (Offset.X * Offset.X + Offset.Y * Offset.Y <= RadiusCm * RadiusCm)
        {
            return true;
        }
    }
    return false;
}

bool AWasteBin::TryReturnHome()
{
    UWorld* World = GetWorld();
    if (!World || IsActorBeingDestroyed() || (HomeLocation.X == 0.0 && HomeLocation.Y == 0.0 && HomeLocation.Z == 0.0))
    {
        return false;
    }
    if (IsAnyPawnNear(World, HomeLocation, WasteBinPawnClearanceCm))
    {
        TWeakObjectPtr<AWasteBin> Self(this);
        World->GetTimerManager().SetTimer(
            ReturnHomeTimer,
            [Self]() {
                if (AWasteBin* Bin = Self.Get())
                    Bin->TryReturnHome();
            },
            WasteBinPawnWaitSeconds, false);
        return false;
    }
    World->GetTimerManager().ClearTimer(ReturnHomeTimer);
    SetActorLocationAndRotation(HomeLocation, HomeRotation, false, nullptr, ETeleportType::ResetPhysics);
    if (Mesh && Mesh->IsSimulatingPhysics())
    {
        Mesh->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Mesh->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
    }
    return true;
}

void AWasteBin::SetHome(const FVector& Location, const FRotator& Rotation)
{
    const bool bMoved = FMath::Abs(Location.X - HomeLocation.X) > 1.0 ||
                        FMath::Abs(Location.Y - HomeLocation.Y) > 1.0 || FMath::Abs(Location.Z - HomeLocation.Z) > 1.0;
    HomeLocation = Location;
    HomeRotation = Rotation;
    if (bPutAway)
    {
        TakeOut();
    }
    else if (bMoved || IsAwayFromHome())
    {
        TryReturnHome();
    }
}

void AWasteBin::PutAway(const FVector& Location, const FRotator& Rotation, bool bVisible)
{
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(ReturnHomeTimer);
    }
    bPutAway = true;
    HomeLocation = Location;
    HomeRotation = Rotation;
    if (Mesh)
    {
        Mesh->SetSimulatePhysics(false);
    }
    SetActorEnableCollision(false);
    SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::ResetPhysics);
    SetActorHiddenInGame(!bVisible);
    RefreshFill();
}

void AWasteBin::TakeOut()
{
    UWorld* World = GetWorld();
    if (!World || IsActorBeingDestroyed() || !bPutAway)
    {
        return;
    }
    if (IsAnyPawnNear(World, HomeLocation, WasteBinPawnClearanceCm))
    {
        TWeakObjectPtr<AWasteBin> Self(this);
        World->GetTimerManager().SetTimer(
            ReturnHomeTimer,
            [Self]() {
                if (AWasteBin* Bin = Self.Get())
                    Bin->TakeOut();
            },
            WasteBinPawnWaitSeconds, false);
        return;
    }
    World->GetTimerManager().ClearTimer(ReturnHomeTimer);
    bPutAway = false;
    SetActorLocationAndRotation(HomeLocation, HomeRotation, false, nullptr, ETeleportType::ResetPhysics);
    SetActorHiddenInGame(false);
    SetActorEnableCollision(true);
    if (bSimulatePhysics && Mesh)
    {
        Mesh->SetSimulatePhysics(true);
        Mesh->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Mesh->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
    }
    RefreshFill();
}

bool AWasteBin::KnockOver(const FVector& Direction, float Strength)
{
    if (!Mesh || !Mesh->IsSimulatingPhysics() || IsHidden() || bPutAway || IsAwayFromHome())
    {
        return false;
    }
    FVector Push(Direction.X, Direction.Y, 0.0);
    const double Horizontal = Push.Size();
    Push = Horizontal < 0.0001 ? FVector(0.0, 0.0, 0.0) : Push / Horizontal;
    if (FMath::Abs(Push.X) <= 0.0001 && FMath::Abs(Push.Y) <= 0.0001 && FMath::Abs(Push.Z) <= 0.0001)
    {
        FVector Random(FMath::FRandRange(-1.0, 1.0), FMath::FRandRange(-1.0, 1.0), 0.0);
        const double Length = Random.Size();
        Push = Length < 0.0001 ? FVector(1.0, 0.0, 0.0) : Random / Length;
    }
    const FBox Bounds = Mesh->GetComponentBounds();
    const FVector Location = GetActorLocation();
    const FVector Point(Location.X, Location.Y, Bounds.IsValid ? Bounds.Max.Z : Location.Z);
    Mesh->AddImpulseAtLocation(Push * double(Mesh->GetMass() * WasteBinKnockSpeedCmPerSecond), Point);

    const float Spill = FMath::Clamp(Strength, 0.f, 1.f) * CurrentFillKg;
    if (Spill < 1.f || MaxCapacityKg <= 0.0001f)
    {
        return true;
    }
    CurrentFillKg = FMath::Clamp((CurrentFillKg - Spill) / MaxCapacityKg, 0.f, 1.f) * MaxCapacityKg;
    RefreshFill();
    SpillLitter(Spill, true);
    return true;
}

void AWasteBin::SpillLitter(float Kg, bool bForce)
{
    // The litter pieces themselves come with the bin locations' refills.
    LastSpilledKg = Kg;
}

// ---- life cycle ----

void AWasteBin::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (bUseBinTypeMesh && ApplyBinTypeMesh())
    {
        bBinTypeMeshApplied = true;
    }
    else
    {
        bBinTypeMeshApplied = false;
        if (BinStaticMesh && Mesh && Mesh->GetStaticMesh() != BinStaticMesh)
        {
            Mesh->SetStaticMesh(BinStaticMesh);
        }
        if (bApplyBinMeshScale && Mesh)
        {
            Mesh->SetRelativeScale3D(BinMeshScale);
            GroundRestOffset = float(BinMeshScale.Z * 50.0);
        }
    }
    RefreshSign();
}

void AWasteBin::BeginPlay()
{
    // A streamed level shown again begins play anew; its bins keep the fill they had.
    if (!bIsOverflowBin && !bFillInitialised)
    {
        CurrentFillKg = FMath::Clamp(InitialFillPercent, 0.f, 100.f) * MaxCapacityKg * 0.01f;
        if (UWorldStateSaveSubsystem::Get(this))
        {
            UWorldStateSaveSubsystem::ApplySavedBinState(this);
        }
    }
    bFillInitialised = true;
    CurrentFillKg = FMath::Clamp(CurrentFillKg, 0.f, FMath::Max(MaxCapacityKg, 0.f));
    HomeLocation = GetActorLocation();
    HomeRotation = GetActorRotation();
    PlacedLocation = HomeLocation;
    PlacedRotation = HomeRotation;
    WeightKg = PhysicsMassKg;
    Super::BeginPlay();
    if (!bSimulatePhysics && Mesh)
    {
        Mesh->SetSimulatePhysics(false);
    }
    if (bUseBinTypeMesh && !bBinTypeMeshApplied)
    {
        bBinTypeMeshApplied = ApplyBinTypeMesh();
    }
    if (bTintBySorvoType && !bBinTypeMeshApplied)
    {
        TintMesh(GetColorForWasteType(WasteType));
    }
    RefreshFill();
    RefreshSign();
    if (!bIsOverflowBin)
    {
        if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            Areas->RegisterLocation(this);
        }
    }
}

void AWasteBin::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (!bIsOverflowBin)
    {
        if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            Areas->UnregisterLocation(this);
        }
    }
    Super::EndPlay(EndPlayReason);
}
