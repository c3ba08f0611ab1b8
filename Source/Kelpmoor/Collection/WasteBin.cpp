/*
 * Holds a bin's waste in kilograms and derives its weight, sale value, experience and sign from
 * that one number, so code that writes CurrentFillKg calls RefreshFill afterwards. Refill events
 * work on a whole place, meaning an anchor bin plus the overflow bins it spawned: they top up its
 * bins, then spawn another, then spill the rest as litter. HomeLocation is the shared reference
 * for returning, putting away, sign columns and ground searches, so BeginPlay sets it before any
 * of these run. The tip into a truck is a timer animation that borrows the actor's pose and gives
 * it back.
 */
#include "Kelpmoor/Collection/WasteBin.h"

#include "Engine/Core/Crc.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/BinEmptySettings.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include <limits>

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
// Measured from the bin's home, not from where the bin lies now: a pawn within 6 m of home holds
// back both TryReturnHome and TakeOut.
constexpr double WasteBinPawnClearanceCm = 600.0;
constexpr float WasteBinPawnWaitSeconds = 3.f;
// KnockOver multiplies this by the mesh's mass, so a light bin and a heavy one get the same change
// of speed.
constexpr float WasteBinKnockSpeedCmPerSecond = 320.f;
} // namespace

AWasteBin::AWasteBin()
{
    Sign = CreateDefaultSubobject<UWasteSignComponent>(FName("Sign"));
    Sign->SetupAttachment(Mesh);
    bIsBin = true;
    WasteType = EWasteType::MixedWaste;
    // The three values start at zero because they follow the fill; RefreshFill writes them again
    // on each change.
    WeightKg = 0.f;
    SellValue = 0.f;
    ExpReward = 0.f;
    SetBinMesh(BinLookMesh(BinType), BinMeshScale);
    // Height of the actor's origin above the ground, added when an overflow bin is placed.
    // ApplyBinTypeMesh and OnConstruction replace it for other looks.
    GroundRestOffset = 55.f;
}

// ---- fill ----

float AWasteBin::AddFill(float Kg)
{
    if (Kg <= 0.f)
    {
        return 0.f;
    }
    // The return value is what fitted, not what was offered: 5 kg offered to a 100 kg bin holding
    // 98 kg adds and returns 2, and the caller keeps the other 3.
    const float Added = FMath::Min(Kg, MaxCapacityKg - CurrentFillKg);
    if (Added <= 0.f)
    {
        return 0.f;
    }
    CurrentFillKg += Added;
    RefreshFill();
    return Added;
}

// Takes a share from 0 to 1, not a percentage: 0.25 of a 120 kg bin sets 30 kg, and anything above
// 1 just fills it.
void AWasteBin::SetFillFraction(float Fraction)
{
    CurrentFillKg = FMath::Clamp(Fraction, 0.f, 1.f) * MaxCapacityKg;
    RefreshFill();
}

float AWasteBin::GetFillFraction() const
{
    // A bin without capacity reports 0 here instead of dividing by zero, although IsFull calls the
    // same bin full.
    if (MaxCapacityKg <= 0.0001f)
    {
        return 0.f;
    }
    return FMath::Clamp(CurrentFillKg / MaxCapacityKg, 0.f, 1.f);
}

bool AWasteBin::IsFull() const
{
    // The 0.01 kg margin absorbs rounding from repeated float additions; without it a bin filled
    // in many small steps could stay just short of full.
    return CurrentFillKg >= MaxCapacityKg - 0.01f;
}

// Brings everything that depends on CurrentFillKg back in step and clamps the fill to the
// capacity, which may have changed since. With 25 of 100 kg and ExpRewardAtFull 40, ExpReward
// becomes 10.
void AWasteBin::RefreshFill()
{
    CurrentFillKg = FMath::Clamp(CurrentFillKg, 0.f, FMath::Max(MaxCapacityKg, 0.f));
    WeightKg = CurrentFillKg;
    SellValue = CurrentFillKg * SellValuePerKg;
    ExpReward = GetFillFraction() * ExpRewardAtFull;
    // The sign is rebuilt on a change of status, not on each kilogram. CachedSignStatus is written
    // by RefreshSign, so the comparison is with what the sign last showed.
    if (HasActorBegunPlay() && GetSignStatus() != CachedSignStatus)
    {
        RefreshSign();
    }
    // Called on every refresh, even when the fill ended up the same, so a handler must cope with
    // repeated values.
    OnFillChanged(GetFillFraction());
}

ESignFillStatus AWasteBin::GetSignStatus() const
{
    const UWorld* World = GetWorld();
    if (!World || !World->IsGameWorld())
    {
        return ESignFillStatus::None;
    }
    // Asks CanBeCollected rather than the fill, so a bin that is put away, or holds less than the
    // collectable minimum, shows as empty while it still contains waste.
    if (!CanBeCollected())
    {
        return ESignFillStatus::Empty;
    }
    return CurrentFillKg < MaxCapacityKg - 0.01f ? ESignFillStatus::HasWaste : ESignFillStatus::Full;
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

namespace
{
// Bins whose homes stand this close (horizontally) show their signs one above the other: side by side, or
// one behind the other as the driver looks at them, their signs would run into each other.
constexpr double WasteBinSignNeighbourCm = 800.0;
// A sign with three lines is 4.65 text heights tall; most of a height more keeps two apart from wherever
// the column is seen.
constexpr double WasteBinSignStackStepHeights = 5.5;
} // namespace

// Gives this bin the lowest free level in the sign column of its neighbours and links both sides.
// Neighbours on levels 0 and 2 leave it level 1. Being neighbours doesn't carry over: with bins
// 700 cm apart in a row, the first and third are 1400 cm apart and may both hold level 0.
void AWasteBin::PlaceSignInStack()
{
    // Set before the early return as well; a bin with its sign switched off is passed over by the
    // others through bShowSign, so its 0 takes no place.
    SignStackLevel = 0;
    SignNeighbours.Reset();
    UWorld* World = GetWorld();
    if (!bShowSign || !World)
    {
        return;
    }
    // The lowest place no neighbour placed before this bin holds.
    TArray<int32> Taken;
    for (TActorIterator<AWasteBin> It(World); It; ++It)
    {
        AWasteBin* Other = *It;
        // A negative level marks a bin that hasn't been placed or has ended play, so it must not
        // reserve a place in the column.
        if (Other == this || !Other->bShowSign || Other->SignStackLevel < 0 || Other->IsActorBeingDestroyed())
        {
            continue;
        }
        // Homes are compared instead of current positions, so a bin that has been knocked away
        // keeps its place in the column.
        if (FVector::DistXY(Other->HomeLocation, HomeLocation) <= WasteBinSignNeighbourCm)
        {
            Taken.AddUnique(Other->SignStackLevel);
            SignNeighbours.Add(Other);
            // The link goes both ways so that each side works out the column from the other.
            // AddUnique matters when this bin begins play again: its own list was reset above, but
            // the neighbour may still hold the old entry.
            Other->SignNeighbours.AddUnique(this);
        }
    }
    while (Taken.Contains(SignStackLevel))
    {
        ++SignStackLevel;
    }
    // The column stands on its tallest bin, which may be this one.
    for (const TWeakObjectPtr<AWasteBin>& Other : SignNeighbours)
    {
        if (Other.IsValid())
        {
            // Neighbours placed earlier computed their height and middle without this bin, so they
            // have to be redone. This bin's own sign is refreshed by BeginPlay after this call.
            Other->RefreshSign();
        }
    }
}

// Height of the lowest sign above the bin's origin. For a bin-type mesh with text size 20, top at
// 110 and scale 1 it is 36 + 110 + 20 = 166 cm; for other looks it is GroundRestOffset + 55, so
// 110 with the constructor's value.
double AWasteBin::GetSignBaseHeight() const
{
    if (bBinTypeMeshApplied && Mesh && Mesh->GetStaticMesh())
    {
        // Bounds origin Z + extent Z is the top of the mesh's box.
        const FBox Bounds = Mesh->GetStaticMesh()->GetBounds();
        return double(GetDefault<UWayfindingSettings>()->BinSignTextSize) * 1.8 + Bounds.Max.Z * Mesh->GetRelativeScale3D().Z + 20.0;
    }
    return double(GroundRestOffset) + 55.0;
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
    const float WasteBinSignTextSize = GetDefault<UWayfindingSettings>()->BinSignTextSize;
    double Height = GetSignBaseHeight();
    FVector2D Aside(0.0, 0.0);
    // A bin without a level keeps its sign straight above itself; one with a level joins the
    // column.
    if (SignStackLevel >= 0)
    {
        // A column of the signs of the bins standing together: the lowest over the tallest of them, each
        // next one a sign's height and a gap higher, so that a small bin's sign does not sit among its
        // neighbours' from where the driver sees them. The column stands over the middle of the group: signs
        // over bins some metres apart would stand at different depths, and from most places a nearer one
        // would cover part of one behind it.
        double Base = HomeLocation.Z + Height;
        // The sum starts with this bin and Count starts at 1, so the division further down is
        // valid even without neighbours.
        FVector2D Middle(HomeLocation.X, HomeLocation.Y);
        int32 Count = 1;
        for (const TWeakObjectPtr<AWasteBin>& Other : SignNeighbours)
        {
            if (Other.IsValid() && Other->SignStackLevel >= 0)
            {
                // Compared as world heights, because neighbours may stand on higher or lower
                // ground than this bin.
                Base = FMath::Max(Base, Other->HomeLocation.Z + Other->GetSignBaseHeight());
                Middle += FVector2D(Other->HomeLocation.X, Other->HomeLocation.Y);
                ++Count;
            }
        }
        // Turns the world height back into one above this bin's home, then adds its level. At text
        // size 20, level 1 sits 110 cm above level 0 and level 2 sits 220 cm above it.
        Height = Base - HomeLocation.Z + double(SignStackLevel) * double(WasteBinSignTextSize) * WasteBinSignStackStepHeights;
        // Horizontal shift from this home to the middle of the group. Homes at X 0 and X 400 have
        // their middle at 200, so one sign shifts by +200, the other by -200, and they share one
        // column.
        Aside = Middle / double(Count) - FVector2D(HomeLocation.X, HomeLocation.Y);
    }
    Sign->SignOffset = FVector(Aside.X, Aside.Y, Height);
    // Remembered here so that RefreshFill can tell whether the next fill change needs a new sign.
    CachedSignStatus = GetSignStatus();
    Sign->SetSignForBin(WasteType, Title, WasteBinSignTextSize, CachedSignStatus);
}

// ---- the collectible interface ----

bool AWasteBin::CanBeCollected() const
{
    // Checked before the fill, so waste in a put-away bin stays there until TakeOut clears the
    // flag.
    if (bPutAway)
    {
        return false;
    }
    // The 0.01 kg floor keeps an empty bin uncollectable even when MinCollectableFillKg is set to
    // 0.
    return CurrentFillKg >= FMath::Max(MinCollectableFillKg, 0.01f);
}

void AWasteBin::Collect()
{
    ApplyPartialCollection(1.f);
}

// Takes a share of the present fill, not of the capacity: 0.25 of a bin holding 80 kg removes 20
// kg, and a second call with 0.25 removes 15. The bin is updated first and the subsystems are told
// afterwards, so they see the reduced fill.
void AWasteBin::ApplyPartialCollection(float Fraction)
{
    const float Removed = FMath::Clamp(Fraction, 0.f, 1.f) * CurrentFillKg;
    // Nothing removed means no notifications either, so collecting an empty bin doesn't count as
    // serving its property.
    if (Removed <= 0.0001f)
    {
        return;
    }
    CurrentFillKg -= Removed;
    // A remainder this small is rounding from the subtraction, so it is dropped and a full
    // collection leaves exactly zero.
    if (CurrentFillKg < 0.01f)
    {
        CurrentFillKg = 0.f;
    }
    RefreshFill();
    if (!PropertyId.IsNone())
    {
        if (URivalSubsystem* Rivals = URivalSubsystem::Get(this))
        {
            // Reported for a partial collection too; there is no minimum share that a property
            // must have had taken.
            Rivals->NotifyPropertyServed(PropertyId);
        }
    }
    // Collections are booked on the anchor of the place. An overflow bin whose owner is gone
    // stands in for itself.
    AWasteBin* Anchor = bIsOverflowBin && OwnerLocation.IsValid() ? OwnerLocation.Get() : this;
    // IsLocationOverflowing reads this flag as a place that can't grow. After a collection that
    // verdict is lifted, until another spawn search fails.
    Anchor->bSpawnBlocked = false;
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        Areas->NoteLocationCollected(Anchor, Removed);
    }
}

