#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUD/PlayerAlertSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#define LOCTEXT_NAMESPACE "Alerts"

KP_IMPLEMENT_CLASS(UUrgentAlertHUDWidget)

namespace
{
float GroundDistance(const FVector& A, const FVector& B)
{
    return float(FVector::Dist2D(A, B));
}

FVector RootLocation(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

AActor* FindNearestOfClass(const UWorld* World, UClass* Class, const FVector& Location, float& DistanceCm)
{
    DistanceCm = std::numeric_limits<float>::max();
    AActor* Best = nullptr;
    if (!World) return nullptr;
    for (TActorIterator<AActor> It(World, Class); It; ++It)
    {
        AActor* Actor = *It;
        if (!Actor || Actor->IsActorBeingDestroyed() || Actor->IsPendingKill()) continue;
        const float D = GroundDistance(Location, RootLocation(Actor));
        if (D < DistanceCm)
        {
            DistanceCm = D;
            Best = Actor;
        }
    }
    return Best;
}

int32 Percent(float Fraction)
{
    return int32(std::floor(Fraction * 100.f + 0.5f));
}

// "{0} - {1}" of a place's name and distance, or empty without the place.
FText PlaceLine(const FText& Name, const AActor* Place, float DistanceCm)
{
    if (!Place) return FText::GetEmpty();
    return FText::Format(FText::AsCultureInvariant(TEXT("{0} - {1}")), Name, FormatAlertDistance(DistanceCm));
}

USoundBase* StingOf(const UPlayerAlertSettings* Settings, EUrgentAlertKind Kind)
{
    const TSoftObjectPtr<USoundBase>* Sting = nullptr;
    switch (Kind)
    {
    case EUrgentAlertKind::FuelEmpty: Sting = &Settings->FuelEmptySting; break;
    case EUrgentAlertKind::EngineDead: Sting = &Settings->EngineDeadSting; break;
    case EUrgentAlertKind::Exhausted:
    case EUrgentAlertKind::Tired: Sting = &Settings->TiredSting; break;
    case EUrgentAlertKind::HopperFull: Sting = &Settings->HopperFullSting; break;
    case EUrgentAlertKind::HeavyDamage: Sting = &Settings->HeavyDamageSting; break;
    case EUrgentAlertKind::ContainerFull: Sting = &Settings->ContainerFullSting; break;
    case EUrgentAlertKind::FuelLow: Sting = &Settings->FuelLowSting; break;
    case EUrgentAlertKind::HopperNearlyFull: Sting = &Settings->HopperNearlyFullSting; break;
    }
    return Sting && !Sting->IsNull() ? Sting->LoadSynchronous() : nullptr;
}
} // namespace

void AddUrgentAlert(TArray<FUrgentAlert>& OutAlerts, EUrgentAlertKind Kind, bool bCritical, const FText& Title, const FText& Detail)
{
    FUrgentAlert Alert;
    Alert.Kind = Kind;
    Alert.bCritical = bCritical;
    Alert.Title = Title;
    Alert.Detail = Detail;
    OutAlerts.Add(Alert);
}

AActor* FindNearestMechanicWorkshop(const UWorld* World, const FVector& Location, float& DistanceCm)
{
    return FindNearestOfClass(World, AMechanicWorkshop::StaticClass(), Location, DistanceCm);
}

AActor* FindNearestPetrolStation(const UWorld* World, const FVector& Location, float& DistanceCm)
{
    return FindNearestOfClass(World, APetrolStationBase::StaticClass(), Location, DistanceCm);
}

AActor* FindNearestTruckYard(const UWorld* World, const FVector& Location, float& DistanceCm)
{
    return FindNearestOfClass(World, ATruckYardBase::StaticClass(), Location, DistanceCm);
}

FText FormatAlertDistance(float DistanceCm)
{
    const double Metres = double(DistanceCm) * 0.01;
    if (Metres >= 1000.0) return FText::AsCultureInvariant(FString::Printf(TEXT("%.1f km"), Metres * 0.001));
    const int32 Rounded = std::max(10, int32(std::floor(Metres / 10.0 + 0.5)) * 10);
    return FText::AsCultureInvariant(FString::Printf(TEXT("%d m"), Rounded));
}

void SortUrgentAlerts(TArray<FUrgentAlert>& Alerts)
{
    std::sort(Alerts.begin(), Alerts.end(), [](const FUrgentAlert& A, const FUrgentAlert& B) { return uint8(A.Kind) < uint8(B.Kind); });
}

bool UUrgentAlertHUDWidget::GatherUrgentAlerts(FUrgentAlertState& State, APawn* Pawn, TArray<FUrgentAlert>& OutAlerts)
{
    OutAlerts.Reset();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    UWorld* World = Van ? Van->GetWorld() : nullptr;
    if (!Van || !World) return false;
    const UPlayerAlertSettings* Settings = GetDefault<UPlayerAlertSettings>();
    const FVector L = RootLocation(Van);

    // Fuel.
    if (const UTruckFuelComponent* Tank = Van->GetFuelComponent())
    {
        const float Max = Tank->GetMaxFuel();
        const float F = Max > 0.0001f ? Tank->GetCurrentFuel() / Max : 0.f;
        State.bFuelEmpty = Tank->GetCurrentFuel() <= 0.0001f;
        if (!State.bFuelEmpty) State.bFuelLow = State.bFuelLow ? F < Settings->FuelLowClear : F <= Settings->FuelLowRaise;
        const FText FuelWord = Tank->IsElectric() ? LOCTEXT("Charge", "Charge") : LOCTEXT("Fuel", "Fuel");
        if (State.bFuelEmpty)
        {
            AddUrgentAlert(OutAlerts, EUrgentAlertKind::FuelEmpty, true, FText::Format(LOCTEXT("FuelEmpty", "Out of {0}"), FuelWord),
                           LOCTEXT("FuelEmptyDetail", "Call for recovery to get back to the yard"));
        }
        else if (State.bFuelLow)
        {
            float Distance = 0.f;
            const AActor* Station = FindNearestPetrolStation(World, L, Distance);
            AddUrgentAlert(OutAlerts, EUrgentAlertKind::FuelLow, false,
                           FText::Format(LOCTEXT("FuelLow", "{0} low ({1}%)"), FuelWord, FText::AsNumber(Percent(F))),
                           PlaceLine(LOCTEXT("PetrolStation", "Petrol Station"), Station, Distance));
        }
    }
    else
    {
        State.bFuelEmpty = false;
        State.bFuelLow = false;
    }

    // Damage.
    if (const UVehicleDamageComponent* Damage = Van->GetDamageComponent())
    {
        const float D = Damage->GetDamageState().Major;
        const UVehicleDamageSettings* DamageSettings = Damage->GetSettings();
        const float T = DamageSettings ? DamageSettings->HeavyEngineDamage : 1.f;
        State.bEngineDead = D >= 0.999f;
        if (!State.bEngineDead) State.bHeavyDamage = State.bHeavyDamage ? D >= T - Settings->HeavyDamageClearMargin : D >= T;
        if (State.bEngineDead)
        {
            AddUrgentAlert(OutAlerts, EUrgentAlertKind::EngineDead, true, LOCTEXT("EngineDead", "Engine wrecked"),
                           LOCTEXT("EngineDeadDetail", "Call for a tow to the Mechanic Workshop"));
        }
        else if (State.bHeavyDamage)
        {
            float Distance = 0.f;
            const AActor* Workshop = FindNearestMechanicWorkshop(World, L, Distance);
            AddUrgentAlert(OutAlerts, EUrgentAlertKind::HeavyDamage, false,
                           FText::Format(LOCTEXT("HeavyDamage", "Heavy damage ({0}%) - speed limited"), FText::AsNumber(Percent(D))),
                           PlaceLine(LOCTEXT("Workshop", "Mechanic Workshop"), Workshop, Distance));
        }
    }

    // Tiredness.
    if (const UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(World->GetGameInstance()))
    {
        const float Tired = Tiredness->GetCurrentTiredness();
        const float S = GetDefault<UTirednessSettings>()->SleepChanceThreshold;
        State.bExhausted = State.bExhausted ? Tired >= S - (Settings->TiredRaise - Settings->TiredClear) : Tired >= S;
        if (!State.bExhausted) State.bTired = State.bTired ? Tired >= Settings->TiredClear : Tired >= Settings->TiredRaise;
        if (State.bExhausted || State.bTired)
        {
            float Distance = 0.f;
            const AActor* Yard = FindNearestTruckYard(World, L, Distance);
            const FText Rest = PlaceLine(LOCTEXT("RestAtYard", "Rest at the Truck Yard"), Yard, Distance);
            if (State.bExhausted)
                AddUrgentAlert(OutAlerts, EUrgentAlertKind::Exhausted, true,
                               LOCTEXT("Exhausted", "Exhausted - you may fall asleep at the wheel"), Rest);
            else
                AddUrgentAlert(OutAlerts, EUrgentAlertKind::Tired, false,
                               FText::Format(LOCTEXT("Tired", "Getting tired ({0}%)"), FText::AsNumber(int32(std::floor(Tired + 0.5f)))),
                               Rest);
        }
    }

    // Hopper.
    const UCollectionComponent* Collection = Van->GetCollectionComponent();
    const USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent();
    if (Collection && Movement)
    {
        const float Capacity = std::max(Movement->GetMaxGrossVehicleWeightKg() - Movement->VehicleMassKg, 1.f);
        const float H = Collection->GetTotalCargoWeightKg() / Capacity;
        State.bHopperFull = State.bHopperFull ? H >= Settings->HopperFull - 0.02f : H >= Settings->HopperFull;
        if (!State.bHopperFull)
            State.bHopperNearlyFull = State.bHopperNearlyFull ? H >= Settings->HopperNearlyFullClear : H >= Settings->HopperNearlyFullRaise;
        if (State.bHopperFull || State.bHopperNearlyFull)
        {
            FText Unload;
            if (UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(World))
                for (const FWayfindingTarget& Target : Wayfinding->GetTargets(Van))
                    if (Target.Kind == EWayfindingTargetKind::Load)
                    {
                        Unload = FText::Format(LOCTEXT("UnloadAt", "Unload at {0} - {1}"), Target.Title, FormatAlertDistance(Target.Distance));
                        break;
                    }
            if (State.bHopperFull)
                AddUrgentAlert(OutAlerts, EUrgentAlertKind::HopperFull, true, LOCTEXT("HopperFull", "Hopper full - can't collect any more"),
                               Unload);
            else
                AddUrgentAlert(OutAlerts, EUrgentAlertKind::HopperNearlyFull, false,
                               FText::Format(LOCTEXT("HopperNearlyFull", "Hopper {0}% full"), FText::AsNumber(Percent(H))), Unload);
        }
    }

    // Full containers waiting for collection.
    if (const UContainerHaulageSubsystem* Haulage = UGameInstance::GetSubsystem<UContainerHaulageSubsystem>(World->GetGameInstance()))
    {
        int32 Count = 0;
        const FContainerHaulJob* Nearest = nullptr;
        float NearestDistance = std::numeric_limits<float>::max();
        for (const FContainerHaulJob& Job : Haulage->Jobs)
        {
            if (Job.State == EHaulJobState::InTransit || !Job.SupplyResourceId.IsNone()) continue;
            ++Count;
            if (const AWasteDropOffPointBase* Bay = Job.SourceBay.Get())
            {
                const float D = GroundDistance(L, RootLocation(Bay));
                if (D < NearestDistance)
                {
                    NearestDistance = D;
                    Nearest = &Job;
                }
            }
        }
        State.bContainerFull = Count > 0;
        if (Count > 0)
        {
            const FText Title = Count == 1 ? LOCTEXT("ContainerFull", "CONTAINER FULL - collect it")
                                           : FText::Format(LOCTEXT("ContainersFull", "{0} CONTAINERS FULL - collect them"),
                                                           FText::AsNumber(Count));
            FText Where;
            if (Nearest)
                Where = FText::Format(FText::AsCultureInvariant(TEXT("{0} - {1}")),
                                      FText::AsCultureInvariant(Nearest->ContainerName.IsEmpty() ? FString(TEXT("Container")) : Nearest->ContainerName),
                                      FormatAlertDistance(NearestDistance));
            AddUrgentAlert(OutAlerts, EUrgentAlertKind::ContainerFull, true, Title, Where);
        }
    }
    else
    {
        State.bContainerFull = false;
    }

    SortUrgentAlerts(OutAlerts);
    return true;
}

void UUrgentAlertHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (WidgetTree->RootWidget) return;
    auto* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    Stack = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Stack")));
    UCanvasPanelSlot* StackSlot = Canvas->AddChildToCanvas(Stack);
    StackSlot->SetAnchors(FAnchors(0.5f, 0.f));
    StackSlot->SetAlignment(FVector2D(0.5, 0.0));
    StackSlot->SetPosition(FVector2D(0.0, 120.0));
    StackSlot->SetAutoSize(true);
    // The widget keeps ticking while no card shows; only the cards come and go.
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

TArray<FString> UUrgentAlertHUDWidget::GetShownCardTexts() const
{
    TArray<FString> Texts;
    if (GetVisibility() == ESlateVisibility::Collapsed) return Texts;
    for (const FAlertCard& Card : Cards)
        Texts.Add(Card.Title->GetText().ToString() + TEXT(" | ") + Card.Detail->GetText().ToString());
    return Texts;
}

void UUrgentAlertHUDWidget::PlaySting(EUrgentAlertKind Kind)
{
    const UPlayerAlertSettings* Settings = GetDefault<UPlayerAlertSettings>();
    if (ClockSeconds - LastStingSeconds < Settings->MinSecondsBetweenStings) return;
    if (const double* Last = LastStingByKind.Find(Kind); Last && ClockSeconds - *Last < Settings->SameAlertRepeatSeconds) return;
    LastStingSeconds = ClockSeconds;
    LastStingByKind.Add(Kind, ClockSeconds);
    if (USoundBase* Sound = StingOf(Settings, Kind)) UGameplayStatics::PlaySound2D(this, Sound, Settings->StingVolume);
}

void UUrgentAlertHUDWidget::RebuildCards()
{
    if (!Stack) return;
    const int32 Shown = std::min(Alerts.Num(), MaxCards);
    bool bSame = Shown == Cards.Num();
    for (int32 I = 0; bSame && I < Shown; ++I)
        bSame = Cards[I].Kind == Alerts[I].Kind && Cards[I].Title->GetText().EqualTo(Alerts[I].Title) &&
                Cards[I].Detail->GetText().EqualTo(Alerts[I].Detail);
    if (bSame) return;

    TArray<FAlertCard> Old = Cards;
    Cards.Reset();
    CriticalCards.Reset();
    Stack->ClearChildren();
    for (int32 I = 0; I < Shown; ++I)
    {
        const FUrgentAlert& Alert = Alerts[I];
        FAlertCard Card;
        Card.Kind = Alert.Kind;
        Card.bCritical = Alert.bCritical;
        const FAlertCard* Before = Old.FindByPredicate([&Alert](const FAlertCard& C) { return C.Kind == Alert.Kind; });
        Card.ShownAt = Before ? Before->ShownAt : ClockSeconds;
        Card.Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
        FSlateBrush Brush = MakeColorBrush(Alert.bCritical ? FLinearColor(0.35f, 0.04f, 0.04f, 0.88f) : FLinearColor(0.12f, 0.09f, 0.02f, 0.85f),
                                           ESlateBrushDrawType::RoundedBox);
        Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(6, 6, 6, 6),
                                                           FSlateColor(Alert.bCritical ? FLinearColor(1.f, 0.3f, 0.25f, 0.9f)
                                                                                       : FLinearColor(1.f, 0.75f, 0.1f, 0.8f)),
                                                           1.5f);
        Card.Card->SetBrush(Brush);
        Card.Card->SetPadding(FMargin(16.f, 8.f, 16.f, 8.f));
        auto* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Card.Card->SetContent(Column);
        Card.Title = MakeHUDTextBlock(WidgetTree, 16, Alert.bCritical ? FLinearColor(1.f, 0.45f, 0.4f, 1.f) : FLinearColor(1.f, 0.8f, 0.3f, 1.f), true);
        Card.Title->SetText(Alert.Title);
        Card.Title->SetJustification(ETextJustify::Center);
        Column->AddChildToVerticalBox(Card.Title)->SetHorizontalAlignment(HAlign_Center);
        Card.Detail = MakeHUDTextBlock(WidgetTree, 12, FLinearColor(0.92f, 0.92f, 0.92f, 1.f), false);
        Card.Detail->SetText(Alert.Detail);
        Card.Detail->SetJustification(ETextJustify::Center);
        Card.Detail->SetVisibility(Alert.Detail.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
        Column->AddChildToVerticalBox(Card.Detail)->SetHorizontalAlignment(HAlign_Center);
        UVerticalBoxSlot* Slot = Stack->AddChildToVerticalBox(Card.Card);
        Slot->SetHorizontalAlignment(HAlign_Center);
        Slot->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
        Card.Card->SetVisibility(ESlateVisibility::HitTestInvisible);
        if (Alert.bCritical) CriticalCards.Add(Card.Card);
        if (!Before) PlaySting(Alert.Kind);
        Cards.Add(Card);
    }
}

void UUrgentAlertHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    ClockSeconds += InDeltaTime;
    const UPlayerAlertSettings* Settings = GetDefault<UPlayerAlertSettings>();
    UWorld* World = GetWorld();
    const USorvoUISubsystem* UI = UGameInstance::GetSubsystem<USorvoUISubsystem>(World ? World->GetGameInstance() : nullptr);
    if (Stack) Stack->SetVisibility(UI && UI->IsMenuScreenActive() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);

