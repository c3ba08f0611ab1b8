/*
 * Builds a heap of props for a house clearance and moves its weight into the player's van while
 * the van stands in the area around it. SetUp must run first: it splits the total weight into one
 * load per waste type, and BuildProps then ties each prop to a load. From there Tick drives
 * everything, calling LoadInto while the van is inside and LeaveIdle otherwise. Loads holds the
 * progress, and props vanish in step with it. Swept waste is gathered in SweptBatch and handed
 * over when loading ends or the vehicle changes. Emptied is final and stops the tick.
 */
#include "Kelpmoor/Events/HouseClearancePile.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Events/RandomEventSettings.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <algorithm>
#include <cmath>

KP_BEGIN_CLASS(AHouseClearancePile)
KP_REFERENCE(Root, Plain)
KP_REFERENCE(Area, Plain)
KP_REFERENCE(Highlight, Plain)
KP_REFERENCE(LoadingAudio, Plain)
KP_REFERENCE_ARRAY(AllProps, Plain)
KP_END_CLASS()

namespace {
// A remainder this small counts as nothing left, so float rounding can't keep a load open.
constexpr float ClearancePileLeftoverKg = 0.05f;

FString ClearancePileWasteName(EWasteType Type)
{
    return StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(Type)).ToString();
}
} // namespace

AHouseClearancePile::AHouseClearancePile()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ten ticks a second are enough here, because the loaded amount scales with DeltaSeconds.
    PrimaryActorTick.TickInterval = 0.1f;
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    RootComponent = Root;
    Area = CreateDefaultSubobject<UBoxComponent>(FName("Area"));
    Area->SetupAttachment(Root);
    // The box has no collision and raises no overlap events; it just stores the size that
    // IsInsideArea reads.
    Area->SetCollisionProfileName(FName("NoCollision"), false);
    Area->SetGenerateOverlapEvents(false);
    Area->SetHiddenInGame(true);
    Highlight = CreateDefaultSubobject<UJobAreaHighlightComponent>(FName("Highlight"));
    Highlight->SetupAttachment(Root);
    // Stays hidden until SetUp has given it a size.
    Highlight->bShownAtStart = false;
    LoadingAudio = CreateDefaultSubobject<UAudioComponent>(FName("LoadingAudio"));
    LoadingAudio->SetupAttachment(Root);
    LoadingAudio->bAutoActivate = false;
}

void AHouseClearancePile::SetUp(int32 InEventId, const FClearanceSiteProfile& Site, float InTotalKg,
                                const FVector& HalfExtent)
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    EventId = InEventId;
    Kind = Site.Kind;
    TotalKg = FMath::Max(InTotalKg, 1.f);

    const float J = Settings->ClearanceShareJitter;
    TArray<float> Weights;
    float W = 0.f;
    for (const FClearanceWasteShare& Share : Site.Shares)
    {
        // Each share is varied at random by up to J either way: with J at 0.2, a share of 0.5
        // weighs between 0.4 and 0.6. Negative shares count as zero.
        const float Weight = FMath::Max(Share.Share, 0.f) * ((1.f - J) + FMath::FRand() * 2.f * J);
        Weights.Add(Weight);
        W += Weight;
    }
    Loads.Empty();
    // Dividing by W makes the loads add up to TotalKg whatever the shares sum to: weights 3 and 1
    // with 400 kg give 300 and 100. If all weights are zero there are no loads, and the pile
    // counts as emptied on the first tick with the van inside.
    if (W > 0.f)
        for (int32 i = 0; i < Site.Shares.Num(); ++i)
        {
            if (Weights[i] <= 0.f)
                continue;
            FLoad* Load = nullptr;
            // Shares of the same waste type are merged into one load, which keeps the sell value
            // of the first.
            for (FLoad& Existing : Loads)
                if (Existing.WasteType == Site.Shares[i].WasteType)
                    Load = &Existing;
            if (!Load)
            {
                Load = &Loads.AddDefaulted_GetRef();
                Load->WasteType = Site.Shares[i].WasteType;
                Load->SellValuePerKg = Site.Shares[i].SellValuePerKg;
            }
            Load->TotalKg += Weights[i] * TotalKg / W;
        }

    // Must come after the loads are filled, since each prop is attached to one of them.
    BuildProps(Site, HalfExtent);

    const float P = Settings->ClearanceAreaPaddingCm;
    // With a half height of 400 centred at 200, the area reaches from 200 below the pile's origin
    // to 600 above, which leaves room for a van on uneven ground.
    Area->SetBoxExtent(FVector(HalfExtent.X + P, HalfExtent.Y + P, 400.0), false);
    Area->SetRelativeLocation(FVector(0.0, 0.0, 200.0));
    const double H = Highlight->MaxDrawHeightCm * 0.5;
    // Raised by its own half height so that the highlight starts at the pile's base.
    Highlight->SetRelativeLocation(FVector(0.0, 0.0, H));
    Highlight->SetBoxExtent(FVector(HalfExtent.X + P, HalfExtent.Y + P, H));
    Highlight->SetShown(true);

    if (USoundBase* Sound = Settings->ClearanceLoadingSound.LoadSynchronous())
        LoadingAudio->SetSound(Sound);
    ClunkTimer = Settings->ClearanceClunkSeconds;
}