const TCHAR* AWasteBin::BinLookMesh(EWasteBinType Type)
{
    switch (Type)
    {
    case EWasteBinType::FreeStanding:
        return TEXT("SM_Bin_Street");
    case EWasteBinType::CommercialWheelie:
    case EWasteBinType::Specialist:
        return TEXT("SM_Bin_Communal");
    case EWasteBinType::IndustrialWheelie:
    case EWasteBinType::LargeContainer:
        return TEXT("SM_Bin_Large");
    default:
        return TEXT("SM_Bin_Wheelie");
    }
}

bool AWasteBin::GetBinMeshType(EBinMeshType& OutType) const
{
    // An explicit mesh type wins over the one derived from BinType. Both routes return true, so
    // OutType is set on return in either case.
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

// The first source with an answer decides: the bin's own CollectSeconds, then the row of its mesh
// type, then the fixed times by mesh type or bin type. An industrial mesh whose row holds 0 thus
// takes 4 seconds, and one whose row holds 2.5 takes 2.5.
float AWasteBin::GetCollectSeconds() const
{
    if (CollectSeconds > 0.f)
    {
        return CollectSeconds;
    }
    if (bUseBinTypeMesh)
    {
        // Filled in by ApplyBinTypeMesh, so the row's time has no effect until that has run.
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

// Starts the tip: records the pose, the fill and the point in the vehicle to aim at, then lets
// TipTick run on a timer. A second call during a tip is ignored; it would otherwise record a
// half-tipped pose as the one to return to.
void AWasteBin::OnCollectedBy(AActor* Collector)
{
    UWorld* World = GetWorld();
    if (!bTipOnCollect || TipAngleDegrees <= 0.f || !Collector || !Mesh || !World || IsTipping())
    {
        return;
    }
    const FVector Away = Collector->GetActorLocation() - GetActorLocation();
    const double Length = FMath::Sqrt(Away.X * Away.X + Away.Y * Away.Y);
    // A collector exactly above or below the bin gives no horizontal direction to lean in, so
    // there is no tip.
    if (Length <= 0.0001)
    {
        return;
    }
    const FVector D(Away.X / Length, Away.Y / Length, 0.0);
    // Up x D: across D, so that a positive angle leans the top towards the collector.
    TipAxis = FVector(-D.Y, D.X, 0.0);
    // TipTick builds each pose from this start and restores it at the end; StopTip relies on it as
    // well.
    TipStartRotation = GetActorQuat();
    TipStartLocation = GetActorLocation();
    TipElapsedSeconds = 0.f;
    TipCollector = Collector;
    // Read once, at this call, and used for the lift, wobble, sound volume and particles of the
    // whole tip. A bin emptied beforehand therefore tips as an empty one.
    TipFillFraction = GetFillFraction();
    bTipTumbled = false;
    bTipThumped = false;
    bTipCrunched = false;

    FVector Origin;
    FVector Extent;
    Collector->GetActorBounds(true, Origin, Extent);
    // Flattened to the horizontal, since a vehicle on a slope also points up or down; if nothing
    // horizontal is left, the world X axis stands in.
    FVector Forward = Collector->GetRootComponent() ? Collector->GetActorForwardVector() : FVector(1.0, 0.0, 0.0);
    Forward.Z = 0.0;
    const double ForwardLength = Forward.Size();
    Forward = ForwardLength > 0.0001 ? Forward / ForwardLength : FVector(1.0, 0.0, 0.0);
    FVector ToBin = GetActorLocation() - Origin;
    ToBin.Z = 0.0;
    const double ToBinLength = ToBin.Size();
    ToBin = ToBinLength > 0.0001 ? ToBin / ToBinLength : FVector(0.0, 0.0, 0.0);
    const FVector Behind = Forward * -1.0;
    // A dot product of 0.3 is an angle of about 72 degrees. A bin within that of straight behind
    // is emptied towards the vehicle's rear; one beside it (dot 0) or ahead is emptied towards the
    // side it stands on.
    const FVector Aim = FVector::DotProduct(ToBin, Behind) > 0.3 ? Behind : ToBin;
    // 60 percent of the largest half size, capped at 250 cm: 400 gives 240, while 500 would give
    // 300 and is held at 250.
    const double Reach = FMath::Min(0.6 * FMath::Max(Extent.X, FMath::Max(Extent.Y, Extent.Z)), 250.0);
    TipTarget = Origin + Aim * Reach + FVector(0.0, 0.0, 0.35 * Extent.Z);

    // Simulation would fight the pose set on each tick, so it is switched off and this flag
    // remembers to switch it back on.
    bTipRestorePhysics = Mesh->IsSimulatingPhysics();
    if (bTipRestorePhysics)
    {
        Mesh->SetSimulatePhysics(false);
    }
    World->GetTimerManager().SetTimer(TipTimer, this, &AWasteBin::TipTick, 0.016666668f, true);
}

// ---- the tip into the truck ----

bool AWasteBin::IsTipping() const
{
    // The active timer is the one mark of a tip in progress; whatever clears TipTimer must also
    // restore the pose and the physics, as StopTip and the end of TipTick do.
    const UWorld* World = GetWorld();
    return World && World->GetTimerManager().IsTimerActive(TipTimer);
}

// Breaks a tip off at once and puts the bin back where the tip began. PutAway calls it first,
// because a tick that came later would carry the bin back to its old place.
void AWasteBin::StopTip()
{
    UWorld* World = GetWorld();
    if (!World || !World->GetTimerManager().IsTimerActive(TipTimer))
    {
        return;
    }
    World->GetTimerManager().ClearTimer(TipTimer);
    SetActorLocationAndRotation(TipStartLocation, TipStartRotation.Rotator(), false, nullptr, ETeleportType::TeleportPhysics);
    if (bTipRestorePhysics && Mesh)
    {
        Mesh->SetSimulatePhysics(true);
    }
    bTipRestorePhysics = false;
}

// Plays lift, tip, settle and return as a function of elapsed time, with the tumble, thump and
// crunch each fired once along the way. Each pose comes from the stored start pose, so no error
// builds up from tick to tick.
void AWasteBin::TipTick()
{
    const UBinEmptySettings* S = GetDefault<UBinEmptySettings>();
    // A fixed step that matches the timer's interval; the time between frames isn't measured.
    TipElapsedSeconds += 1.f / 60.f;
    const float t = TipElapsedSeconds;
    const auto Safe = [](float V) { return FMath::Max(V, 0.0001f); };
    // Phase ends in seconds from the start. With lift 0.3, tip 0.4, thump delay 0.5, settle 0.3
    // and return 0.5, the lift ends at 0.3, the tip at 0.7, the thump falls at 0.8, settling ends
    // at 0.8 + 0.3 = 1.1 and the return at 1.6.
    const float L = S->LiftSeconds;
    const float T = L + S->ThumpDelay;
    const float P = L + S->TipSeconds;
    const float SettleEnd = FMath::Max(T, P) + S->SettleSeconds;
    const float R = SettleEnd + S->ReturnSeconds;
    const float C = T + S->CrunchDelay;
    // An empty bin rises to 80 percent of LiftCm and a full one to all of it.
    const float H = (0.8f + 0.2f * TipFillFraction) * S->LiftCm;
    float A = 0.f;
    float Z = 0.f;
    if (t < L)
    {
        const float U = t / Safe(L);
        // A smooth step: speed is zero at both ends and half the time gives half the height, (3 -
        // 1) x 0.25 = 0.5.
        Z = (3.f - 2.f * U) * U * U * H;
    }
    else if (t < P)
    {
        const float U = (t - L) / Safe(S->TipSeconds);
        // Speeds up towards the end and goes past the final angle by the overshoot. For an angle
        // of 110 and an overshoot of 10 it is at 30 degrees halfway and 120 at the end.
        A = (S->TipOvershootDegrees + TipAngleDegrees) * U * U;
        Z = H;
    }
    else if (t < SettleEnd)
    {
        const float U = (t - P) / Safe(SettleEnd - P);
        // Joins the neighbouring phases without a jump: at U = 0 the sine is zero and the full
        // overshoot remains, at U = 1 both are gone and TipAngleDegrees is left. The constant is 5
        // pi, two and a half swings that die away; the factor TipFillFraction means an empty bin
        // doesn't wobble.
        A = FMath::Exp(-5.f * U) * S->SettleWobbleDegrees * FMath::Sin(15.707964f * U) * TipFillFraction +
            (1.f - U) * S->TipOvershootDegrees + TipAngleDegrees;
        Z = H;
    }
    else if (t < R)
    {
        // U runs backwards from 1 to 0, so the squares start fast and land gently: halfway through
        // the return a quarter of the angle and height is left. Past R both stay 0 while a late
        // crunch is awaited.
        const float U = 1.f - (t - SettleEnd) / Safe(S->ReturnSeconds);
        A = U * U * TipAngleDegrees;
        Z = U * U * H;
    }

    AActor* Collector = TipCollector.Get();
    // Looked up on each tick because the collector may vanish during the tip. The bin then
    // finishes its movement and particles without shake or sound.
    UBinCollectFeedbackComponent* Feedback = Collector ? Collector->FindComponentByClass<UBinCollectFeedbackComponent>() : nullptr;
    // The contents fly at 45 percent of the tip, before the bin has reached its full angle. The
    // flag is needed because the condition stays true on all later ticks.
    if (!bTipTumbled && t >= L + 0.45f * S->TipSeconds)
    {
        bTipTumbled = true;
        TumbleContents();
        PlayTipSound(S->TumbleSound, GetActorLocation());
    }
    if (!bTipThumped && t >= T)
    {
        bTipThumped = true;
        // The sound depends on the shake being accepted, but the dust below does not. Strength
        // runs from 0.6 of the scale for an empty bin to the whole of it for a full one.
        if (Feedback && Feedback->TryThumpShake((0.6f + 0.4f * TipFillFraction) * S->ThumpShakeScale))
        {
            PlayTipSound(S->ThumpSound, TipTarget);
        }
        PuffDust();
    }
    if (!bTipCrunched && t >= C)
    {
        bTipCrunched = true;
        if (Feedback && Feedback->TryCrunchShake(S->CrunchShakeScale))
        {
            PlayTipSound(S->CrunchSound, TipTarget);
        }
    }
    // Waits for the later of crunch and return: a long CrunchDelay can put the crunch after the
    // bin is already back down.
    if (t >= FMath::Max(C, R))
    {
        if (UWorld* World = GetWorld())
        {
            World->GetTimerManager().ClearTimer(TipTimer);
        }
        // Sets the recorded pose exactly before physics comes back, so the bin doesn't start
        // simulating tilted or above the ground.
        SetActorLocationAndRotation(TipStartLocation, TipStartRotation.Rotator(), false, nullptr, ETeleportType::TeleportPhysics);
        if (bTipRestorePhysics && Mesh)
        {
            Mesh->SetSimulatePhysics(true);
        }
        bTipRestorePhysics = false;
        return;
    }
    // The turn is multiplied on the left, so it is about a world axis and the bin leans towards
    // the collector whatever way it faces.
    const FQuat Turn(TipAxis, FMath::DegreesToRadians(double(A)));
    SetActorLocationAndRotation(TipStartLocation + FVector(0.0, 0.0, double(Z)), (Turn * TipStartRotation).Rotator(), false,
                                nullptr, ETeleportType::TeleportPhysics);
}

void AWasteBin::PlayTipSound(const FSoftObjectPath& Sound, const FVector& Location)
{
    AActor* Collector = TipCollector.Get();
    const UBinCollectFeedbackComponent* Feedback = Collector ? Collector->FindComponentByClass<UBinCollectFeedbackComponent>() : nullptr;
    // Heard for the local player's vehicle alone; a missing feedback component or an unset sound
    // also ends here quietly.
    if (!Feedback || !Feedback->IsLocalPlayerVehicle() || Sound.IsNull())
    {
        return;
    }
    USoundBase* Loaded = Cast<USoundBase>(Sound.TryLoad());
    if (!Loaded)
    {
        return;
    }
    const float MinVolume = GetDefault<UBinEmptySettings>()->MinVolume;
    // Goes from MinVolume for an empty bin to 1 for a full one: with MinVolume 0.4 a half-full bin
    // plays at 0.7.
    const float Volume = MinVolume + (1.f - MinVolume) * TipFillFraction;
    const float Pitch = Feedback->GetStreakPitch() * FMath::FRandRange(0.95f, 1.05f);
    UGameplayStatics::PlaySoundAtLocation(this, Loaded, Location, FRotator(0.0, 0.0, 0.0), Volume, Pitch);
}

namespace {
// Draws points in a cube and keeps those inside the unit ball, which makes the directions even;
// normalising corner points too would favour the diagonals. Points close to the centre are drawn
// again so the division stays well defined.
FVector WasteBinRandomUnit()
{
    for (;;)
    {
        const FVector V(FMath::FRandRange(-1.f, 1.f), FMath::FRandRange(-1.f, 1.f), FMath::FRandRange(-1.f, 1.f));
        const double Length2 = V.SizeSquared();
        if (Length2 <= 1.0 && Length2 >= 0.0001)
        {
            return V / FMath::Sqrt(Length2);
        }
    }
}
} // namespace

void AWasteBin::TumbleContents()
{
    const UBinEmptySettings* S = GetDefault<UBinEmptySettings>();
    // Rounds to the nearest whole number, from 35 percent of TumbleBits for an empty bin to all of
    // them for a full one. With 10 bits a half-full bin gives 6.75, so 7.
    const int32 Count = int32(FMath::FloorToDouble((0.35 + 0.65 * TipFillFraction) * S->TumbleBits + 0.5));
    if (Count < 1)
    {
        return;
    }
    // The emitter is kept for later tips and takes its colour from the waste type it finds when it
    // is created.
    if (!TumbleFX.IsValid())
    {
        const FLinearColor Base = GetColorForWasteType(WasteType);
        TumbleFX = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Cube.Cube"),
                                            FLinearColor(Base.R * 0.6f, Base.G * 0.6f, Base.B * 0.6f, Base.A * 0.6f), 0.35f, 40,
                                            false);
    }
    UFXMeshParticles* FX = TumbleFX.Get();
    if (!FX)
    {
        return;
    }
    FVector Origin;
    FVector Extent;
    GetActorBounds(true, Origin, Extent);
    const FVector P0 = Origin + FVector(0.0, 0.0, 0.8 * Extent.Z);
    // The speed that brings a bit to TipTarget in 0.45 s: 2.2222223 is 1 / 0.45, and 220.5 is half
    // of 980 x 0.45, which makes up for the fall on the way. The gravity and lifetime set below
    // belong to the same sum, so change them together.
    const FVector Base((TipTarget.X - Origin.X) * 2.2222223, (TipTarget.Y - Origin.Y) * 2.2222223,
                       (TipTarget.Z - P0.Z) * 2.2222223 + 220.5);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FFXParticleSpawn Spawn;
        Spawn.Location = P0 + WasteBinRandomUnit() * 12.0;
        // 85 to 110 percent of the aimed speed plus a small random push, so the bits spread
        // instead of flying as one lump.
        Spawn.Velocity = Base * double(FMath::FRandRange(0.85f, 1.1f)) + WasteBinRandomUnit() * 60.0;
        Spawn.RotationRate = FRotator(FMath::FRandRange(-600.f, 600.f), FMath::FRandRange(-600.f, 600.f), FMath::FRandRange(-600.f, 600.f));
        Spawn.Gravity = 980.f;
        const float Size = FMath::FRandRange(0.04f, 0.09f);
        const float U = FMath::FRand();
        Spawn.StartScale = FVector(Size, (0.6f + 0.4f * U) * Size, 0.6f * Size);
        Spawn.EndScale = Spawn.StartScale;
        // The flight time of 0.45 s give or take 10 percent, so bits vanish about where they
        // arrive.
        Spawn.Lifetime = FMath::FRandRange(0.405f, 0.495f);
        Spawn.StartFade = 1.0f;
        Spawn.EndFade = 0.9f;
        FX->SpawnParticle(Spawn);
    }
}

void AWasteBin::PuffDust()
{
    const UBinEmptySettings* S = GetDefault<UBinEmptySettings>();
    // A setting of 0 turns the dust off before an emitter is created.
    if (S->DustPuffs < 1)
    {
        return;
    }
    if (!DustFX.IsValid())
    {
        DustFX = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.55f, 0.5f, 0.42f, 1.0f),
                                          0.5f, 12, true);
    }
    UFXMeshParticles* FX = DustFX.Get();
    if (!FX)
    {
        return;
    }
    for (int32 Index = 0; Index < S->DustPuffs; ++Index)
    {
        FFXParticleSpawn Spawn;
        Spawn.Location = TipTarget + WasteBinRandomUnit() * 30.0;
        Spawn.Velocity = WasteBinRandomUnit() * 60.0 + FVector(0.0, 0.0, 90.0);
        Spawn.Drag = 2.5f;
        Spawn.Lifetime = 0.8f;
        Spawn.StartScale = FVector(0.3, 0.3, 0.3);
        Spawn.EndScale = FVector(1.1, 1.1, 1.1);
        // The dust of a full bin starts twice as dense as that of an empty one, 0.35 against
        // 0.175.
        Spawn.StartFade = (1.f + TipFillFraction) * 0.175f;
        Spawn.EndFade = 0.f;
        Spawn.FadeInFraction = 0.1f;
        FX->SpawnParticle(Spawn);
    }
}