    GatherCountdownSeconds -= InDeltaTime;
    if (GatherCountdownSeconds <= 0.f)
    {
        GatherCountdownSeconds = GatherIntervalSeconds;
        if (Settings->bShowUrgentAlerts)
        {
            if (!GatherUrgentAlerts(AlertState, GetOwningPlayerPawn(), Alerts)) Alerts.Reset();
        }
        else
        {
            Alerts.Reset();
        }
        RebuildCards();
    }

    // Critical cards pulse; a new card slides in from above, then shakes.
    for (FAlertCard& Card : Cards)
    {
        const float Age = float(ClockSeconds - Card.ShownAt);
        FVector2D Offset(0.0, 0.0);
        if (Age < Settings->SlideInSeconds && Settings->SlideInSeconds > 0.f)
        {
            const float T = Age / Settings->SlideInSeconds;
            Offset.Y = -40.0 * (1.0 - T) * (1.0 - T);
        }
        else if (Age < Settings->SlideInSeconds + Settings->ShakeSeconds && Settings->ShakeSeconds > 0.f)
        {
            const float T = (Age - Settings->SlideInSeconds) / Settings->ShakeSeconds;
            Offset.X = Settings->ShakePixels * (1.f - T) * std::sin(T * 6.f * 3.14159265f);
        }
        Card.Card->SetRenderTranslation(Offset);
        Card.Card->SetRenderOpacity(Card.bCritical ? 0.8f + 0.2f * std::sin(5.f * float(ClockSeconds)) : 1.f);
    }
}

#undef LOCTEXT_NAMESPACE
