#include "Kelpmoor/UI/Screens/RegionMapWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Regions/FastTravelSettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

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
            State = Region.UnlockFee > 0.f ? FString::Printf("locked (%s to open)", *FormatMoney(Region.UnlockFee, 0)) : FString(TEXT("locked"));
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
    // The way to the fast-travel screen, with its key.
    const UFastTravelSettings* Travel = GetDefault<UFastTravelSettings>();
    const FKey Key = Travel && Travel->ScreenKey.IsValid() ? Travel->ScreenKey : EKeys::F8;
    USorvoMenuButton* FastTravel = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    FastTravel->SetLabel(FText::Format(LOCTEXT("FastTravel", "FAST TRAVEL ({0})"), Key.GetDisplayName()));
    FastTravel->OnClicked().AddWeakLambda(this, [this] {
        UGameInstance* Owner = UGameplayStatics::GetGameInstance(this);
        USorvoUISubsystem* UI = Owner ? Owner->GetSubsystem<USorvoUISubsystem>() : nullptr;
        CloseScreen();
        if (UI) UI->PushScreen(UFastTravelWidget::StaticClass());
    });
    AddRowWidget(FastTravel);
}

#undef LOCTEXT_NAMESPACE
