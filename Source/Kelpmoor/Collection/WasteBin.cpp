#include "Kelpmoor/Collection/WasteBin.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"

KP_BEGIN_CLASS(AWasteBin)
KP_PROPERTY(CurrentFillKg, Editable)
KP_PROPERTY(MaxCapacityKg, Editable)
KP_PROPERTY(LocalReputation, Editable)
KP_PROPERTY(bIsOverflowBin, Editable)
KP_PROPERTY(LocationDisplayName, Editable)
KP_END_CLASS()

namespace
{
constexpr float KnockOverImpulse = 60000.f;
}

AWasteBin::AWasteBin()
{
    WeightKg = 0.f;
}

void AWasteBin::BeginPlay()
{
    Super::BeginPlay();
    UWorldStateSaveSubsystem::ApplySavedBinState(this);
    HomeLocation = GetActorLocation();
    bHomeSet = true;
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        Areas->RegisterBin(this);
    }
}

void AWasteBin::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        Areas->UnregisterBin(this);
    }
    Super::EndPlay(EndPlayReason);
}

bool AWasteBin::IsAwayFromHome() const
{
    if (!bHomeSet)
    {
        return false;
    }
    const FVector Offset = GetActorLocation() - HomeLocation;
    return Offset.X * Offset.X + Offset.Y * Offset.Y > double(HomeToleranceCm) * HomeToleranceCm;
}

bool AWasteBin::KnockOver(const FVector& PushDirection, float Strength)
{
    if (!ItemMesh || !ItemMesh->IsSimulatingPhysics() || IsActorBeingDestroyed() || bPutAway || IsAwayFromHome())
    {
        return false;
    }
    const float Amount = FMath::Clamp(Strength, 0.f, 1.f);
    FVector Flat(PushDirection.X, PushDirection.Y, 0.0);
    const double Length = Flat.Size();
    if (Length > 1e-6)
    {
        Flat = Flat / Length;
        ItemMesh->AddImpulse(Flat * double(KnockOverImpulse * Amount), NAME_None, false);
    }
    LastSpilledKg = CurrentFillKg * Amount;
    CurrentFillKg -= LastSpilledKg;
    return true;
}
