#include "Kelpmoor/Production/ProductionSubsystem.h"

#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_BEGIN_CLASS(UProductionSubsystem)
KP_PROPERTY(Data, Plain)
KP_END_CLASS()

UProductionSubsystem* UProductionSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UProductionSubsystem>() : nullptr;
}

void UProductionSubsystem::Tick(float DeltaTime)
{
}

bool UProductionSubsystem::IsTickable() const
{
    return bTickEnabled && !IsTemplate();
}

void UProductionSubsystem::AdvanceDay(int32 Day)
{
    const int32 Before = Data.Orders.Num();
    Data.Orders.RemoveAll([Day](const FProductionOrder& Order) { return Order.LastDay < Day; });
    Data.OrdersDay = Day;
    if (Data.Orders.Num() != Before)
    {
        SaveProduction();
    }
}

int32 UProductionSubsystem::GetActiveJobCount(FName SiteId) const
{
    int32 Count = 0;
    for (const FProductionJob& Job : Data.Jobs)
    {
        Count += Job.SiteId == SiteId ? 1 : 0;
    }
    return Count;
}

const FRebuildState* UProductionSubsystem::FindRebuild(FName RebuildId) const
{
    return Data.Rebuilds.FindByPredicate([RebuildId](const FRebuildState& R) { return R.RebuildId == RebuildId; });
}

float UProductionSubsystem::GetRebuildBuildProgress(FName RebuildId) const
{
    const FRebuildState* State = FindRebuild(RebuildId);
    switch (FRebuildState::GetStage(State))
    {
    case ERebuildStage::Complete:
        return 1.f;
    case ERebuildStage::Building:
    {
        const FRebuildProjectDef* Def = GetDefault<UProductionSettings>()->FindRebuild(RebuildId);
        const float Total = FMath::Max(Def ? Def->BuildSeconds : 1.f, 1.f);
        return FMath::Clamp(1.f - State->BuildSecondsLeft / Total, 0.f, 1.f);
    }
    default:
        return 0.f;
    }
}

ERebuildStage UProductionSubsystem::GetRebuildStage(FName RebuildId) const
{
    return FRebuildState::GetStage(FindRebuild(RebuildId));
}

FProductionSiteState* UProductionSubsystem::FindSite(FName SiteId)
{
    return Data.Sites.FindByPredicate([SiteId](const FProductionSiteState& S) { return S.SiteId == SiteId; });
}

bool UProductionSubsystem::IsSiteOwned(FName SiteId) const
{
    return Data.Sites.ContainsByPredicate([SiteId](const FProductionSiteState& S) { return S.SiteId == SiteId; });
}

bool UProductionSubsystem::ToggleUnloadMode(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff)
    {
        return false;
    }
    const FName* SiteId = SiteByFacility.Find(DropOff->GetFName());
    FProductionSiteState* Site = SiteId ? FindSite(*SiteId) : nullptr;
    if (!Site)
    {
        return false;
    }
    Site->bProcessMode = !Site->bProcessMode;
    SaveProduction();
    return true;
}

void UProductionSubsystem::SaveProduction()
{
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveProduction(Data);
    }
}

float UProductionSubsystem::GetUnitValue(FName CommodityId) const
{
    const UWasteMarketSubsystem* Market = GetGameInstance() ? GetGameInstance()->GetSubsystem<UWasteMarketSubsystem>() : nullptr;
    return Market ? Market->GetCurrentPricePerTon(CommodityId) : 0.f;
}

float UProductionSubsystem::SellStock(FName CommodityId, float Kg)
{
    if (!(Kg > 0.f))
    {
        return 0.f;
    }
    const float Value = GetUnitValue(CommodityId) * Kg * 0.001f;
    float Paid = 0.f;
    if (USorvoEconomySubsystem* Economy = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        Paid = Economy->AddCreditsWithCategory(Value, ECompanyTransactionCategory::Processing,
                                               FString::Printf(TEXT("Stock sold: %s"), *CommodityId.ToString()));
    }
    if (UWasteMarketSubsystem* Market = GetGameInstance() ? GetGameInstance()->GetSubsystem<UWasteMarketSubsystem>() : nullptr)
    {
        Market->ReportDelivery(CommodityId, Kg);
    }
    return Paid;
}

int32 UProductionSubsystem::CountCompletedRebuilds(FName RegionId) const
{
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    int32 Count = 0;
    for (const FRebuildState& Rebuild : Data.Rebuilds)
    {
        const FRebuildProjectDef* Project = Rebuild.bComplete ? Settings->FindRebuild(Rebuild.RebuildId) : nullptr;
        Count += Project && (RegionId.IsNone() || Project->RegionId == RegionId) ? 1 : 0;
    }
    return Count;
}
