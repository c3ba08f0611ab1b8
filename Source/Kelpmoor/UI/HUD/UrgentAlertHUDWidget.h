#pragma once
// The urgent alerts: warning cards for an empty tank, a wrecked engine, an exhausted driver, a full
// hopper, heavy damage and full containers, and the milder fuel low, hopper nearly full and getting
// tired, each with the nearest place to put it right. A stack of at most three cards on the left, critical
// ones pulsing; a new card slides in and shakes, and a newly raised alert plays its sting.
#include "Engine/Core/Math/Vector.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/UI/HUD/UrgentAlertTypes.h"

class AActor;
class APawn;
class UBorder;
class UTextBlock;
class UVerticalBox;
class UWidgetTree;
class UWorld;

// Appends one alert.
void AddUrgentAlert(TArray<FUrgentAlert>& OutAlerts, EUrgentAlertKind Kind, bool bCritical, const FText& Title, const FText& Detail);
// The nearest workshop, petrol station or truck yard to Location on the ground plane, or null;
// DistanceCm starts at the largest float and ends as the nearest distance.
AActor* FindNearestMechanicWorkshop(const UWorld* World, const FVector& Location, float& DistanceCm);
AActor* FindNearestPetrolStation(const UWorld* World, const FVector& Location, float& DistanceCm);
AActor* FindNearestTruckYard(const UWorld* World, const FVector& Location, float& DistanceCm);
// "%.1f km" from 1000 m on, else the metres to the nearest 10 (at least 10) as "%d m".
FText FormatAlertDistance(float DistanceCm);
// By kind, lowest first.
void SortUrgentAlerts(TArray<FUrgentAlert>& Alerts);

class UUrgentAlertHUDWidget : public UUserWidget
{
    KP_CLASS(UUrgentAlertHUDWidget, UUserWidget)

public:
    static constexpr int32 MaxCards = 3;
    static constexpr float RefreshIntervalSeconds = 0.5f;

    // "AlertStack": the cards, top first.
    UVerticalBox* Stack = nullptr;
    TArray<UWidget*> CriticalCards;
    FUrgentAlertState AlertState;
    // The alerts of the last refresh, in priority order.
    TArray<FUrgentAlert> Alerts;
    float GatherCountdownSeconds = 0.f;
    float PulseClock = 0.f;
    double WidgetClock = 0.0;
    TMap<EUrgentAlertKind, TWeakObjectPtr<UWidget>> CardsByKind;
    // When each kind's card starts to slide in (none: it shows in place).
    TMap<EUrgentAlertKind, double> AppearTime;
    // When each kind last counted as appearing.
    TMap<EUrgentAlertKind, double> FirstSeenTime;
    TSet<EUrgentAlertKind> PresentKinds;
    double LastStingTime = -1000.0;
    // The titles and details the cards were last built from.
    FString LastSignature;

    // Empties OutAlerts; false for a missing pawn, one that is no collection vehicle or one in no world.
    // Otherwise fills OutAlerts in priority order and updates State.
    static bool GatherUrgentAlerts(FUrgentAlertState& State, APawn* Pawn, TArray<FUrgentAlert>& OutAlerts);
    // The shown cards' titles and details, top first ("<title> | <detail>").
    TArray<FString> GetShownCardTexts() const;

    // After a refresh: which of the first three alerts are new, when their cards slide in, and the one
    // sting (if any) of the refresh.
    void ProcessNewAlerts();
    // The cards again, only when a shown title or detail changed.
    void RebuildAlertCards();
    // A card's horizontal offset now: sliding in from the left, then a shake, then still.
    float CardOffset(EUrgentAlertKind Kind) const;
    static UTextBlock* MakeAlertText(UWidgetTree* Tree, const FText& Text, int32 Size, const FLinearColor& Colour, bool bBold);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
