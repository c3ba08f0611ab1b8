#pragma once
// The urgent alerts: warning cards for an empty tank, a wrecked engine, an exhausted driver, a full
// hopper, heavy damage and full containers, and the milder fuel low, hopper nearly full and getting
// tired, each with the nearest place to put it right. At most three cards, critical ones pulsing; a new
// card slides in and shakes and plays its sting.
#include "Engine/Core/Math/Vector.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/UI/HUD/UrgentAlertTypes.h"

class AActor;
class APawn;
class UBorder;
class UTextBlock;
class UVerticalBox;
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
    static constexpr float GatherIntervalSeconds = 0.5f;

    UVerticalBox* Stack = nullptr;
    TArray<UWidget*> CriticalCards;
    FUrgentAlertState AlertState;
    TArray<FUrgentAlert> Alerts;
    float GatherCountdownSeconds = 0.f;

    // One card on screen.
    struct FAlertCard
    {
        EUrgentAlertKind Kind = EUrgentAlertKind::FuelLow;
        UBorder* Card = nullptr;
        UTextBlock* Title = nullptr;
        UTextBlock* Detail = nullptr;
        bool bCritical = false;
        double ShownAt = 0.0;
    };
    TArray<FAlertCard> Cards;
    // When each kind last stung, and when any did.
    TMap<EUrgentAlertKind, double> LastStingByKind;
    double LastStingSeconds = -1000.0;
    // The widget's own running clock.
    double ClockSeconds = 0.0;

    // Empties OutAlerts; false for a missing pawn, one that is no collection vehicle or one in no world.
    // Otherwise fills OutAlerts in priority order and updates State.
    static bool GatherUrgentAlerts(FUrgentAlertState& State, APawn* Pawn, TArray<FUrgentAlert>& OutAlerts);
    // The shown cards' titles and second lines, top first ("<title> | <detail>").
    TArray<FString> GetShownCardTexts() const;

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void RebuildCards();
    void PlaySting(EUrgentAlertKind Kind);
};