// Chooses the meshes first, then packs them in rows from the largest footprint down, and stacks
// what no longer fits. Positions are relative to the pile and refer to the centre of a prop's
// bounds.
void AHouseClearancePile::BuildProps(const FClearanceSiteProfile& Site, const FVector& HalfExtent)
{
    struct FKept
    {
        UStaticMesh* Mesh;
        FVector Extent;
        FVector Origin;
        EWasteType Type;
    };
    TArray<FKept> Kept;
    for (const FClearancePropSpec& Spec : Site.Props)
    {
        if (Spec.MeshPaths.Num() == 0)
            continue;
        // MinCount 2 and MaxCount 5 give two to five copies; a MaxCount below MinCount gives
        // exactly MinCount.
        const int32 Copies = Spec.MinCount + FMath::RandRange(0, FMath::Max(Spec.MaxCount, Spec.MinCount) - Spec.MinCount);
        for (int32 Copy = 0; Copy < Copies; ++Copy)
        {
            // Starts at a random mesh and goes round the list until one loads: with three paths
            // and a start of 2, the order is 2, 0, 1. If none loads, the copy is left out.
            const int32 Start = FMath::RandRange(0, Spec.MeshPaths.Num() - 1);
            for (int32 k = 0; k < Spec.MeshPaths.Num(); ++k)
            {
                const FSoftObjectPath& Path = Spec.MeshPaths[(Start + k) % Spec.MeshPaths.Num()];
                if (UStaticMesh* Mesh = Cast<UStaticMesh>(Path.TryLoad()))
                {
                    const FBox Bounds = Mesh->GetBounds();
                    // The factor 1.5 must match the relative scale set on the component below, or
                    // the packing would work with wrong sizes.
                    Kept.Add({Mesh, Bounds.GetExtent() * 1.5, Bounds.GetCenter() * 1.5, Spec.WasteType});
                    break;
                }
            }
        }
    }
    // Large props go down first so that they can carry the smaller ones. The order also matters
    // for loading, which hides props from the end of the list.
    std::stable_sort(Kept.begin(), Kept.end(), [](const FKept& A, const FKept& B) {
        return A.Extent.X * A.Extent.Y > B.Extent.X * B.Extent.Y;
    });

    struct FPlaced
    {
        FVector At;
        double W, V, Z;
    };
    TArray<FPlaced> Placed;
    const double X = HalfExtent.X, Y = HalfExtent.Y;
    double Cursor = -X, RowLine = -Y, RowDepth = 0.0;
    bool bRowHasProp = false;
    for (const FKept& Prop : Kept)
    {
        // Turns the longer side along the row, then adds a random half turn and up to 8 degrees
        // either way for an untidy look. The packing ignores those few degrees.
        const bool bAlongX = Prop.Extent.X >= Prop.Extent.Y;
        const double Yaw = (bAlongX ? 0.0 : 90.0) + (FMath::RandRange(0, 1) ? 180.0 : 0.0) +
                           (double(FMath::FRand()) * 16.0 - 8.0);
        const double W = FMath::Max(Prop.Extent.X, Prop.Extent.Y), V = FMath::Min(Prop.Extent.X, Prop.Extent.Y),
                     Z = Prop.Extent.Z;
        FVector At;
        // Starts a new row when the prop would pass the far end. With X at 150 and props of half
        // length 60, the first two end at -30 and 102, and a third would end at 234. An empty row
        // takes a prop of any length, so an oversized one can't open row after row.
        if (bRowHasProp && Cursor + 2.0 * W > X)
        {
            RowLine += RowDepth + 12.0;
            Cursor = -X;
            RowDepth = 0.0;
            bRowHasProp = false;
        }
        // A row may overhang the depth by 60 cm. Past that, up to 8 random bases are tried for
        // stacking.
        if (RowLine + 2.0 * V > Y + 60.0)
        {
            bool bStacked = false;
            for (int32 Draw = 0; Draw < 8 && Placed.Num() > 0 && !bStacked; ++Draw)
            {
                const FPlaced& Base = Placed[FMath::RandRange(0, Placed.Num() - 1)];
                const double Top = Base.At.Z + Base.Z;
                // A base needs its top below 195 cm and more than half the prop's footprint: a
                // prop of half sizes 40 by 30 (1200) needs a base above 600.
                if (Top < 195.0 && Base.W * Base.V > 0.5 * Prop.Extent.X * Prop.Extent.Y)
                {
                    At = FVector(Base.At.X + (double(FMath::FRand()) * 0.6 - 0.3) * Base.W,
                                 Base.At.Y + (double(FMath::FRand()) * 0.6 - 0.3) * Base.V, Top + Z);
                    bStacked = true;
                }
            }
            // With no suitable base, the prop goes on the ground just past the +Y edge, at a
            // random point along it.
            if (!bStacked)
                At = FVector((double(FMath::FRand()) * 2.0 - 1.0) * X, Y + 12.0 + V, Z);
        }
        else
        {
            At = FVector(Cursor + W, RowLine + V, Z);
            RowDepth = FMath::Max(RowDepth, 2.0 * V);
            Cursor += 2.0 * W + 12.0;
            bRowHasProp = true;
        }

        UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(this);
        Mesh->CreationMethod = EComponentCreationMethod::Instance;
        Mesh->SetStaticMesh(Prop.Mesh);
        Mesh->SetCollisionProfileName(FName("BlockAll"), false);
        // Lets the van drive up to and into the heap without being stopped by it.
        Mesh->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Ignore);
        Mesh->SetCanEverAffectNavigation(false);
        AddOwnedComponent(Mesh);
        Mesh->SetupAttachment(Root);
        const FRotator Rotation(0.0, Yaw, 0.0);
        Mesh->SetRelativeScale3D(FVector(1.5, 1.5, 1.5));
        Mesh->SetRelativeRotation(Rotation);
        // A mesh's pivot needn't be the centre of its bounds, so the rotated offset is taken off
        // to bring that centre to At.
        Mesh->SetRelativeLocation(At - Rotation.RotateVector(Prop.Origin));
        Mesh->RegisterComponent();
        AllProps.Add(Mesh);
        FLoad* Load = nullptr;
        for (FLoad& Existing : Loads)
            if (Existing.WasteType == Prop.Type)
                Load = &Existing;
        // A prop whose waste type has no load joins the first one, so that it still disappears as
        // the pile is loaded.
        if (!Load && Loads.Num() > 0)
            Load = &Loads[0];
        if (Load)
            Load->Props.Add(Mesh);
        Placed.Add({At, W, V, Z});
    }
}