// ---- the bin-type look ----

bool AWasteBin::ApplyBinTypeMesh()
{
    FBinTypeRow Row;
    // A false return leaves the bin to the look it had, and OnConstruction then falls back to its
    // static mesh. Without a row for the type nothing has been changed yet.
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
    // A mesh made for the waste type beats the one named in the row.
    UStaticMesh* Chosen = TypeMesh ? TypeMesh : RowMesh;
    if (!Chosen)
    {
        // Last resort for these two types is the mixed-waste mesh. For the others a missing mesh
        // ends the attempt.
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
        // Material overrides left from an earlier look would cover the materials that the waste
        // type's own mesh brings.
        Mesh->OverrideMaterials.Empty();
    }
    // Keeps a zero or negative scale in the row from collapsing or mirroring the mesh.
    const double S = FMath::Max(Row.Scale, 0.0001f);
    Mesh->SetRelativeScale3D(FVector(S, S, S));
    if (Row.MaxCapacityKg > 0.f)
    {
        // The row's capacity replaces the bin's own, and the fill isn't rescaled with it. A fill
        // above the new capacity is cut back by the next RefreshFill.
        MaxCapacityKg = Row.MaxCapacityKg;
    }
    // The shared meshes get their waste type from a material. A mesh specific to the type doesn't
    // need one, and a Floor bin keeps its own.
    if (BinMeshType != EBinMeshType::Floor && !TypeMesh)
    {
        if (UMaterialInterface* Material = UBinMeshSettings::FindMaterialForWasteType(WasteType))
        {
            Mesh->SetMaterial(0, Material);
        }
    }
    // These meshes are placed with their origin on the ground, so an overflow bin spawned from
    // this one must not be raised.
    GroundRestOffset = 0.f;
    return true;
}

