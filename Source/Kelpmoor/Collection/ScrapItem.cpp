/*
 * Fills a scrap item from its row of the scrap item types and runs its cycle of being collected,
 * hidden and brought back. ApplyScrapType copies the row on construction and again in BeginPlay,
 * which then stores the transform to return to. Collect either destroys the actor or hides it
 * through SetAwaitingRespawn and starts a timer; RespawnTick shows it again, or sets the timer
 * anew while the player is near. Meanwhile bAwaitingRespawn makes CanBeCollected answer false.
 */
#include "Kelpmoor/Collection/ScrapItem.h"

#include "Engine/Core/Crc.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/ScrapItemSettings.h"

KP_BEGIN_CLASS(AScrapItem)
KP_PROPERTY(ScrapType, Editable)
KP_PROPERTY(Variant, Editable)
KP_PROPERTY(bRespawns, Editable)
KP_END_CLASS()

AScrapItem::AScrapItem()
{
    WasteType = EWasteType::Metal;
    GroundRestOffset = 0.f;
    // Until a type's variant mesh loads, an appliance-sized box.
    SetPlaceholderMesh(FVector(0.6, 0.6, 0.85));
}

TArray<FString> AScrapItem::GetScrapTypeOptions() const
{
    TArray<FString> Options;
    for (const FScrapItemType& Type : GetDefault<UScrapItemSettings>()->ItemTypes)
    {
        Options.Add(Type.Id.ToString());
    }
    return Options;
}

int32 AScrapItem::ChooseVariant(int32 InVariant, const FVector& Location, int32 VariantCount)
{
    if (VariantCount <= 0)
    {
        return 0;
    }
    int32 Index = InVariant;
    // A negative index is replaced by a checksum of the position in 10 cm steps, so the same spot
    // keeps the same variant: X = 123 becomes 12 and X = 127 becomes 13.
    if (Index < 0)
    {
        const int32 Key[3] = {int32(FMath::FloorToDouble(Location.X / 10.0 + 0.5)),
                              int32(FMath::FloorToDouble(Location.Y / 10.0 + 0.5)), VariantCount};
        Index = int32(FCrc::MemCrc32(Key, sizeof(Key), 0));
    }
    // The checksum can be negative as an int32 and % keeps the sign, so the count is added before
    // a second %: -7 with 3 variants goes to -1, then 2. An explicit index past the end wraps too.
    return ((Index % VariantCount) + VariantCount) % VariantCount;
}

// An unknown ScrapType leaves the current values and mesh untouched, and a type without a loadable
// variant keeps the mesh but still sets the values.
void AScrapItem::ApplyScrapType()
{
    const FScrapItemType* Type = GetDefault<UScrapItemSettings>()->FindItemType(ScrapType);
    if (!Type)
    {
        return;
    }
    WeightKg = Type->WeightKg;
    SellValue = Type->SellValue;
    ExpReward = Type->ExpReward;
    CollectSeconds = Type->CollectSeconds;
    const int32 Count = Type->Variants.Num();
    if (Count > 0 && Mesh)
    {
        if (UStaticMesh* VariantMesh = Type->Variants[ChooseVariant(Variant, GetActorLocation(), Count)].LoadSynchronous())
        {
            Mesh->SetStaticMesh(VariantMesh);
            Mesh->SetRelativeScale3D(FVector(1.0, 1.0, 1.0));
        }
    }
}

void AScrapItem::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyScrapType();
}

void AScrapItem::BeginPlay()
{
    // Comes before the base class so that its BeginPlay finds the type's values. The home
    // transform is read afterwards and so includes any move made there.
    ApplyScrapType();
    Super::BeginPlay();
    HomeTransform = GetActorTransform();
}

void AScrapItem::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(RespawnTimer);
    }
    Super::EndPlay(EndPlayReason);
}

FName AScrapItem::GetBreakdownItemId() const
{
    return BreakdownItemId.IsNone() ? ScrapType : BreakdownItemId;
}

void AScrapItem::Collect()
{
    const UScrapItemSettings* Settings = GetDefault<UScrapItemSettings>();
    UWorld* World = GetWorld();
    if (!bRespawns || Settings->RespawnMinutesMax <= 0.f || !World)
    {
        Destroy();
        return;
    }
    SetAwaitingRespawn(true);
    // If the minimum exceeds the maximum, Lo is the maximum, the random span is zero and the delay
    // is that maximum. With 20 and 40 minutes and a draw of 0.5 the delay is 1200 + 600 = 1800
    // seconds.
    const float Lo = FMath::Min(Settings->RespawnMinutesMin, Settings->RespawnMinutesMax);
    LastRespawnDelaySeconds =
        FMath::Max(Lo * 60.f + FMath::FRand() * (Settings->RespawnMinutesMax - Lo) * 60.f, 1.f);
    World->GetTimerManager().SetTimer(RespawnTimer, this, &AScrapItem::RespawnTick, LastRespawnDelaySeconds, false);
}

void AScrapItem::SetAwaitingRespawn(bool bAwaiting)
{
    if (bAwaiting)
    {
        bAwaitingRespawn = true;
        if (Mesh)
        {
            // Physics stops before collision goes, since a simulated body without collision would
            // fall through the ground.
            Mesh->SetSimulatePhysics(false);
        }
        SetActorEnableCollision(false);
        SetActorHiddenInGame(true);
        const FVector Here = GetActorLocation();
        // Bodies at rest against this item may be asleep and would hang in the air once it is
        // gone, so neighbours within 4 m are woken.
        for (TActorIterator<AScrapItem> It(GetWorld()); It; ++It)
        {
            AScrapItem* Other = *It;
            if (Other != this && IsValid(Other) && !Other->bAwaitingRespawn &&
                FVector::DistSquared(Other->GetActorLocation(), Here) <= 400.0 * 400.0 && Other->Mesh)
            {
                Other->Mesh->WakeAllRigidBodies();
            }
        }
        return;
    }
    bAwaitingRespawn = false;
    SetActorTransform(HomeTransform, false, nullptr, ETeleportType::ResetPhysics);
    SetActorHiddenInGame(false);
    SetActorEnableCollision(true);
    if (Mesh)
    {
        Mesh->SetSimulatePhysics(true);
        Mesh->SetMassOverrideInKg(NAME_None, WeightKg, true);
        Mesh->WakeAllRigidBodies();
    }
}

void AScrapItem::RespawnTick()
{
    UWorld* World = GetWorld();
    const APawn* Player = World ? UGameplayStatics::GetPlayerPawn(World, 0) : nullptr;
    const double Clearance = GetDefault<UScrapItemSettings>()->RespawnPlayerClearanceCm;
    // Inside the clearance (90 m by default) the item stays hidden and the check repeats every 30
    // seconds.
    if (Player && FVector::DistSquared(Player->GetActorLocation(), HomeTransform.GetLocation()) <= Clearance * Clearance)
    {
        World->GetTimerManager().SetTimer(RespawnTimer, this, &AScrapItem::RespawnTick, 30.f, false);
        return;
    }
    SetAwaitingRespawn(false);
}