bool AHouseClearancePile::IsInsideArea(const AActor* Actor) const
{
    if (!Actor || !Area)
        return false;
    // Works in the pile's own space, so the test follows its rotation. It looks at the actor's
    // origin, not its bounds: the van is inside once that point is.
    const FVector Local = GetActorTransform().InverseTransformPosition(Actor->GetActorLocation());
    const FVector Centre = Area->GetRelativeLocation();
    const FVector Extent = Area->GetUnscaledBoxExtent();
    return std::fabs(Local.X - Centre.X) <= Extent.X && std::fabs(Local.Y - Centre.Y) <= Extent.Y &&
           std::fabs(Local.Z - Centre.Z) <= Extent.Z;
}

void AHouseClearancePile::FlushSweptBatch()
{
    // The batch goes to the vehicle that loaded it. If that vehicle no longer exists, the batch is
    // dropped.
    if (UCollectionComponent* Vehicle = LoadingVehicle.Get())
        Vehicle->FlushSweptWaste(SweptBatch);
    SweptBatch.Reset();
}

void AHouseClearancePile::FadeOutLoadingSound()
{
    if (LoadingAudio && LoadingAudio->IsPlaying())
        LoadingAudio->FadeOut(0.3f, 0.f);
}

void AHouseClearancePile::PlayClunk(const FVector& Location)
{
    if (USoundBase* Sound = GetDefault<URandomEventSettings>()->ClearanceClunkSound.LoadSynchronous())
        UGameplayStatics::PlaySoundAtLocation(this, Sound, Location, FMath::FRandRange(0.8f, 1.0f),
                                              FMath::FRandRange(0.85f, 1.1f));
}

