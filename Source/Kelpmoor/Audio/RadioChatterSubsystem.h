#pragma once
// The mentor, Zediv Iva, on the van's radio: any part of the game asks for a line by trigger; a request
// that passes the gate (the Options switch, the quiet start, the trigger's cooldown and chance, one
// waiting line a trigger) draws a line from a shuffle bag and waits in a short queue; the tick speaks the
// most important one when the radio is free and announces it through OnRadioLine. It also listens to the
// game's events, watches the urgent alerts, and once a second looks at where the van is: lawns, standing
// idle, landmarks and regions.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Kelpmoor/Types/RadioRecords.h"
#include "Kelpmoor/Types/WeatherRecords.h"
#include "Kelpmoor/UI/HUD/UrgentAlertTypes.h"

class AKelpmoorPlayerController;
class ASorvoVanPawn;
class UBinCollectFeedbackComponent;
class URandomEventSubsystem;
class UVehicleDamageComponent;
class UWeatherSubsystem;
class UWorld;
struct FActiveRandomEvent;
struct FFactoryContract;
struct FVehicleDamageState;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnRadioLine, const FString&, Speaker, const FString&, Line, float,
                                               ShowSeconds);

// One line waiting to be spoken.
struct FPendingRadioLine
{
    ERadioTrigger Trigger = ERadioTrigger::Crash;
    FString Line;
    int32 Priority = 0;
    double QueuedAt = 0.0;
};

// One landmark found in the loaded levels.
struct FLandmarkSite
{
    int32 PlaceIndex = INDEX_NONE;
    FBox Bounds;
};

class URadioChatterSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(URadioChatterSubsystem, UTickableWorldSubsystem)

public:
    static URadioChatterSubsystem* Get(const UObject* WorldContext);

    FOnRadioLine OnRadioLine;

    TArray<FPendingRadioLine> PendingLines;
    TMap<ERadioTrigger, double> TriggerReadyAt;
    TMap<ERadioTrigger, TArray<int32>> TriggerLineBags;
    EZedivIvaMood CurrentMood = EZedivIvaMood::Happy;
    EZedivIvaMood CurrentAfterMood = EZedivIvaMood::Happy;
    double LastLineTime = -1000.0;
    double ChatterStartTime = -1.0;
    float CheckTimer = 0.f;
    float BindTimer = 0.f;
    FUrgentAlertState ChatterAlertState;
    TSet<EUrgentAlertKind> ActiveAlertKinds;
    int32 GrassChecks = 0;
    int32 OffGrassChecks = 0;
    bool bGrassLineSaid = false;
    TArray<FBox> HouseBounds;
    double HouseBoundsTime = -1000.0;
    double IdleSince = -1.0;
    bool bIdleLineSaid = false;
    TArray<FLandmarkSite> LandmarkSites;
    double LandmarkSitesTime = -1000.0;
    int32 LandmarkLevelCount = -1;
    int32 CurrentPlaceIndex = -1;
    bool bPlacesPrimed = false;
    TMap<FName, double> PlaceLastSaid;
    TMap<FName, TArray<int32>> PlaceLineBags;
    TMap<FName, TArray<int32>> RegionLineBags;
    FName LastRegionId;
    double LastRegionLineTime = -1.0;
    bool bEventsBound = false;
    TWeakObjectPtr<AKelpmoorPlayerController> BoundPlayerController;
    TWeakObjectPtr<URandomEventSubsystem> BoundRandomEvents;
    TWeakObjectPtr<UWeatherSubsystem> BoundWeather;
    TWeakObjectPtr<UVehicleDamageComponent> BoundDamage;
    TWeakObjectPtr<UBinCollectFeedbackComponent> BoundCollectFeedback;

    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;

    // Asks for one of the trigger's lines; game code passes false, the console true.
    void TriggerLine(ERadioTrigger Trigger, bool bForce);
    bool PassesGate(ERadioTrigger Trigger, float Chance, bool bForce) const;
    // A line from the bag's indices into Lines, refilling the bag once every line was drawn.
    static FString PickLineFromBag(TArray<int32>& Bag, const TArray<FString>& Lines);
    void QueueLine(ERadioTrigger Trigger, const FRadioChatterLines& Row, const FString& Line, bool bForce);
    void TriggerPlaceLine(int32 PlaceIndex, bool bForce);
    void TriggerRegionLine(FName RegionId, bool bForce, float ChanceScale);

    // Game events.
    void BindGameEvents();
    void BindVehicle(ASorvoVanPawn* Van);
    void CheckUrgentAlerts();
    void HandleMoneyTransaction(float SignedAmount, ECompanyTransactionCategory Category, const FString& Description);
    void HandleGoldenBin(FName RegionId, int32 RunningCount);
    void HandleLevelUp(int32 NewLevel);
    void HandleContractCompleted(const FFactoryContract& Contract);
    void HandleEventStarted(const FActiveRandomEvent& Event);
    void HandleEventEnded(const FActiveRandomEvent& Event, bool bSucceeded);
    void HandleWeatherChanged(EWeatherType NewWeather);
    void HandleDamageApplied(const FVehicleDamageState& NewState, const FVehicleDamageState& Added, float ImpactSpeedKmh);
    void HandleCollectFeedback(const FVector& WorldLocation, float CargoValue, float WeightKg, int32 StreakCount,
                               float StreakBonus);
    void HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle);

    // Where the van is.
    void CheckGrass();
    bool IsNearHouse(const FVector& Location);
    void CheckIdle();
    void CollectLandmarkSites();
    void CheckPlaces();
    void StepRegion();
    // "<PlaceId>  <d> m (radius <r> m)" for the Count nearest sites, nearest first.
    TArray<FString> DescribeNearestPlaces(int32 Count);

    static void ConsoleSay(const TArray<FString>& Words, UWorld* World);
    static void ConsolePlace(const TArray<FString>& Words, UWorld* World);
    static void ConsolePlaces(const TArray<FString>& Words, UWorld* World);
    static void ConsoleRegionLine(const TArray<FString>& Words, UWorld* World);

private:
    double RealNow() const;
    bool IsHeldByDialogue() const;
    bool IsMenuUp() const;
};