// ---- home, rounds and knocks ----

bool AWasteBin::IsAwayFromHome() const
{
    // A home at exactly the world origin means that none has been set, and a bin without a home
    // can't be away from it.
    if (HomeLocation.X == 0.0 && HomeLocation.Y == 0.0 && HomeLocation.Z == 0.0)
    {
        return false;
    }
    const FVector Offset = GetActorLocation() - HomeLocation;
    const double Tolerance = GetDefault<UWasteAreaSettings>()->BinMovedToleranceCm;
    // Horizontal distance compared as squares; a bin that has merely sunk or risen isn't away.
    if (Offset.X * Offset.X + Offset.Y * Offset.Y > Tolerance * Tolerance)
    {
        return true;
    }
    // An upright bin has 1 here and 0.85 is a lean of about 32 degrees: at 30 degrees (0.87) it
    // still stands, at 40 (0.77) it counts as knocked over.
    return GetActorUpVector().Z < 0.85;
}

void AWasteBin::ResetBin()
{
    // A put-away bin is left alone, since it is meant to stay out of the way until its next round.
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
        // Height is ignored, so a pawn on a floor or bridge above the point counts as near.
        const FVector Offset = It->GetActorLocation() - Point;
        if (Offset.X * Offset.X + Offset.Y * Offset.Y <= RadiusCm * RadiusCm)
        {
            return true;
        }
    }
    return false;
}

// Returns true when the move has to wait, and has then arranged for Retry to run in 3 seconds.
// Retry calls the same method again, which asks here again, so the wait repeats until the place is
// clear.
bool AWasteBin::DeferWhileHomeBlocked(UWorld& World, void (*Retry)(AWasteBin& Bin))
{
    if (!IsAnyPawnNear(&World, HomeLocation, WasteBinPawnClearanceCm))
    {
        // The way is clear and the caller moves the bin now, so a retry still pending would only
        // repeat the move.
        World.GetTimerManager().ClearTimer(ReturnHomeTimer);
        return false;
    }
    // The bin can be destroyed during the wait, so the timer holds a weak pointer and does nothing
    // if it is gone.
    TWeakObjectPtr<AWasteBin> Self(this);
    // Both kinds of retry share one handle, so a newer request replaces the one already waiting.
    World.GetTimerManager().SetTimer(
        ReturnHomeTimer,
        [Self, Retry]() {
            if (AWasteBin* Bin = Self.Get())
                Retry(*Bin);
        },
        WasteBinPawnWaitSeconds, false);
    return true;
}

