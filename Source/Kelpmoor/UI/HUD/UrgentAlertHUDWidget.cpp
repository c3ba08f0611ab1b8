/*
 * Turns the state of the player's van into a short stack of alert cards on the HUD. At a fixed
 * interval NativeTick gathers the alerts, sorts them by kind, works out which kinds are new, and
 * rebuilds the cards if their text changed. Between gathers it only animates the existing cards:
 * critical ones pulse and new ones slide in and shake. AlertState outlives each gather, so that an
 * alert raised at one threshold is cleared at another and does not flicker, and the widget's own
 * clock times entrances and stings.
 */
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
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
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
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
// Height is ignored, so a place on a hill counts by its distance on the map.
float GroundDistance(const FVector& A, const FVector& B)
{
    return float(FVector::Dist2D(A, B));
}

// A null actor, or one without a root component, counts as standing at the world origin.
FVector RootLocation(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

// Scans every actor of the class, so it is meant for the interval gather and not for each frame.
// When none is found it returns null and DistanceCm stays at the largest float; callers must test
// the actor before using the distance. On a tie the first one met wins.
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

// Rounds to the nearest whole percent: 0.146 gives 15.
int32 Percent(float Fraction)
{
    return int32(std::floor(Fraction * 100.f + 0.5f));
}

// "{0} - {1}" of a place's name and distance, or empty without the place.
FText PlaceLine(const FText& Name, const AActor* Place, float DistanceCm)
{
    // Without a place the distance is only the search's starting value, so it must not reach the
    // text.
    if (!Place) return FText::GetEmpty();
    return FText::Format(FText::AsCultureInvariant(TEXT("{0} - {1}")), Name, FormatAlertDistance(DistanceCm));
}

// Tired and Exhausted share one sting. Returns null when the setting is empty, which the caller
// treats as a silent alert; otherwise the sound is loaded on the spot if it is not in memory yet.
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

// From 1000 m up the text is in kilometres with one decimal, below that in metres rounded to tens
// and never under 10. So 123456 cm reads "1.2 km", 8740 cm reads "90 m" and 300 cm reads "10 m".
FText FormatAlertDistance(float DistanceCm)
{
    const double Metres = double(DistanceCm) * 0.01;
    if (Metres >= 1000.0) return FText::AsCultureInvariant(FString::Printf(TEXT("%.1f km"), Metres * 0.001));
    const int32 Rounded = std::max(10, int32(std::floor(Metres / 10.0 + 0.5)) * 10);
    return FText::AsCultureInvariant(FString::Printf(TEXT("%d m"), Rounded));
}

// The numeric value of the kind is its rank. Only the first MaxCards alerts get a card, so
// reordering the enumerators changes both the order on screen and which alerts are cut off.
void SortUrgentAlerts(TArray<FUrgentAlert>& Alerts)
{
    std::sort(Alerts.begin(), Alerts.end(), [](const FUrgentAlert& A, const FUrgentAlert& B) { return uint8(A.Kind) < uint8(B.Kind); });
}

// State must be the same object from call to call, because each flag's last value selects the
// threshold it is tested against next. Returns false with OutAlerts emptied and State untouched
// when the pawn is not a van or has no world.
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
        // A tank with no capacity counts as a fraction of 0 instead of dividing by zero.
        const float F = Max > 0.0001f ? Tank->GetCurrentFuel() / Max : 0.f;
        State.bFuelEmpty = Tank->GetCurrentFuel() <= 0.0001f;
        // Two thresholds keep the alert steady. With a raise of 0.15 and a clear of 0.2, it comes
        // on at 0.15, stays at 0.18 and goes off at 0.2. While the tank is empty the flag keeps
        // its last value, since the empty alert takes the place of the low one.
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
        // Without damage settings the threshold is 1, which the wrecked test at 0.999 reaches
        // first, so the heavy damage alert is not newly raised.
        const float T = DamageSettings ? DamageSettings->HeavyEngineDamage : 1.f;
        State.bEngineDead = D >= 0.999f;
        // Raised at T and held until damage drops below T less the margin, so a small repair near
        // the threshold does not make the card blink.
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
        // Already on a percent scale: the title prints it rounded, without the multiplication that
        // Percent does for fractions.
        const float Tired = Tiredness->GetCurrentTiredness();
        const float S = GetDefault<UTirednessSettings>()->SleepChanceThreshold;
        // Exhaustion has no clear setting of its own and borrows the gap between the two tired
        // ones. With a threshold of 90, a raise of 70 and a clear of 60, it starts at 90 and ends
        // below 80.
        State.bExhausted = State.bExhausted ? Tired >= S - (Settings->TiredRaise - Settings->TiredClear) : Tired >= S;
        // Not updated while exhausted, so once that ends the earlier tired flag decides which of
        // the two thresholds applies.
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
        // The payload is the permitted gross weight less the vehicle's own mass, held to at least
        // 1 kg so the division below is always defined. With 26000 kg gross and a 14000 kg
        // vehicle, 9000 kg of cargo is 0.75, shown as 75%.
        const float Capacity = std::max(Movement->GetMaxGrossVehicleWeightKg() - Movement->VehicleMassKg, 1.f);
        const float H = Collection->GetTotalCargoWeightKg() / Capacity;
        // Full is released 0.02 below its threshold; the nearly full flag is left alone meanwhile
        // and has its own pair of settings.
        State.bHopperFull = State.bHopperFull ? H >= Settings->HopperFull - 0.02f : H >= Settings->HopperFull;
        if (!State.bHopperFull)
            State.bHopperNearlyFull = State.bHopperNearlyFull ? H >= Settings->HopperNearlyFullClear : H >= Settings->HopperNearlyFullRaise;
        if (State.bHopperFull || State.bHopperNearlyFull)
        {
            // Takes the first target of kind Load in the order the wayfinding gives them. It stays
            // empty when there is none, and the card then has no second line.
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
            // Skips containers already on the move and jobs that carry a supply resource.
            if (Job.State == EHaulJobState::InTransit || !Job.SupplyResourceId.IsNone()) continue;
            // Counted before the bay is looked up, so a job whose bay no longer exists still adds
            // to the title but cannot be named as the nearest.
            ++Count;
            if (const AWasteDropOffPointBase* Bay = Job.SourceBay.Get())
            {
                const float D = GroundDistance(L, RootLocation(Bay));
                if (D < NearestDistance)
                {
                    NearestDistance = D;
                    // Points into the subsystem's own job list, so that list must not change
                    // before the name is read below.
                    Nearest = &Job;
                }
            }
        }
        // A whole count has no threshold to hover around, so this flag needs no second one.
        State.bContainerFull = Count > 0;
        if (Count > 0)
        {
            const FText Title = Count == 1 ? LOCTEXT("ContainerFull", "CONTAINER FULL - collect it")
                                           : FText::Format(LOCTEXT("ContainersFull", "{0} CONTAINERS FULL - collect them"),
                                                           FText::AsNumber(Count));
            FText Where;
            // A nameless container is shown as "Container". With no bay to measure to, the detail
            // stays empty.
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

    // The blocks above add alerts by topic, not by rank; the card limit relies on this sort.
    SortUrgentAlerts(OutAlerts);
    return true;
}

void UUrgentAlertHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A tree that already has a root is kept as it is, and no stack is built here.
    if (WidgetTree->RootWidget) return;
    auto* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;
    Stack = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("AlertStack")));
    UCanvasPanelSlot* StackSlot = Canvas->AddChildToCanvas(Stack);
    // A point anchor on the left edge, 32% of the way down: 345.6 units from the top of a 1080
    // high canvas.
    StackSlot->SetAnchors(FAnchors(0.f, 0.32f));
    StackSlot->SetAlignment(FVector2D(0.0, 0.0));
    StackSlot->SetPosition(FVector2D(20.0, 0.0));
    // Lets the stack grow and shrink with its cards instead of keeping a fixed size.
    StackSlot->SetAutoSize(true);
    RegisterHUDPanel(this, Stack, 5);
    // The alerts are for display only and must not catch clicks meant for what lies beneath.
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

