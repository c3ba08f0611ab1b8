/*
 * Decides by elimination: missing context and ids without the "Material." prefix pass at once, and
 * other ids need a producer, with the production subsystem asked before the world is searched.
 */
#include "Kelpmoor/Sites/DeliveryTargets.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"

bool IsDeliveryTargetUnlocked(const UGameInstance* Instance, FName CommodityId)
{
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    // World is null whenever Instance is, so this test also covers the Instance call further down.
    if (!World || !Regions || Regions->Regions.Num() == 0)
    {
        return true;
    }
    if (!CommodityId.ToString().StartsWith(TEXT("Material.")))
    {
        return true;
    }
    if (const UProductionSubsystem* Production = Instance->GetSubsystem<UProductionSubsystem>())
    {
        if (Production->ProducesCommodity(CommodityId))
        {
            return true;
        }
    }
    for (TActorIterator<AProcessingFacilityBase> It(World); It; ++It)
    {
        // The match is on what a facility puts out.
        if (It->OutputCommodityId == CommodityId)
        {
            return true;
        }
    }
    return false;
}