// Returns true if the bin was moved now. False can also mean postponed, in which case it still
// goes home later by itself.
bool AWasteBin::TryReturnHome()
{
    UWorld* World = GetWorld();
    if (!World || IsActorBeingDestroyed() || (HomeLocation.X == 0.0 && HomeLocation.Y == 0.0 && HomeLocation.Z == 0.0))
    {
        return false;
    }
    if (DeferWhileHomeBlocked(*World, [](AWasteBin& Bin) { Bin.TryReturnHome(); }))
        return false;
    SetActorLocationAndRotation(HomeLocation, HomeRotation, false, nullptr, ETeleportType::ResetPhysics);
    if (Mesh && Mesh->IsSimulatingPhysics())
    {
        // A bin that was rolling or falling would otherwise carry that motion on from its home.
        Mesh->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Mesh->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
    }
    return true;
}

// Sets a new home and brings the bin there, taking it out first if it was put away. A change of
// rotation alone is stored but doesn't move a bin that already stands at home.
void AWasteBin::SetHome(const FVector& Location, const FRotator& Rotation)
{
    const bool bMoved = FMath::Abs(Location.X - HomeLocation.X) > 1.0 ||
                        FMath::Abs(Location.Y - HomeLocation.Y) > 1.0 || FMath::Abs(Location.Z - HomeLocation.Z) > 1.0;
    // Stored before the calls below, because TakeOut and TryReturnHome both read their destination
    // from here.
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
    // Has to come before the pose is set: stopping a tip teleports the bin to where the tip began
    // and may switch its physics back on.
    StopTip();
    if (UWorld* World = GetWorld())
    {
        // A waiting TakeOut or TryReturnHome would otherwise move the bin a few seconds after it
        // was put away.
        World->GetTimerManager().ClearTimer(ReturnHomeTimer);
    }
    bPutAway = true;
    // The put-away spot becomes the home. The kerb position isn't kept here, so whoever takes the
    // bin out again passes it to SetHome.
    HomeLocation = Location;
    HomeRotation = Rotation;
    if (Mesh)
    {
        // Switched off before collision goes, since a simulated body without collision would fall
        // through the ground.
        Mesh->SetSimulatePhysics(false);
    }
    SetActorEnableCollision(false);
    SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::ResetPhysics);
    SetActorHiddenInGame(!bVisible);
    // The fill is unchanged, but the bin no longer counts as collectable, so its sign has to
    // change.
    RefreshFill();
}

// Brings a put-away bin back to its home. If a pawn is near, the bin stays put away and hidden
// until a retry succeeds, so callers can't assume it is out on return.
void AWasteBin::TakeOut()
{
    UWorld* World = GetWorld();
    if (!World || IsActorBeingDestroyed() || !bPutAway)
    {
        return;
    }
    if (DeferWhileHomeBlocked(*World, [](AWasteBin& Bin) { Bin.TakeOut(); }))
        return;
    bPutAway = false;
    SetActorLocationAndRotation(HomeLocation, HomeRotation, false, nullptr, ETeleportType::ResetPhysics);
    SetActorHiddenInGame(false);
    // Collision is restored before simulation starts, so the bin has ground to rest on from its
    // first step.
    SetActorEnableCollision(true);
    if (bSimulatePhysics && Mesh)
    {
        Mesh->SetSimulatePhysics(true);
        Mesh->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Mesh->SetPhysicsAngularVelocityInDegrees(FVector(0.0, 0.0, 0.0));
    }
    RefreshFill();
}

// Pushes a standing bin over and spills part of its fill. Strength sets the spill and has no
// influence on the push. The result tells whether the bin was pushed, not whether litter appeared.
bool AWasteBin::KnockOver(const FVector& Direction, float Strength)
{
    // A bin already lying or shifted isn't pushed again, which keeps one crash from emptying it in
    // several steps. A bin in the middle of a tip has its physics off and is refused too.
    if (!Mesh || !Mesh->IsSimulatingPhysics() || IsHidden() || bPutAway || IsAwayFromHome())
    {
        return false;
    }
    FVector Push(Direction.X, Direction.Y, 0.0);
    const double Horizontal = Push.Size();
    Push = Horizontal < 0.0001 ? FVector(0.0, 0.0, 0.0) : Push / Horizontal;
    // With no horizontal direction given, the bin falls a random way, or along X if the random
    // draw is also close to zero.
    if (FMath::Abs(Push.X) <= 0.0001 && FMath::Abs(Push.Y) <= 0.0001 && FMath::Abs(Push.Z) <= 0.0001)
    {
        FVector Random(FMath::FRandRange(-1.0, 1.0), FMath::FRandRange(-1.0, 1.0), 0.0);
        const double Length = Random.Size();
        Push = Length < 0.0001 ? FVector(1.0, 0.0, 0.0) : Random / Length;
    }
    const FBox Bounds = Mesh->GetComponentBounds();
    const FVector Location = GetActorLocation();
    // Pushing at the top of the bounds turns the bin over; at its centre of mass it would mostly
    // slide.
    const FVector Point(Location.X, Location.Y, Bounds.IsValid ? Bounds.Max.Z : Location.Z);
    Mesh->AddImpulseAtLocation(Push * double(Mesh->GetMass() * WasteBinKnockSpeedCmPerSecond), Point);

    const float Spill = FMath::Clamp(Strength, 0.f, 1.f) * CurrentFillKg;
    // Strength 0.5 on 60 kg spills 30 kg. Under 1 kg the bin falls without losing anything.
    if (Spill < 1.f || MaxCapacityKg <= 0.0001f)
    {
        return true;
    }
    CurrentFillKg = FMath::Clamp((CurrentFillKg - Spill) / MaxCapacityKg, 0.f, 1.f) * MaxCapacityKg;
    RefreshFill();
    // Forced, so it skips the chance roll, the bin's own spill switch and the pause after a search
    // without a road. The fill has already dropped by the full amount, however many pieces find a
    // spot.
    SpillLitter(Spill, true);
    return true;
}

// ---- the location ----

AWasteBin* AWasteBin::GetLocationAnchor() const
{
    if (bIsOverflowBin)
    {
        // An overflow bin whose anchor is gone becomes its own place, so callers get a bin in
        // every case.
        if (AWasteBin* Anchor = OwnerLocation.Get())
        {
            return Anchor;
        }
    }
    return const_cast<AWasteBin*>(this);
}

void AWasteBin::GetLocationBins(TArray<AWasteBin*>& OutBins) const
{
    OutBins.Reset();
    AWasteBin* Anchor = GetLocationAnchor();
    // The anchor comes first. RefillEvent relies on that order when several bins are equally full.
    OutBins.Add(Anchor);
    for (const TWeakObjectPtr<AWasteBin>& Entry : Anchor->SpawnedBins)
    {
        if (AWasteBin* Bin = Entry.Get())
        {
            OutBins.Add(Bin);
        }
    }
}

int32 AWasteBin::GetLocationBinCount() const
{
    const AWasteBin* Anchor = GetLocationAnchor();
    int32 Count = 1;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Anchor->SpawnedBins)
    {
        // Entries of destroyed bins remain in the list and count as 0, so a place can grow again
        // after losing one.
        Count += Entry.IsValid() ? 1 : 0;
    }
    return Count;
}

FText AWasteBin::GetLocationDisplayName() const
{
    const AWasteBin* Anchor = GetLocationAnchor();
    return FText::FromString(Anchor->LocationName.IsEmpty() ? Anchor->GetName() : Anchor->LocationName);
}

float AWasteBin::GetLocationTotalFillKg() const
{
    // Walked in place (the anchor, then its spawned bins) rather than gathered: this is asked every frame.
    const AWasteBin* Anchor = GetLocationAnchor();
    float Total = 0.f;
    Total += Anchor->CurrentFillKg;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Anchor->SpawnedBins)
    {
        if (const AWasteBin* Bin = Entry.Get())
        {
            Total += Bin->CurrentFillKg;
        }
    }
    return Total;
}

