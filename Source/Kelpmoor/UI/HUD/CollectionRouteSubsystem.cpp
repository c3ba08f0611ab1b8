#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(UCollectionRouteSubsystem)

UCollectionRouteSubsystem* UCollectionRouteSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UCollectionRouteSubsystem>() : nullptr;
}

bool UCollectionRouteSubsystem::CanVehicleCollect(EWasteType WasteType) const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    const UTruckUpgradeComponent* Upgrades = Van ? Van->FindComponentByClass<UTruckUpgradeComponent>() : nullptr;
    return !Upgrades || Upgrades->CanCollectWasteType(WasteType);
}

bool UCollectionRouteSubsystem::IsRouteEnabled() const
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    return User && User->bCollectionRouteEnabled;
}

void UCollectionRouteSubsystem::ToggleRoute()
{
    SetRouteEnabled(!IsRouteEnabled());
}

void UCollectionRouteSubsystem::SetRouteEnabled(bool bEnabled)
{
    if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
    {
        User->bCollectionRouteEnabled = bEnabled;
        User->SaveSettings();
    }
    bRebuildRequested = true;
    if (!bEnabled)
    {
        RouteStops.Reset();
        return;
    }
    RebuildRoute();
    const int32 Stops = RouteStops.Num();
    LastRouteMessage =
        Stops > 0 ? FString::Printf("Collection route on - %d stop%s nearby (choose what it covers on the Map Filters screen, N)",
                                    Stops, Stops == 1 ? "" : "s")
                  : FString(TEXT("Collection route on - nothing this vehicle can collect nearby right now"));
}

void UCollectionRouteSubsystem::RescanTargets()
{
    Targets.Reset();
    if (UWorld* World = GetWorld())
    {
        for (TActorIterator<ACollectibleItem> It(World); It; ++It)
        {
            if (IsValid(*It))
            {
                Targets.Add(*It);
            }
        }
    }
    bTargetsStale = false;
}

void UCollectionRouteSubsystem::RebuildRoute()
{
    RescanTargets();
    RouteStops.Reset();
    for (const TWeakObjectPtr<ACollectibleItem>& Weak : Targets)
    {
        const ACollectibleItem* Item = Weak.Get();
        if (Item && Item->CanBeCollected() && CanVehicleCollect(Item->WasteType))
        {
            RouteStops.Add(Weak);
        }
    }
    bRebuildRequested = false;
}

TArray<EWasteType> UCollectionRouteSubsystem::GetTargetWasteTypes()
{
    if (bTargetsStale || Targets.Num() == 0)
    {
        RescanTargets();
    }
    TArray<bool> Present;
    Present.SetNum(StaticEnum<EWasteType>()->NumEnums());
    for (const TWeakObjectPtr<ACollectibleItem>& Weak : Targets)
    {
        const ACollectibleItem* Item = Weak.Get();
        if (Item && Item->CanBeCollected() && Present.IsValidIndex(int32(Item->WasteType)))
        {
            Present[int32(Item->WasteType)] = true;
        }
    }
    TArray<EWasteType> Types;
    for (int32 Index = 0; Index < Present.Num(); ++Index)
    {
        if (Present[Index])
        {
            Types.Add(EWasteType(Index));
        }
    }
    return Types;
}