UTextBlock* UUrgentAlertHUDWidget::MakeAlertText(UWidgetTree* Tree, const FText& Text, int32 Size, const FLinearColor& Colour, bool bBold)
{
    UTextBlock* Block = MakeHUDTextBlock(Tree, Size, Colour, bBold);
    Block->SetText(Text);
    return Block;
}

// Reads the gathered alerts under the same card limit as the stack, not the widgets themselves.
// The separator is present even when the detail is empty, and a hidden stack gives an empty list.
TArray<FString> UUrgentAlertHUDWidget::GetShownCardTexts() const
{
    TArray<FString> Texts;
    if (!Stack || !Stack->IsVisible()) return Texts;
    for (int32 I = 0; I < std::min(Alerts.Num(), MaxCards); ++I)
        Texts.Add(Alerts[I].Title.ToString() + TEXT(" | ") + Alerts[I].Detail.ToString());
    return Texts;
}

// Compares the kinds that have a card now with those of the previous gather, and gives each
// newcomer an entrance time and perhaps a sound. Kinds beyond MaxCards count as absent, so an
// alert that moves up into view is treated as new. Must run after the sort, as the highest ranked
// newcomer gets the first chance to sound.
void UUrgentAlertHUDWidget::ProcessNewAlerts()
{
    const UPlayerAlertSettings* Settings = GetDefault<UPlayerAlertSettings>();
    TSet<EUrgentAlertKind> Present;
    int32 NewKinds = 0;
    bool bStung = false;
    for (int32 I = 0; I < std::min(Alerts.Num(), MaxCards); ++I)
    {
        const EUrgentAlertKind Kind = Alerts[I].Kind;
        Present.Add(Kind);
        if (PresentKinds.Contains(Kind)) continue;
        // Back within the repeat time: its card shows at once, in silence.
        if (const double* Seen = FirstSeenTime.Find(Kind); Seen && WidgetClock - *Seen < Settings->SameAlertRepeatSeconds)
        {
            // With no entry here CardOffset returns 0. FirstSeenTime is not renewed, so the repeat
            // time runs from the last full entrance and not from the last showing.
            AppearTime.Remove(Kind);
            continue;
        }
        FirstSeenTime.Add(Kind, WidgetClock);
        // Newcomers of one gather enter in turn: the first at once, the second 0.08 s later, the
        // third after 0.16 s.
        AppearTime.Add(Kind, WidgetClock + 0.08 * NewKinds);
        ++NewKinds;
        // One sting at most per gather, and none too soon after the last. The entrance is already
        // recorded by now, so a muted alert still slides in. A kind without a sound leaves the
        // chance to the next newcomer.
        if (bStung || WidgetClock - LastStingTime < Settings->MinSecondsBetweenStings) continue;
        if (USoundBase* Sound = StingOf(Settings, Kind))
        {
            UGameplayStatics::PlaySound2D(this, Sound, Settings->StingVolume, 1.f);
            LastStingTime = WidgetClock;
            bStung = true;
        }
    }
    // Kinds that went away drop out here, which lets them count as new when they return.
    PresentKinds = MoveTemp(Present);
}