bool AWasteBin::IsLocationOverflowing() const
{
    const AWasteBin* Anchor = GetLocationAnchor();
    // The bins of a put-away place are off the street, so it isn't reported however full they are.
    if (Anchor->bPutAway)
    {
        return false;
    }
    // Every bin of the place full, walked in place as GetLocationBins would list them.
    auto IsFull = [](const AWasteBin& Bin) { return !(Bin.CurrentFillKg < Bin.MaxCapacityKg - 0.01f); };
    if (!IsFull(*Anchor))
    {
        return false;
    }
    int32 BinCount = 1;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Anchor->SpawnedBins)
    {
        if (const AWasteBin* Bin = Entry.Get())
        {
            if (!IsFull(*Bin))
            {
                return false;
            }
            ++BinCount;
        }
    }
    // All bins are full here; the place overflows if it also can't grow. With MaxBinCount 3, two
    // full bins don't overflow unless spawning is disallowed or the last search found no room.
    return !Anchor->bCanSpawnAdditionalBins || BinCount >= Anchor->MaxBinCount || Anchor->bSpawnBlocked;
}

const FRandomStream& AWasteBin::GetBinRandom() const
{
    // Seeded on first use from the actor's name, so a bin with the same name draws the same
    // sequence. Refills, placement and litter share this one stream: adding or removing a draw
    // shifts all the later ones.
    if (!bBinRandomSeeded)
    {
        BinRandom.Initialize(int32(FCrc::StrCrc32(GetName())));
        bBinRandomSeeded = true;
    }
    return BinRandom;
}

void AWasteBin::ScheduleNextRefill(double FromHours)
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    const float Rate = RefillRateMultiplier * S->GetRefillFrequencyMultiplier(WasteType);
    const double Min = bUseProjectRefillDefaults ? S->DefaultMinRefillIntervalHours : MinRefillIntervalHours;
    const double Max = bUseProjectRefillDefaults ? S->DefaultMaxRefillIntervalHours : MaxRefillIntervalHours;
    // A maximum below the minimum gives a fixed interval of the minimum.
    const double Hi = FMath::Max(Min, Max);
    // Minimum 4, maximum 8, a draw of 0.5 and rate 2 give (4 + 2) / 2 = 3 hours. The floor of 0.01
    // lets a rate of 0 stretch the interval a hundredfold instead of dividing by zero.
    NextRefillHours = FromHours + (Min + double(GetBinRandom().FRand()) * (Hi - Min)) / FMath::Max(double(Rate), 0.01);
}

void AWasteBin::SimulateRefills(double NowHours)
{
    // A negative time means that nothing is scheduled yet. The second draw shortens the first wait
    // to a random part of an interval, so bins that start together don't refill in step.
    if (NextRefillHours < 0.0)
    {
        ScheduleNextRefill(NowHours);
        NextRefillHours = NowHours + (NextRefillHours - NowHours) * double(GetBinRandom().FRand());
        return;
    }
    // Limits how many missed events one call makes up for after a long jump in time.
    int32 Budget = FMath::Max(GetDefault<UWasteAreaSettings>()->MaxCatchUpEventsPerTick, 1);
    while (NowHours >= NextRefillHours)
    {
        if (Budget <= 0)
        {
            // With the budget spent the remaining backlog is dropped and the schedule starts
            // afresh from now.
            ScheduleNextRefill(NowHours);
            return;
        }
        const double Due = NextRefillHours;
        RefillEvent();
        // Counted from when the event was due, not from now, so large steps lose none. With 2-hour
        // intervals, an event due at 10 and the clock at 15, events run for 10, 12 and 14 and the
        // next is set for 16.
        ScheduleNextRefill(Due);
        --Budget;
    }
}

// Pours one refill into the place, whichever of its bins it is called on: into the bins with room,
// then into a newly spawned bin, then onto the ground as litter.
void AWasteBin::RefillEvent()
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    AWasteBin* Anchor = GetLocationAnchor();
    const float R = FMath::Clamp(bUseProjectRefillDefaults ? S->DefaultRefillRandomness : RefillRandomness, 0.f, 1.f);
    const float P = bUseProjectRefillDefaults ? S->DefaultRefillPercentPerEvent : RefillPercentPerEvent;
    // Randomness 0.2 scales the percentage by 0.8 to 1.2. At 10 percent with a draw of 0.75 that
    // is 1.1 x 10 = 11 percent, or 11 kg for an anchor of 100 kg.
    float Amount = FMath::Max((1.f - R + GetBinRandom().FRand() * 2.f * R) * P, 0.f) * Anchor->MaxCapacityKg * 0.01f;
    // Each pass fills one bin, so the passes are bounded by the number of bins with a little
    // spare: 3 for a single bin, 6 for a maximum of 4.
    const int32 Repeats = Anchor->MaxBinCount < 2 ? 3 : Anchor->MaxBinCount + 2;
    TArray<AWasteBin*> Bins;
    for (int32 Pass = 0; Pass < Repeats && Amount > 0.0001f; ++Pass)
    {
        // Gathered anew in each pass, because the previous one may have spawned a bin.
        Anchor->GetLocationBins(Bins);
        AWasteBin* Fullest = nullptr;
        float FullestFraction = -1.f;
        for (AWasteBin* Bin : Bins)
        {
            if (Bin->CurrentFillKg >= Bin->MaxCapacityKg - 0.01f)
            {
                continue;
            }
            const float Fraction = Bin->MaxCapacityKg <= 0.0001f ? 0.f : Bin->CurrentFillKg / Bin->MaxCapacityKg;
            // The fullest bin that still has room goes first, so waste collects in one bin before
            // the next is started. The strict comparison leaves a tie with the earlier bin in the
            // list.
            if (Fraction > FullestFraction)
            {
                FullestFraction = Fraction;
                Fullest = Bin;
            }
        }
        if (!Fullest)
        {
            // Reached when no bin has room. A null result ends the passes, and what is left
            // becomes a spill.
            Fullest = Anchor->SpawnOverflowBin();
            if (!Fullest)
            {
                break;
            }
        }
        const float Added = FMath::Min(Fullest->MaxCapacityKg - Fullest->CurrentFillKg, Amount);
        if (Added > 0.f)
        {
            Fullest->CurrentFillKg += Added;
            Fullest->RefreshFill();
            Amount -= Added;
        }
    }
    // Leftovers up to half a percent of the capacity, 0.5 kg for a 100 kg bin, are let go. A
    // put-away place drops its surplus without litter.
    if (Amount > 0.005f * Anchor->MaxCapacityKg && !Anchor->bPutAway)
    {
        Anchor->SpillLitter(Amount, false);
    }
}

AWasteBin* AWasteBin::SpawnOverflowBin()
{
    UWorld* World = GetWorld();
    // The count includes the anchor, so a MaxBinCount of 1 or less allows no extra bin.
    if (!bCanSpawnAdditionalBins || GetLocationBinCount() >= FMath::Max(MaxBinCount, 1) || !World)
    {
        return nullptr;
    }
    FVector Half(30.0, 30.0, 55.0);
    if (Mesh && Mesh->GetStaticMesh())
    {
        const FBox Bounds = Mesh->GetComponentBounds();
        if (Bounds.IsValid)
        {
            Half = (Bounds.Max - Bounds.Min) * 0.5;
        }
    }
    // Slightly smaller than the bin, so that a neighbour it barely touches doesn't rule out a
    // spot.
    const FVector Footprint = Half * 0.95;
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    // One bin width plus the gap keeps the new bin clear of this one. A half size of 30 and a gap
    // of 20 give 80 cm, and 3 bin widths then put the outer edge at 240.
    const float Inner = float(2.0 * FMath::Max(Half.X, Half.Y)) + S->PlacementGap;
    const float Outer = Inner * S->PlacementMaxDistanceInBinWidths;
    FVector Spot;
    if (!FindGroundSpot(Footprint, Inner, Outer, Spot, false))
    {
        // Noted for IsLocationOverflowing. It doesn't stop the next refill from searching again.
        bSpawnBlocked = true;
        return nullptr;
    }
    const FRotator Rotation(0.0, HomeRotation.Yaw + GetBinRandom().FRandRange(-15.f, 15.f), 0.0);
    const FTransform Transform(Rotation, Spot + FVector(0.0, 0.0, GroundRestOffset), FVector(1.0, 1.0, 1.0));
    // Spawned deferred so that the fields below are set before construction and BeginPlay run.
    // With bIsOverflowBin set too late, the new bin would take an initial fill and register as a
    // place of its own.
    AWasteBin* Bin = World->SpawnActorDeferred<AWasteBin>(GetClass(), Transform, nullptr, nullptr,
                                                          ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Bin)
    {
        return nullptr;
    }
    Bin->bIsOverflowBin = true;
    Bin->OwnerLocation = this;
    Bin->CurrentFillKg = 0.f;
    Bin->WasteType = WasteType;
    Bin->BinType = BinType;
    Bin->MaxCapacityKg = MaxCapacityKg;
    Bin->bUseBinTypeMesh = bUseBinTypeMesh;
    Bin->BinMeshType = BinMeshType;
    Bin->CollectSeconds = CollectSeconds;
    Bin->BinStaticMesh = BinStaticMesh;
    Bin->bApplyBinMeshScale = bApplyBinMeshScale;
    Bin->BinMeshScale = BinMeshScale;
    Bin->GroundRestOffset = GroundRestOffset;
    Bin->bTintBySorvoType = bTintBySorvoType;
    Bin->bSimulatePhysics = bSimulatePhysics;
    Bin->PhysicsMassKg = PhysicsMassKg;
    Bin->SellValuePerKg = SellValuePerKg;
    Bin->ExpRewardAtFull = ExpRewardAtFull;
    Bin->MinCollectableFillKg = MinCollectableFillKg;
    if (Mesh && Bin->Mesh && Mesh->GetStaticMesh())
    {
        Bin->Mesh->SetStaticMesh(Mesh->GetStaticMesh());
    }
    Bin->FinishSpawning(Transform);
    // Listed before OnBinSpawned is called, so the handler already sees the bin as part of the
    // place.
    SpawnedBins.Add(Bin);
    bSpawnBlocked = false;
    OnBinSpawned(Bin);
    return Bin;
}

