#include "Kelpmoor/UI/Screens/RegionMapWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "RegionMap"

KP_IMPLEMENT_CLASS(URegionMapWidget)

FText URegionMapWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "REGIONS");
}

void URegionMapWidget::BuildRows()
{
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (!Settings || Settings->Regions.IsEmpty())
    {
        AddLine(LOCTEXT("NoRegions", "No regions are known yet."), MutedColor);
        return;
    }
    const FName Current = Regions ? Regions->GetCurrentRegionId() : NAME_None;
    for (const FRegionDefinition& Region : Settings->Regions)
    {
        const bool bOpen = Region.bUnlockedFromStart || (Regions && Regions->IsRegionUnlocked(Region.RegionId));
        const FText Name = Region.DisplayName.IsEmpty() ? FText::FromName(Region.RegionId) : Region.DisplayName;
        FString State;
        if (!bOpen)
            State = Region.UnlockFee > 0.f ? FString::Printf("locked (%d to open)", int32(std::lround(Region.UnlockFee))) : FString(TEXT("locked"));
        else
        {
            const float Recovery = Regions ? Regions->GetRegionRecovery(Region.RegionId) : 0.f;
            State = FString::Printf("open, %d %% recovered", int32(std::lround(FMath::Clamp(Recovery, 0.f, 1.f) * 100.f)));
            if (Region.RegionId == Current)
                State += TEXT(" (you are here)");
        }
        AddPair(Name, FText::FromString(State), bOpen ? GoodColor : MutedColor);
        if (!Region.Description.IsEmpty())
            AddLine(Region.Description, MutedColor);
    }
}

#undef LOCTEXT_NAMESPACE