// The cards are made anew only when the joined text of the shown alerts differs, ignoring case,
// from the last build. Distances and percentages are part of that text, so a change from "90 m" to
// "80 m" rebuilds the stack, while an unchanged gather costs only the comparison.
void UUrgentAlertHUDWidget::RebuildAlertCards()
{
    if (!Stack) return;
    const int32 Shown = std::min(Alerts.Num(), MaxCards);
    FString Signature;
    for (int32 I = 0; I < Shown; ++I)
        Signature += Alerts[I].Title.ToString() + TEXT("|") + Alerts[I].Detail.ToString() + TEXT("\n");
    if (Signature.Equals(LastSignature, ESearchCase::IgnoreCase)) return;
    LastSignature = Signature;
    Stack->ClearChildren();
    // Both collections refer to the cards just removed and must be emptied with them, or the tick
    // would go on animating the old ones.
    CriticalCards.Reset();
    CardsByKind.Reset();
    const FLinearColor CriticalRed(1.0f, 0.25f, 0.2f, 1.0f), WarningAmber(1.0f, 0.72f, 0.2f, 1.0f);
    for (int32 I = 0; I < Shown; ++I)
    {
        const FUrgentAlert& Alert = Alerts[I];
        const FLinearColor Accent = Alert.bCritical ? CriticalRed : WarningAmber;
        UBorder* Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
        Card->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.03f, 0.035f, 0.045f, 0.82f), 6.f));
        Card->SetPadding(FMargin(0.f));
        auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
        Card->SetContent(Row);
        auto* Stripe = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
        Stripe->SetBrush(SorvoUI::MakeRoundedBrush(Accent, 2.f));
        auto* StripeWidth = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        StripeWidth->SetWidthOverride(4.f);
        StripeWidth->AddChild(Stripe);
        // Fills the row's height, so the stripe is as tall as one or two lines of text need.
        Row->AddChildToHorizontalBox(StripeWidth)->SetVerticalAlignment(VAlign_Fill);
        auto* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Row->AddChildToHorizontalBox(Column)->SetPadding(FMargin(10.f, 6.f, 14.f, 7.f));
        Column->AddChildToVerticalBox(MakeAlertText(WidgetTree, Alert.Title, 13, Accent, true));
        if (!Alert.Detail.IsEmpty())
            Column->AddChildToVerticalBox(MakeAlertText(WidgetTree, FText::Format(FText::AsCultureInvariant(TEXT("\u2192 {0}")), Alert.Detail),
                                                        11, FLinearColor(0.85f, 0.85f, 0.85f, 1.f), false))
                ->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
        UVerticalBoxSlot* Slot = Stack->AddChildToVerticalBox(Card);
        // Each card is as wide as its own text, not as the widest card in the stack.
        Slot->SetHorizontalAlignment(HAlign_Left);
        Slot->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
        Card->SetVisibility(ESlateVisibility::HitTestInvisible);
        if (Alert.bCritical) CriticalCards.Add(Card);
        CardsByKind.Add(Alert.Kind, Card);
    }
}