void AWasteBin::SpillLitter(float Kg, bool bForce)
{
    // Recorded before any of the exits, so it holds the amount of the last spill even if no litter
    // was placed.
    LastSpilledKg = Kg;
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    UWorld* World = GetWorld();
    UClass* Class = S->OverflowLitterClass.LoadSynchronous();
    if (!Class && LitterClass.Get() && LitterClass.Get()->IsChildOf(AWasteLitter::StaticClass()))
    {
        Class = LitterClass.Get();
    }
    if (!Class || !World)
    {
        return;
    }
    // The roll is made when the spill isn't forced and the bin allows spilling; otherwise no
    // number is drawn from the stream.
    if (!bForce && (!bSpillLitterWhenOverflowing || GetBinRandom().FRand() > S->LitterSpillChancePerOverflowEvent))
    {
        return;
    }
    int32 Existing = 0;
    for (const TWeakObjectPtr<AWasteLitter>& Entry : LocationLitter)
    {
        const AWasteLitter* Piece = Entry.Get();
        // Litter that merely belongs to the place doesn't use up the limit; pieces spilled from it
        // do.
        Existing += Piece && Piece->bSpilledFromLocation ? 1 : 0;
    }
    // A bin with no road in reach finds none on the next overflow either: after a search that met no
    // road at all, the overflows of the next minute spill nothing rather than searching again.
    const double Now = World->GetTimeSeconds();
    if (!bForce && Now < NoRoadNearbyUntil)
    {
        return;
    }
    const int32 Count = GetBinRandom().RandRange(S->MinLitterPerSpill, FMath::Max(S->MinLitterPerSpill, S->MaxLitterPerSpill));
    for (int32 Index = 0; Index < Count && Existing < S->MaxSpilledLitterPerLocation; ++Index)
    {
        FVector Spot;
        bool bSawRoad = false;
        if (!FindGroundSpot(FVector(20.0, 20.0, 15.0), S->LitterScatterMinRadius,
                            FMath::Max(S->LitterRoadSearchMaxRadius, S->LitterScatterMaxRadius), Spot, true, &bSawRoad))
        {
            // No road met in any try means that the other pieces would fail too, so the loop ends
            // and the pause begins. If there was road but no free spot, the next piece still gets
            // its chance.
            if (!bSawRoad)
            {
                NoRoadNearbyUntil = Now + NoRoadRetrySeconds;
                break;
            }
            continue;
        }
        const FTransform Transform(FRotator(0.0, GetBinRandom().FRandRange(0.f, 360.f), 0.0), Spot + FVector(0.0, 0.0, 15.0),
                                   FVector(1.0, 1.0, 1.0));
        AWasteLitter* Piece = World->SpawnActorDeferred<AWasteLitter>(Class, Transform, nullptr, nullptr,
                                                                      ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        if (!Piece)
        {
            continue;
        }
        Piece->WasteType = WasteType;
        // Shared over the planned count, not over the pieces that find a spot: 30 kg for 3 pieces
        // is 10 each, cut to 8 if the maximum is 8. The pieces therefore needn't add up to the
        // kilograms spilled.
        Piece->WeightKg = FMath::Clamp(Kg / float(FMath::Max(Count, 1)), S->LitterWeightMinKg,
                                       FMath::Max(S->LitterWeightMinKg, S->LitterWeightMaxKg));
        Piece->SellValue = Piece->WeightKg * SellValuePerKg;
        Piece->OwnerLocation = this;
        // Set before FinishSpawning so the piece already knows its origin when it begins play.
        Piece->bSpilledFromLocation = true;
        Piece->FinishSpawning(Transform);
        Piece->SettleOnGround();
        ++Existing;
    }
}

FString AWasteBin::FindRoadKeyword(const FString& Name, const TArray<FString>& Keywords)
{
    for (const FString& Keyword : Keywords)
    {
        // An empty keyword is passed over, so a blank entry in the settings doesn't turn every
        // mesh into a road.
        if (Keyword.Len() > 0 && Name.Contains(Keyword, ESearchCase::IgnoreCase))
        {
            return Keyword;
        }
    }
    return FString();
}

bool AWasteBin::IsRoadSurfaceHit(const FHitResult& Hit, const UWasteAreaSettings& Settings)
{
    const UStaticMeshComponent* Component = Cast<UStaticMeshComponent>(Hit.Component.Get());
    const UStaticMesh* RoadMesh = Component ? Component->GetStaticMesh() : nullptr;
    if (!RoadMesh || FindRoadKeyword(RoadMesh->GetName(), Settings.LitterRoadMeshKeywords).IsEmpty())
    {
        return false;
    }
    const USplineMeshComponent* Spline = Cast<USplineMeshComponent>(Component);
    // A plain road mesh counts over its whole surface. A spline mesh has to be hit near its
    // centreline, which leaves out its outer edges.
    if (!Spline)
    {
        return true;
    }
    FVector Points[9];
    double Reach = 0.0;
    GetRoadCentreline(*Spline, Settings, Points, Reach);
    return DistanceToCentreline(Points, Hit.ImpactPoint) <= Reach;
}

void AWasteBin::GetRoadCentreline(const USplineMeshComponent& Spline, const UWasteAreaSettings& Settings,
                                  FVector (&OutPoints)[9], double& OutReach)
{
    const UStaticMesh* RoadMesh = Spline.GetStaticMesh();
    const FBox Box = RoadMesh ? RoadMesh->GetBounds() : FBox();
    const FVector Size = Box.Max - Box.Min;
    // The side lying across the direction the mesh is stretched in.
    const double Across = Spline.ForwardAxis == ESplineMeshAxis::X ? Size.Y : Size.X;
    const FVector Scale = Spline.GetComponentScale();
    // Uses the mean of the scales at both ends: 400 cm with scales 1 and 2 is 600 cm wide, and a
    // surface fraction of 0.8 then gives a reach of 240 cm to each side.
    const double Width = Across * FMath::Abs((Spline.GetStartScale().X + Spline.GetEndScale().X) * 0.5) *
                         FMath::Max(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
    OutReach = Settings.LitterRoadSurfaceFraction * Width / 2.0;
    const FTransform& World = Spline.GetComponentTransform();
    const FVector P0 = Spline.GetStartPosition();
    const FVector P1 = Spline.GetEndPosition();
    const FVector T0 = Spline.GetStartTangent();
    const FVector T1 = Spline.GetEndTangent();
    for (int32 Index = 0; Index < 9; ++Index)
    {
        const double U = double(Index) / 8.0;
        const double U2 = U * U;
        const double U3 = U2 * U;
        // Cubic Hermite curve in the component's space: U = 0 gives the start, U = 1 the end, and
        // U = 0.5 the mean of both plus an eighth of the difference between the start and end
        // tangents.
        const FVector Local = P0 * (2.0 * U3 - 3.0 * U2 + 1.0) + T0 * (U3 - 2.0 * U2 + U) + P1 * (-2.0 * U3 + 3.0 * U2) +
                              T1 * (U3 - U2);
        OutPoints[Index] = World.TransformPosition(Local);
    }
}

// Shortest distance from above to the eight segments between the nine points. Heights are
// flattened, so a sloping road doesn't add to the distance.
double AWasteBin::DistanceToCentreline(const FVector (&Points)[9], const FVector& Point)
{
    double Best = std::numeric_limits<double>::max();
    for (int32 Index = 0; Index < 8; ++Index)
    {
        const FVector A(Points[Index].X, Points[Index].Y, 0.0);
        const FVector B(Points[Index + 1].X, Points[Index + 1].Y, 0.0);
        const FVector Q(Point.X, Point.Y, 0.0);
        const FVector AB = B - A;
        const double Length2 = AB.SizeSquared();
        // Clamped to keep the nearest point on the segment: from (0,0) to (100,0), a point at
        // (150,0) gives 1.5, held at 1, and so a distance of 50. A segment of zero length is
        // measured from its start.
        const double T = Length2 > 0.0 ? FMath::Clamp(FVector::DotProduct(Q - A, AB) / Length2, 0.0, 1.0) : 0.0;
        Best = FMath::Min(Best, (A + AB * T - Q).Size());
    }
    return Best;
}

bool AWasteBin::FindGroundSpot(const FVector& HalfExtent, float MinRadius, float MaxRadius, FVector& OutLocation,
                               bool bRequireRoad, bool* bOutSawRoad) const
{
    if (bOutSawRoad) *bOutSawRoad = false;
    UWorld* World = GetWorld();
    if (!World)
    {
        return false;
    }
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    // Most random points miss the road, so a search that needs one gets four times the tries.
    const int32 Attempts = FMath::Max(S->PlacementAttempts, 1) * (bRequireRoad ? 4 : 1);
    const FName Blocked = S->PlacementBlockedTag;
    FCollisionObjectQueryParams Statics;
    Statics.AddObjectTypesToQuery(ECC_WorldStatic);
    FCollisionObjectQueryParams Footprint;
    Footprint.AddObjectTypesToQuery(ECC_WorldStatic);
    Footprint.AddObjectTypesToQuery(ECC_WorldDynamic);
    Footprint.AddObjectTypesToQuery(ECC_Pawn);
    Footprint.AddObjectTypesToQuery(ECC_PhysicsBody);
    Footprint.AddObjectTypesToQuery(ECC_Vehicle);
    const FCollisionQueryParams TraceParams(FName(TEXT("WasteBinGroundTrace")), false);
    const FCollisionQueryParams FootprintParams(FName(TEXT("WasteBinFootprint")), false);
    const double Hi = FMath::Max(double(MinRadius), double(MaxRadius));
    // A try that must land on a road and looks down where no road can be hit is lost without a trace:
    // its draws are made all the same, so every later draw of the bin stays where it was.
    UWasteAreaSubsystem* Areas = bRequireRoad ? UWasteAreaSubsystem::Get(this) : nullptr;
    // The list belongs to the subsystem and is valid until its next gathering, so nothing in the
    // loop may gather again.
    const TArray<int32>* NearRoads = Areas ? &Areas->GatherRoadSurfacesNear(HomeLocation, FMath::Max(Hi, double(MinRadius))) : nullptr;
    for (int32 Attempt = 0; Attempt < Attempts; ++Attempt)
    {
        const double Angle = double(GetBinRandom().FRand()) * 2.0 * UE_DOUBLE_PI;
        // Even in distance, not in area, so spots close to the bin come up more often than distant
        // ones.
        const double Distance = double(MinRadius) + double(GetBinRandom().FRand()) * (Hi - double(MinRadius));
        const double X = HomeLocation.X + FMath::Cos(Angle) * Distance;
        const double Y = HomeLocation.Y + FMath::Sin(Angle) * Distance;
        if (NearRoads && !Areas->MayHitRoadSurface(*NearRoads, X, Y))
        {
            continue;
        }
        FHitResult Hit;
        // Looks from 200 cm above the home to 400 below it, so a roof higher than that isn't taken
        // for ground. Surfaces steeper than MinGroundNormalZ allows are rejected.
        if (!World->LineTraceSingleByObjectType(Hit, FVector(X, Y, HomeLocation.Z + 200.0), FVector(X, Y, HomeLocation.Z - 400.0),
                                                Statics, TraceParams) ||
            Hit.ImpactNormal.Z < S->MinGroundNormalZ)
        {
            continue;
        }
        const AActor* HitActor = Hit.GetActor();
        const UPrimitiveComponent* HitComponent = Hit.Component.Get();
        if ((HitActor && HitActor->ActorHasTag(Blocked)) || (HitComponent && HitComponent->ComponentHasTag(Blocked)))
        {
            continue;
        }
        if (bRequireRoad && !IsRoadSurfaceHit(Hit, *S))
        {
            continue;
        }
        // Set before the test for free space, so SpillLitter can tell a blocked road from no road
        // at all.
        if (bOutSawRoad) *bOutSawRoad = true;
        TArray<FOverlapResult> Overlaps;
        // The box floats 6 cm above the hit so that the ground itself doesn't count as an
        // obstacle: for litter 15 cm in half height its centre is 21 cm up.
        World->OverlapMultiByObjectType(Overlaps, Hit.ImpactPoint + FVector(0.0, 0.0, HalfExtent.Z + 6.0), FQuat::Identity,
                                        Footprint, FCollisionShape::MakeBox(HalfExtent), FootprintParams);
        bool bClear = true;
        for (const FOverlapResult& Overlap : Overlaps)
        {
            const AActor* Actor = Overlap.GetActor();
            const UPrimitiveComponent* Component = Overlap.GetComponent();
            // Something counts as an obstacle if it blocks physics bodies or carries the blocked
            // tag. Volumes that merely overlap, such as triggers, don't.
            if ((Actor && Actor->ActorHasTag(Blocked)) || (Component && Component->ComponentHasTag(Blocked)) ||
                (Component && Component->GetCollisionResponseToChannel(ECC_PhysicsBody) == ECR_Block))
            {
                bClear = false;
                break;
            }
        }
        if (bClear)
        {
            OutLocation = Hit.ImpactPoint;
            return true;
        }
    }
    return false;
}

// ---- life cycle ----

void AWasteBin::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // The bin-type look is tried first. If it fails, the bin uses its own static mesh, or the
    // standard mesh for its type if it has none.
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
        else if (!BinStaticMesh && Mesh)
        {
            // Passes the present scale back in, so replacing the mesh doesn't undo a scale set on
            // the component.
            SetBinMesh(BinLookMesh(BinType), Mesh->GetRelativeScale3D());
        }
        if (bApplyBinMeshScale && Mesh)
        {
            Mesh->SetRelativeScale3D(BinMeshScale);
            // Has to follow the scale, as a taller bin needs its origin higher: a Z scale of 1.1
            // gives 55 cm.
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
        // The starting value comes first and a saved state then overrides it. Overflow bins skip
        // both and keep what their spawner gave them.
        CurrentFillKg = FMath::Clamp(InitialFillPercent, 0.f, 100.f) * MaxCapacityKg * 0.01f;
        if (UWorldStateSaveSubsystem::Get(this))
        {
            UWorldStateSaveSubsystem::ApplySavedBinState(this);
        }
    }
    bFillInitialised = true;
    CurrentFillKg = FMath::Clamp(CurrentFillKg, 0.f, FMath::Max(MaxCapacityKg, 0.f));
    // Needed before PlaceSignInStack and RegisterLocation below: sign columns, returns and ground
    // searches are all measured from the home.
    HomeLocation = GetActorLocation();
    HomeRotation = GetActorRotation();
    PlacedLocation = HomeLocation;
    PlacedRotation = HomeRotation;
    // Holds the physics mass for the length of Super::BeginPlay; RefreshFill below turns it back
    // into the weight of the waste, so the order of these calls matters.
    WeightKg = PhysicsMassKg;
    Super::BeginPlay();
    if (!bSimulatePhysics && Mesh)
    {
        Mesh->SetSimulatePhysics(false);
    }
    if (bUseBinTypeMesh && !bBinTypeMeshApplied)
    {
        // Second chance for a bin whose type mesh couldn't be applied at construction. It comes
        // before the sign is placed, because the sign's height depends on the mesh.
        bBinTypeMeshApplied = ApplyBinTypeMesh();
    }
    if (bTintBySorvoType && !bBinTypeMeshApplied)
    {
        TintMesh(GetColorForWasteType(WasteType));
    }
    PlaceSignInStack();
    RefreshFill();
    RefreshSign();
    if (!bIsOverflowBin)
    {
        if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            // Done last, with fill, home and look settled. Overflow bins aren't registered; the
            // place reaches them through their anchor.
            Areas->RegisterLocation(this);
        }
    }
}

void AWasteBin::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Gives up the place in the sign column: a negative level is skipped both when a new bin looks
    // for a free place and when neighbours work out their column.
    SignStackLevel = -1;
    if (!bIsOverflowBin)
    {
        if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            Areas->UnregisterLocation(this);
        }
    }
    Super::EndPlay(EndPlayReason);
}
