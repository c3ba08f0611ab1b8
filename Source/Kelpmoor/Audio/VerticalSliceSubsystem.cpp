/*
 * Applies the demo's overrides once when the game instance starts, by writing into the mutable
 * default objects of other settings classes, and later opens the closing screen. A swept pile
 * arrives through the static NotifyBlockerPileSwept, which finds the subsystem and checks
 * bEndShown before it calls ShowEndScreen. With the demo switched off, neither the overrides nor
 * that notification do anything.
 */
#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/Screens/VerticalSliceEndWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UVerticalSliceSubsystem)

void UVerticalSliceSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    const UVerticalSliceSettings* Slice = GetDefault<UVerticalSliceSettings>();
    if (!Slice->bVerticalSlice) return;
    // For this run only: nothing of it is saved.
    GetMutableDefault<URegionSettings>()->ApplyVerticalSliceOverrides();
    // Only the entry of this one vehicle type is written; the rest of the price table stays as
    // configured.
    if (Slice->RoadSweeperPrice > 0.f)
        GetMutableDefault<UTruckYardSettings>()->BasePurchasePriceByType.Add(EVehicleType::RoadSweeper, Slice->RoadSweeperPrice);
    if (Slice->StartingMoney > 0.f) GetMutableDefault<UDialogueSettings>()->StartingMoney = Slice->StartingMoney;
}

void UVerticalSliceSubsystem::NotifyBlockerPileSwept(const UObject* WorldContext)
{
    if (!GetDefault<UVerticalSliceSettings>()->bVerticalSlice) return;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    UVerticalSliceSubsystem* Slice = Instance ? Instance->GetSubsystem<UVerticalSliceSubsystem>() : nullptr;
    // The once-per-run check sits here and not in ShowEndScreen, so ConsoleShowEnd can open the
    // screen again, and also with the demo switched off.
    if (Slice && !Slice->bEndShown) Slice->ShowEndScreen();
}

void UVerticalSliceSubsystem::ShowEndScreen()
{
    UGameInstance* Instance = GetGameInstance();
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI) return;
    // Only a screen that really opened counts: without a root yet the next sweeping step tries again.
    if (!UI->PushModal(UVerticalSliceEndWidget::StaticClass())) return;
    bEndShown = true;
    UE_LOG(LogKelpmoor, Display, TEXT("Demo complete: the end screen is shown"));
}

void UVerticalSliceSubsystem::ConsoleShowEnd(UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UVerticalSliceSubsystem* Slice = Instance ? Instance->GetSubsystem<UVerticalSliceSubsystem>() : nullptr)
        Slice->ShowEndScreen();
}