// Gives a card's horizontal shift from its age on the widget clock: waiting off to the left,
// sliding in, shaking, then at rest. It depends on the kind and not on the card, so a card rebuilt
// in mid-entrance carries on where the old one was.
float UUrgentAlertHUDWidget::CardOffset(EUrgentAlertKind Kind) const
{
    const double* Appear = AppearTime.Find(Kind);
    if (!Appear) return 0.f;
    const UPlayerAlertSettings* Settings = GetDefault<UPlayerAlertSettings>();
    // Both durations are kept above zero because they are divisors below; a setting of 0 in effect
    // skips that phase.
    const double Slide = std::max(double(Settings->SlideInSeconds), 0.0001);
    const double Shake = std::max(double(Settings->ShakeSeconds), 0.0001);
    const double E = WidgetClock - *Appear;
    // Its turn in the staggered entrance has not come yet.
    if (E < 0.0) return -420.f;
    // Fast at first and slowing towards its place: halfway through the slide the card is at -420 x
    // 0.125 = -52.5.
    if (E < Slide) return float(-420.0 * std::pow(1.0 - E / Slide, 3.0));
    if (E < Slide + Shake)
    {
        const double T = (E - Slide) / Shake;
        // A fading swing of three and a half cycles. The sine is zero at both ends, so the shake
        // starts where the slide stopped and ends at rest without a jump. With ShakePixels at 10,
        // the first peak is about 7.5.
        return float(std::exp(-4.0 * T) * Settings->ShakePixels * std::sin(7.0 * PI * T));
    }
    return 0.f;
}

// Visibility is updated every frame, gathering only when the countdown runs out. Cards are
// animated last, so those built in this tick are already shifted before they are first painted.
void UUrgentAlertHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UpdateHUDPanel(this, InDeltaTime);
    const UPlayerAlertSettings* Settings = GetDefault<UPlayerAlertSettings>();
    UWorld* World = GetWorld();
    const USorvoUISubsystem* UI = UGameInstance::GetSubsystem<USorvoUISubsystem>(World ? World->GetGameInstance() : nullptr);
    // Only the stack is collapsed. Collapsing the whole widget would stop its tick, and with it
    // the code that shows the alerts again.
    if (Stack)
        Stack->SetVisibility((UI && UI->IsMenuScreenActive()) || !Settings->bShowUrgentAlerts ? ESlateVisibility::Collapsed
                                                                                              : ESlateVisibility::HitTestInvisible);

    GatherCountdownSeconds -= InDeltaTime;
    if (GatherCountdownSeconds <= 0.f)
    {
        // Set afresh instead of added to, so one long frame leads to a single gather and not to
        // several in a row.
        GatherCountdownSeconds = RefreshIntervalSeconds;
        // Alerts switched off, or a pawn that is not a van, give an empty list; the two calls
        // below then forget the present kinds and clear the cards.
        if (!Settings->bShowUrgentAlerts || !GatherUrgentAlerts(AlertState, GetOwningPlayerPawn(), Alerts)) Alerts.Reset();
        // Entrance times have to be known before the animation at the end of this tick reads them
        // for the new cards.
        ProcessNewAlerts();
        RebuildAlertCards();
    }
    PulseClock += InDeltaTime;
    WidgetClock += InDeltaTime;
    // Opacity swings between 0.6 and 1, about once every 1.26 s. All critical cards share one
    // clock and so pulse together.
    for (UWidget* Card : CriticalCards)
        if (Card) Card->SetRenderOpacity(0.8f + 0.2f * std::sin(5.f * PulseClock));
    for (const auto& [Kind, Card] : CardsByKind)
        if (UWidget* Shown = Card.Get()) Shown->SetRenderTranslation(FVector2D(CardOffset(Kind), 0.0));
}

#undef LOCTEXT_NAMESPACE