void AHouseClearancePile::LeaveIdle()
{
    // Runs on every tick without a van in the area, so it does nothing once the pile is idle.
    if (State == EClearancePileState::Idle)
        return;
    FlushSweptBatch();
    FadeOutLoadingSound();
    State = EClearancePileState::Idle;
    MissingTypesText.Empty();
}

void AHouseClearancePile::LoadInto(UCollectionComponent* C, float DeltaSeconds)
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    if (C != LoadingVehicle.Get())
    {
        // The old vehicle's batch must be flushed before LoadingVehicle changes, or the new one
        // would be credited with it.
        FlushSweptBatch();
        LoadingVehicle = C;
    }
    bool bAnyLeftAtStart = false, bLoaded = false, bRefused = false;
    TArray<FString> Missing;
    for (FLoad& Load : Loads)
    {
        const float Left = Load.TotalKg - Load.LoadedKg;
        if (Left <= ClearancePileLeftoverKg)
            continue;
        bAnyLeftAtStart = true;
        EWasteType LoadType = Load.WasteType;
        if (!C->IsWasteTypeAllowed(LoadType))
        {
            // A vehicle that doesn't take this type may still take it as mixed waste, at the
            // load's own sell value. If it takes neither, the type is listed as missing.
            if (!C->IsWasteTypeAllowed(EWasteType::MixedWaste))
            {
                Missing.Add(ClearancePileWasteName(Load.WasteType));
                continue;
            }
            LoadType = EWasteType::MixedWaste;
        }
        // All loads run side by side and take the same time whatever their weight. At 20 seconds
        // and a multiplier of 1, a 300 kg load gives 1.5 kg per 0.1 s tick. The lower limit of 1
        // second prevents a division by zero.
        const float Amount = FMath::Min(C->GetCollectionSpeedMultiplier() / FMath::Max(Settings->ClearanceLoadSeconds, 1.f) *
                                            Load.TotalKg * DeltaSeconds,
                                        Left);
        const float Accepted = C->AddCargoLoad(LoadType, Amount, Amount * Load.SellValuePerKg);
        if (Accepted <= 0.f)
        {
            bRefused = true;
            continue;
        }
        bLoaded = true;
        // The vehicle may take less than offered, so progress follows what it accepted.
        Load.LoadedKg += Accepted;
        const bool bLoadDone = Load.TotalKg - Load.LoadedKg <= ClearancePileLeftoverKg;
        if (bLoadDone)
            Load.LoadedKg = Load.TotalKg;
        SweptBatch.Add(LoadType, Accepted, Accepted * Load.SellValuePerKg, GetActorLocation());
        const int32 Count = Load.Props.Num();
        // Rounding down keeps the last prop in view until the load is done: 130 of 300 kg with 5
        // props gives 2.17, so 2 are hidden.
        const int32 ToHide = bLoadDone ? Count : int32(std::floor(Load.LoadedKg / Load.TotalKg * Count));
        while (Load.HiddenProps < ToHide)
        {
            // Goes backwards from the smallest prop, so one stacked on another of the same load
            // disappears before its base.
            UStaticMeshComponent* Prop = Load.Props[Count - Load.HiddenProps - 1];
            if (Prop)
            {
                PlayClunk(Prop->GetComponentLocation());
                Prop->SetVisibility(false);
                Prop->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            }
            ++Load.HiddenProps;
        }
    }
    MissingTypesText = FString::Join(Missing, TEXT(", "));

    // Checked again after loading, so the pile is emptied in the same tick that takes the last of
    // it.
    bool bAllDone = true;
    for (const FLoad& Load : Loads)
        bAllDone = bAllDone && Load.TotalKg - Load.LoadedKg <= ClearancePileLeftoverKg;
    if (!bAnyLeftAtStart || bAllDone)
    {
        State = EClearancePileState::Emptied;
        // Tick returns early from now on and LeaveIdle won't run, so the batch and the sound are
        // finished here.
        FlushSweptBatch();
        FadeOutLoadingSound();
        PlayClunk(GetActorLocation());
        Highlight->SetShown(false);
        SetActorTickEnabled(false);
        return;
    }
    // One accepted load is enough for Loading, even if others were refused. Otherwise a refusal
    // for lack of room outranks a missing waste type.
    State = bLoaded ? EClearancePileState::Loading
                    : (bRefused ? EClearancePileState::TruckFull : EClearancePileState::WrongVehicle);
    if (!bLoaded)
    {
        FadeOutLoadingSound();
        return;
    }
    // Play is called just when the sound isn't running, as calling it on each tick would restart
    // it.
    if (LoadingAudio && !LoadingAudio->IsPlaying() && LoadingAudio->Sound)
        LoadingAudio->Play();
    ClunkTimer -= DeltaSeconds;
    if (ClunkTimer <= 0.f)
    {
        // Varies the gap by 30 percent either way, so a setting of 2 seconds gives 1.4 to 2.6.
        ClunkTimer = Settings->ClearanceClunkSeconds * FMath::FRandRange(0.7f, 1.3f);
        PlayClunk(GetActorLocation());
    }
}

void AHouseClearancePile::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (State == EClearancePileState::Emptied)
        return;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    // Any other pawn leaves C null, which is treated like a van outside the area.
    UCollectionComponent* C = Van ? Van->CollectionSphere : nullptr;
    if (C && IsInsideArea(Van))
        LoadInto(C, DeltaSeconds);
    else
        LeaveIdle();
}

void AHouseClearancePile::BeginPlay()
{
    Super::BeginPlay();
    // Registered for as long as the pile is in play; EndPlay must undo it so that the network
    // doesn't keep a blocker that is gone.
    if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this))
        Roads->RegisterRoadBlocker(this);
}

void AHouseClearancePile::EndPlay(EEndPlayReason::Type Reason)
{
    if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this))
        Roads->UnregisterRoadBlocker(this);
    if (LoadingAudio)
        LoadingAudio->Stop();
    Super::EndPlay(Reason);
}
