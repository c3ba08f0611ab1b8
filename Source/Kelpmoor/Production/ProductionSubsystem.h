#pragma once
// The production chain: owned sites, their lines and jobs, orders, couriers and rebuild projects.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Kelpmoor/Types/ProductionRecords.h"

class AWasteDropOffPointBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnProductionMessage, const FString&, Message, const FLinearColor&, Color);

class UProductionSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(UProductionSubsystem, UGameInstanceSubsystem)

public:
    static UProductionSubsystem* Get(const UObject* WorldContext);

    FOnProductionMessage OnProductionMessage;

    // All production state, saved as "production".
    FProductionSaveData Data;
    // The production site each facility (by the drop-off's name) feeds.
    TMap<FName, FName> SiteByFacility;
    // Only while set does the chain tick.
    bool bTickEnabled = false;

    void Tick(float DeltaTime) override;
    bool IsTickable() const override;

    // The roll-over: orders past their last day lapse.
    void AdvanceDay(int32 Day);
    int32 GetActiveJobCount(FName SiteId) const;
    // 1 when complete, 1 - left / max(total, 1) while building, 0 before.
    float GetRebuildBuildProgress(FName RebuildId) const;
    ERebuildStage GetRebuildStage(FName RebuildId) const;
    // Completed rebuilds whose project is in the settings and lies in the region (None: any region).
    int32 CountCompletedRebuilds(FName RegionId) const;
    bool IsSiteOwned(FName SiteId) const;
    // Flips process-or-sell of the owned site linked to the facility; false when none is linked.
    bool ToggleUnloadMode(AWasteDropOffPointBase* DropOff);

    void SaveProduction();

    // The market's price per tonne of a commodity the chain makes or holds.
    float GetUnitValue(FName CommodityId) const;
    // Sells Kg of stock at the market price through the funds path and reports the tonnes to the market;
    // returns the money paid.
    float SellStock(FName CommodityId, float Kg);

protected:
    const FRebuildState* FindRebuild(FName RebuildId) const;
    FProductionSiteState* FindSite(FName SiteId);
};
