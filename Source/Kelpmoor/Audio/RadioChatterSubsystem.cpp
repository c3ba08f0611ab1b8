/*
 * Turns what happens in the world into spoken radio lines, one at a time. Lines come from two
 * sides: handlers bound to game events, and checks that Tick runs once a second on alerts, grass,
 * idling, landmarks and regions. Both end in PassesGate, which may refuse; then PickLineFromBag
 * chooses the text and QueueLine stores it with a priority. Tick drops lines that waited too long
 * and broadcasts the best of the rest when the last one is far enough back and no pause, menu or
 * dialogue is in the way. Cooldowns and queue ages run on real time, idling and region musings on
 * game time.
 */
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/RadioChatterSettings.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/World/HouseFenceSubsystem.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <algorithm>
#include <cmath>

KP_IMPLEMENT_CLASS(URadioChatterSubsystem)

namespace {
const FName GrassTraceTag(TEXT("RadioGrassTrace"));
constexpr double HouseCacheSeconds = 30.0;
// 3000 cm is 30 m; kept squared so that it compares with FlatSquaredDistance without taking a
// root.
constexpr double NearHouseSquaredCm = 3000.0 * 3000.0;
// How long a landmark scan is kept while the number of levels stays the same; a change in that
// number brings a new scan at once.
constexpr double LandmarkRefreshSeconds = 120.0;

const URadioChatterSettings* ChatterSettings() { return GetDefault<URadioChatterSettings>(); }

// In cm/s, without the vertical part, so that falling or bouncing doesn't count as driving.
// Callers multiply by 0.036 for km/h: 500 cm/s gives 18 km/h.
double HorizontalSpeed(const APawn* Pawn)
{
    const FVector V = Pawn->GetVelocity();
    return std::sqrt(V.X * V.X + V.Y * V.Y);
}

// The squared distance from the point, lifted to the box's middle height, to the box: height never counts.
double FlatSquaredDistance(const FBox& Box, const FVector& Location)
{
    return Box.ComputeSquaredDistanceToPoint(FVector(Location.X, Location.Y, Box.GetCenter().Z));
}

ASorvoVanPawn* PlayerVan(const UWorld* World)
{
    return Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(World, 0));
}
} // namespace

URadioChatterSubsystem* URadioChatterSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<URadioChatterSubsystem>() : nullptr;
}

bool URadioChatterSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    // Restricted to game worlds, since the chatter needs a player's pawn and running time.
    return Super::ShouldCreateSubsystem(Outer) && World && World->IsGameWorld();
}

double URadioChatterSubsystem::RealNow() const
{
    // Timestamps for cooldowns, queue ages and the gap between lines have to come from here;
    // mixing in the world's game time would compare two different clocks.
    const UWorld* World = GetWorld();
    return World ? World->GetRealTimeSeconds() : 0.0;
}

bool URadioChatterSubsystem::IsHeldByDialogue() const
{
    // Before BindGameEvents has found the controller there is nothing to look the dialogue up on,
    // and the radio counts as free if no component is found.
    const UDialogueComponent* Dialogue = FindDialogueComponent(BoundPlayerController.Get());
    return Dialogue && Dialogue->ActiveDialogue;
}

bool URadioChatterSubsystem::IsMenuUp() const
{
    const UWorld* World = GetWorld();
    const UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    return UI && UI->IsMenuScreenActive();
}

// ---- the common path --------------------------------------------------------------------------------

void URadioChatterSubsystem::TriggerLine(ERadioTrigger Trigger, bool bForce)
{
    const URadioChatterSettings* Settings = ChatterSettings();
    const FRadioChatterLines* Row = Settings->FindTrigger(Trigger);
    if (!Row || Row->Lines.Num() == 0) return;
    // The gate comes before the bag, so a refused trigger doesn't use up one of its lines.
    if (!PassesGate(Trigger, Row->Chance, bForce)) return;
    const FString Line = PickLineFromBag(TriggerLineBags.FindOrAdd(Trigger), Row->Lines);
    QueueLine(Trigger, *Row, Line, bForce);
}

// Decides whether a trigger may queue a line now. Forcing skips the player's setting, the quiet
// start, the cooldown and the chance, but not the last test: a trigger with a line still waiting
// gets no second one.
bool URadioChatterSubsystem::PassesGate(ERadioTrigger Trigger, float Chance, bool bForce) const
{
    if (!bForce)
    {
        if (const USorvoGameUserSettings* User = USorvoGameUserSettings::Get(); User && !User->bRadioChatter) return false;
        const double Now = RealNow();
        // A negative start time means that no player pawn has been seen yet. After that the radio
        // keeps quiet for QuietStartSeconds, 20 by default: a pawn first seen at 5 s allows lines
        // from 25 s on.
        if (ChatterStartTime < 0.0 || Now - ChatterStartTime < ChatterSettings()->QuietStartSeconds) return false;
        if (const double* ReadyAt = TriggerReadyAt.Find(Trigger); ReadyAt && Now < *ReadyAt) return false;
        // A chance of nothing never passes, however the draw falls; a chance of one always does.
        const float Draw = float(FMath::Rand()) / 32767.f;
        if (Chance <= 0.f || Draw > Chance) return false;
    }
    return !PendingLines.ContainsByPredicate([Trigger](const FPendingRadioLine& P) { return P.Trigger == Trigger; });
}

// Draws without repeats: the bag holds the indices of lines not used yet and is refilled when it
// runs out, so each line comes up once per round. The last line of one round can still be the
// first of the next.
FString URadioChatterSubsystem::PickLineFromBag(TArray<int32>& Bag, const TArray<FString>& Lines)
{
    if (Lines.Num() == 0) return FString();
    const bool bWasEmpty = Bag.Num() == 0;
    const int32 Count = Lines.Num();
    // A bag outlives the call while the list is passed in fresh, so indices that no longer fit are
    // thrown out before one is used to read a line.
    Bag.RemoveAll([Count](int32 Index) { return Index < 0 || Index >= Count; });
    if (bWasEmpty || Bag.Num() == 0)
    {
        Bag.Reset();
        for (int32 I = 0; I < Count; ++I) Bag.Add(I);
    }
    const int32 K = FMath::RandRange(0, Bag.Num() - 1);
    const FString Line = Lines[Bag[K]];
    Bag[K] = Bag.Last();
    Bag.Pop();
    return Line;
}

void URadioChatterSubsystem::QueueLine(ERadioTrigger Trigger, const FRadioChatterLines& Row, const FString& Line, bool bForce)
{
    if (Line.IsEmpty()) return;
    const double Now = RealNow();
    FPendingRadioLine& Pending = PendingLines.AddDefaulted_GetRef();
    Pending.Trigger = Trigger;
    Pending.Line = Line;
    // The extra 100 puts a forced line ahead of ordinary ones as long as the rows' own priorities
    // differ by less than that.
    Pending.Priority = Row.Priority + (bForce ? 100 : 0);
    Pending.QueuedAt = Now;
    // The cooldown starts when the line is queued, not when it is spoken, so a line that later
    // goes stale in the queue has still used it up.
    TriggerReadyAt.Add(Trigger, Now + Row.CooldownSeconds);
    // Makes the gap since the last line look long past, so a forced line needn't wait for
    // MinSecondsBetweenLines. A menu, a pause or a dialogue still holds it back.
    if (bForce) LastLineTime = -1000.0;
}

void URadioChatterSubsystem::Tick(float DeltaTime)
{
    UWorld* World = GetWorld();
    if (!World) return;
    // Binding is tried again every 2 s, because the controller, the weather and the random events
    // may turn up after this subsystem or be replaced.
    BindTimer -= DeltaTime;
    if (BindTimer <= 0.f)
    {
        BindTimer = 2.f;
        BindGameEvents();
    }
    const double Now = RealNow();
    // Set once, when a player pawn first exists; the quiet start is counted from here.
    if (ChatterStartTime < 0.0 && UGameplayStatics::GetPlayerPawn(World, 0)) ChatterStartTime = Now;
    CheckTimer -= DeltaTime;
    // The checks run about once a second and before the queue is served, so a line they add can be
    // spoken in the same tick. CheckGrass counts its calls as seconds, so a new interval here
    // changes its timing too.
    if (CheckTimer <= 0.f)
    {
        CheckTimer = 1.f;
        CheckUrgentAlerts();
        CheckGrass();
        CheckIdle();
        CheckPlaces();
        StepRegion();
    }

    const URadioChatterSettings* Settings = ChatterSettings();
    const double MaxAge = Settings->MaxQueueSeconds;
    // Old news is dropped even while nothing may be spoken. With the defaults of 6 s and 25 s and
    // a line spoken at 100 s, one queued at 110 s is gone after 116 s, while one queued at 120 s
    // is spoken at 125 s.
    PendingLines.RemoveAll([Now, MaxAge](const FPendingRadioLine& P) { return Now - P.QueuedAt > MaxAge; });
    if (PendingLines.Num() == 0 || Now - LastLineTime < Settings->MinSecondsBetweenLines || World->IsPaused() ||
        IsMenuUp() || IsHeldByDialogue())
        return;

    int32 Best = 0;
    // The strict comparison keeps the earlier line on equal priority, so ties are spoken in the
    // order they were queued.
    for (int32 I = 1; I < PendingLines.Num(); ++I)
        if (PendingLines[I].Priority > PendingLines[Best].Priority) Best = I;
    // Copied out, because the removal on the next line would leave a reference pointing at the
    // wrong entry.
    const FPendingRadioLine Spoken = PendingLines[Best];
    PendingLines.RemoveAt(Best);
    LastLineTime = Now;
    // Longer lines stay up longer: with the defaults, 60 characters show for 3 + 0.045 * 60 = 5.7
    // s.
    const float ShowSeconds = Settings->BaseShowSeconds + Settings->ShowSecondsPerCharacter * float(Spoken.Line.Len());
    if (USoundBase* Squelch = Settings->SquelchInSound.LoadSynchronous())
        UGameplayStatics::PlaySound2D(World, Squelch, Settings->SquelchVolume, 1.f, 0.f);
    const FRadioChatterLines* Row = Settings->FindTrigger(Spoken.Trigger);
    // The moods are set before the broadcast, so a listener that reads them gets those of this
    // line and not of the one before. Happy stands in if the trigger's row can't be found.
    CurrentMood = Row ? Row->Mood : EZedivIvaMood::Happy;
    CurrentAfterMood = Row ? Row->AfterMood : EZedivIvaMood::Happy;
    OnRadioLine.Broadcast(Settings->SpeakerName, Spoken.Line, ShowSeconds);
}

void URadioChatterSubsystem::Deinitialize()
{
    // These four subsystems belong to the game instance and outlive this world, so the handlers
    // have to come off here.
    if (bEventsBound)
    {
        UWorld* World = GetWorld();
        if (UGameInstance* Instance = World ? World->GetGameInstance() : nullptr)
        {
            if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
                Economy->OnMoneyTransaction.RemoveDynamic(this, &URadioChatterSubsystem::HandleMoneyTransaction);
            if (UGoldenBinSubsystem* Golden = Instance->GetSubsystem<UGoldenBinSubsystem>())
                Golden->OnGoldenBinCollected.RemoveDynamic(this, &URadioChatterSubsystem::HandleGoldenBin);
            if (UPlayerProgressionSubsystem* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>())
                Progression->OnLevelUp.RemoveDynamic(this, &URadioChatterSubsystem::HandleLevelUp);
            if (UFactoryContractSubsystem* Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>())
                Contracts->OnContractCompleted.RemoveDynamic(this, &URadioChatterSubsystem::HandleContractCompleted);
        }
    }
    // A null van only unbinds: the damage and collect handlers are removed and nothing is bound in
    // their place.
    BindVehicle(nullptr);
    Super::Deinitialize();
}

// ---- game events -----------------------------------------------------------------------------------

void URadioChatterSubsystem::BindGameEvents()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    // Without a game instance bEventsBound stays false, and the whole binding is tried again at
    // the next call.
    if (!Instance) return;
    if (!bEventsBound)
    {
        // A subsystem missing now is never bound later: the game instance makes them all at once.
        if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
            Economy->OnMoneyTransaction.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleMoneyTransaction);
        if (UGoldenBinSubsystem* Golden = Instance->GetSubsystem<UGoldenBinSubsystem>())
            Golden->OnGoldenBinCollected.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleGoldenBin);
        if (UPlayerProgressionSubsystem* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>())
            Progression->OnLevelUp.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleLevelUp);
        if (UFactoryContractSubsystem* Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>())
            Contracts->OnContractCompleted.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleContractCompleted);
        bEventsBound = true;
    }
    // The weak pointer is both the record of the binding and the reason to bind again: when the
    // object is destroyed it turns invalid, and the next call looks for a new one. The weather and
    // the controller below work the same way.
    if (!BoundRandomEvents.IsValid())
        if (URandomEventSubsystem* Events = URandomEventSubsystem::Get(World))
        {
            Events->OnRandomEventStarted.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleEventStarted);
            Events->OnRandomEventEnded.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleEventEnded);
            BoundRandomEvents = Events;
        }
    if (!BoundWeather.IsValid())
        if (UWeatherSubsystem* Weather = UWeatherSubsystem::Get(World))
        {
            Weather->OnWeatherChanged.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleWeatherChanged);
            BoundWeather = Weather;
        }
    if (BoundPlayerController.IsValid()) return;
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(UGameplayStatics::GetPlayerController(World, 0));
    if (!Controller) return;
    Controller->OnActiveVehicleChanged.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleActiveVehicleChanged);
    BoundPlayerController = Controller;
    // The controller's event reports only later changes, so the van already being driven is bound
    // by hand. Another kind of pawn gives null and leaves the vehicle unbound.
    BindVehicle(Cast<ASorvoVanPawn>(Controller->GetPawn()));
}

// Moves the damage and collect handlers to the given van. The old components are released first,
// whatever comes next, so a van the player has left no longer causes lines.
void URadioChatterSubsystem::BindVehicle(ASorvoVanPawn* Van)
{
    if (UVehicleDamageComponent* Damage = BoundDamage.Get())
        Damage->OnDamageApplied.RemoveDynamic(this, &URadioChatterSubsystem::HandleDamageApplied);
    if (UBinCollectFeedbackComponent* Feedback = BoundCollectFeedback.Get())
        Feedback->OnCollectFeedback.RemoveDynamic(this, &URadioChatterSubsystem::HandleCollectFeedback);
    BoundDamage.Reset();
    BoundCollectFeedback.Reset();
    if (!Van) return;
    if (UVehicleDamageComponent* Damage = Van->Damage)
    {
        Damage->OnDamageApplied.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleDamageApplied);
        BoundDamage = Damage;
    }
    if (UBinCollectFeedbackComponent* Feedback = Van->CollectFeedback)
    {
        Feedback->OnCollectFeedback.AddUniqueDynamic(this, &URadioChatterSubsystem::HandleCollectFeedback);
        BoundCollectFeedback = Feedback;
    }
}

void URadioChatterSubsystem::HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle)
{
    BindVehicle(NewVehicle);
}

void URadioChatterSubsystem::CheckUrgentAlerts()
{
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(GetWorld(), 0);
    TArray<FUrgentAlert> Alerts;
    if (!Pawn || !UUrgentAlertHUDWidget::GatherUrgentAlerts(ChatterAlertState, Pawn, Alerts))
    {
        // With nothing wrong, or no pawn, the memory is wiped, so an alert that comes back later
        // counts as new.
        ActiveAlertKinds.Reset();
        return;
    }
    TSet<EUrgentAlertKind> Now;
    for (const FUrgentAlert& Alert : Alerts)
    {
        Now.Add(Alert.Kind);
        // Only an alert that wasn't there at the last check speaks; one that lasts is recorded in
        // Now but stays silent. A tank that stays low for ten checks triggers once.
        if (ActiveAlertKinds.Contains(Alert.Kind)) continue;
        switch (Alert.Kind)
        {
        case EUrgentAlertKind::FuelEmpty: TriggerLine(ERadioTrigger::EmptyTank, false); break;
        case EUrgentAlertKind::EngineDead: TriggerLine(ERadioTrigger::EngineDead, false); break;
        // Both kinds share a trigger but are remembered apart, so going from Tired to Exhausted
        // asks for a line again, and the gate's cooldown decides whether it comes.
        case EUrgentAlertKind::Exhausted:
        case EUrgentAlertKind::Tired: TriggerLine(ERadioTrigger::Tired, false); break;
        case EUrgentAlertKind::HopperFull: TriggerLine(ERadioTrigger::CargoFull, false); break;
        case EUrgentAlertKind::FuelLow: TriggerLine(ERadioTrigger::LowFuel, false); break;
        case EUrgentAlertKind::HopperNearlyFull: TriggerLine(ERadioTrigger::CargoNearlyFull, false); break;
        default: break;
        }
    }
    // Replaced as a whole, which also forgets the kinds that have ended since the last check.
    ActiveAlertKinds = MoveTemp(Now);
}

void URadioChatterSubsystem::HandleMoneyTransaction(float SignedAmount, ECompanyTransactionCategory Category,
                                                    const FString& Description)
{
    // Only fines that take money count. Written as a negated comparison so that an amount that is
    // not a number is turned away too.
    if (Category != ECompanyTransactionCategory::Fine || !(SignedAmount < 0.f)) return;
    // The description is tested before the size, so a 200 fine for street furniture gives
    // StreetPropHit and not BigFine. The match depends on that wording in the transaction's text.
    // For the others the limit is inclusive: -150 is a BigFine, -149 a Fine.
    if (Description.Contains(TEXT("street furniture"), ESearchCase::IgnoreCase))
        TriggerLine(ERadioTrigger::StreetPropHit, false);
    else
        TriggerLine(SignedAmount <= -150.f ? ERadioTrigger::BigFine : ERadioTrigger::Fine, false);
}

void URadioChatterSubsystem::HandleGoldenBin(FName RegionId, int32 RunningCount)
{
    TriggerLine(ERadioTrigger::GoldenBin, false);
}

void URadioChatterSubsystem::HandleLevelUp(int32 NewLevel)
{
    TriggerLine(ERadioTrigger::LevelUp, false);
}

void URadioChatterSubsystem::HandleContractCompleted(const FFactoryContract& Contract)
{
    TriggerLine(ERadioTrigger::ContractDone, false);
}

void URadioChatterSubsystem::HandleEventStarted(const FActiveRandomEvent& Event)
{
    TriggerLine(ERadioTrigger::EventStarted, false);
}

void URadioChatterSubsystem::HandleEventEnded(const FActiveRandomEvent& Event, bool bSucceeded)
{
    TriggerLine(bSucceeded ? ERadioTrigger::EventDone : ERadioTrigger::EventFailed, false);
}

void URadioChatterSubsystem::HandleWeatherChanged(EWeatherType NewWeather)
{
    // Weather without a line of its own falls to the default and stays silent, so a new type needs
    // a case here to be heard.
    switch (NewWeather)
    {
    case EWeatherType::Rain:
    case EWeatherType::Storm: TriggerLine(ERadioTrigger::Rain, false); break;
    case EWeatherType::Fog: TriggerLine(ERadioTrigger::Fog, false); break;
    case EWeatherType::HighWind: TriggerLine(ERadioTrigger::Wind, false); break;
    default: break;
    }
}

void URadioChatterSubsystem::HandleDamageApplied(const FVehicleDamageState& NewState, const FVehicleDamageState& Added,
                                                 float ImpactSpeedKmh)
{
    // A speed that is not a number counts as a small knock.
    TriggerLine(ImpactSpeedKmh >= 35.f ? ERadioTrigger::BigCrash : ERadioTrigger::Crash, false);
}

void URadioChatterSubsystem::HandleCollectFeedback(const FVector& WorldLocation, float CargoValue, float WeightKg,
                                                   int32 StreakCount, float StreakBonus)
{
    // Compared for equality, so a streak is mentioned as it reaches a mark and not for each bin
    // after it: 8 speaks, 9 to 14 don't, 15 may speak again.
    if (StreakCount == 8 || StreakCount == 15 || StreakCount == 25 || StreakCount == 40)
        TriggerLine(ERadioTrigger::Streak, false);
}

// ---- grass, idle, places and regions ----------------------------------------------------------------

void URadioChatterSubsystem::CheckGrass()
{
    UWorld* World = GetWorld();
    ASorvoVanPawn* Van = PlayerVan(World);
    if (!Van)
    {
        GrassChecks = 0;
        return;
    }
    const FVector At = Van->GetActorLocation();
    FCollisionQueryParams Params(GrassTraceTag, false, Van);
    FHitResult Hit;
    bool bOnGrass = false;
    // Looks from 1 m above the van to 8 m below it, past the van itself, for the static ground it
    // is over. What counts as grass is decided by the mesh's name alone, so a lawn mesh named
    // otherwise goes unnoticed.
    if (World->LineTraceSingleByObjectType(Hit, At + FVector(0.0, 0.0, 100.0), At - FVector(0.0, 0.0, 800.0),
                                           FCollisionObjectQueryParams(ECC_WorldStatic), Params))
    {
        const UStaticMeshComponent* Component = Cast<UStaticMeshComponent>(Hit.GetComponent());
        const UStaticMesh* Mesh = Component ? Component->GetStaticMesh() : nullptr;
        bOnGrass = Mesh && Mesh->GetName().StartsWith(TEXT("SM_Grass"), ESearchCase::IgnoreCase);
    }
    if (!bOnGrass)
    {
        GrassChecks = 0;
        // The line is allowed again only after three checks in a row off the grass, so clipping
        // the kerb for a moment doesn't start a new visit.
        if (++OffGrassChecks >= 3) bGrassLineSaid = false;
        return;
    }
    OffGrassChecks = 0;
    // Below 15 km/h, about 417 cm/s, the count starts over, so parking or creeping on grass isn't
    // remarked on.
    if (HorizontalSpeed(Van) * 0.036 < 15.0)
    {
        GrassChecks = 0;
        return;
    }
    if (++GrassChecks >= 3 && !bGrassLineSaid)
    {
        // Set whether or not the gate lets the line through; a refused line is not tried again
        // during the same visit.
        bGrassLineSaid = true;
        TriggerLine(IsNearHouse(At) ? ERadioTrigger::Gardens : ERadioTrigger::Grass, false);
    }
}

bool URadioChatterSubsystem::IsNearHouse(const FVector& Location)
{
    const double Now = RealNow();
    // Walking through the static mesh actors is costly, so the boxes found are reused for 30 s. A
    // house that appears or goes in between is noticed at the next refill.
    if (Now - HouseBoundsTime > HouseCacheSeconds)
    {
        HouseBoundsTime = Now;
        HouseBounds.Reset();
        UWorld* World = GetWorld();
        if (World && UHouseFenceSubsystem::Get(World))
            for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
                if (!It->IsActorBeingDestroyed() && UHouseFenceSubsystem::IsHouseActor(*It))
                    HouseBounds.Add(It->GetComponentsBoundingBox(false));
    }
    for (const FBox& Box : HouseBounds)
        if (FlatSquaredDistance(Box, Location) <= NearHouseSquaredCm) return true;
    return false;
}

// Speaks once when the van has stood for a minute. Above 150 cm/s (5.4 km/h) everything starts
// over; between 50 and 150 the timer is neither started, checked nor cleared, so a small roll
// doesn't undo the wait.
void URadioChatterSubsystem::CheckIdle()
{
    UWorld* World = GetWorld();
    const ASorvoVanPawn* Van = PlayerVan(World);
    if (!Van)
    {
        IdleSince = -1.0;
        bIdleLineSaid = false;
        return;
    }
    const double Speed = HorizontalSpeed(Van);
    if (Speed > 150.0)
    {
        IdleSince = -1.0;
        bIdleLineSaid = false;
        return;
    }
    // Time spent in menus and dialogues doesn't count as idling, so the minute starts afresh
    // afterwards. bIdleLineSaid is kept: closing a menu doesn't earn a second line for the same
    // stop.
    if (IsMenuUp() || IsHeldByDialogue())
    {
        IdleSince = -1.0;
        return;
    }
    if (Speed > 50.0) return;
    // Game time, so that a paused game doesn't add to the wait. A van that stopped at 200 s gets
    // its line at the first check from 260 s on.
    const double GameNow = World->GetTimeSeconds();
    if (IdleSince < 0.0)
        IdleSince = GameNow;
    else if (!bIdleLineSaid && GameNow - IdleSince >= 60.0)
    {
        bIdleLineSaid = true;
        TriggerLine(ERadioTrigger::Idle, false);
    }
}

// Rebuilds the list of landmark boxes by matching the world's actors against the places' meshes
// and classes. An actor yields at most one site, while a place may own many.
void URadioChatterSubsystem::CollectLandmarkSites()
{
    UWorld* World = GetWorld();
    LandmarkSites.Reset();
    // Time and level count are noted before the early returns, so a scan that finds nothing isn't
    // repeated at each check.
    LandmarkSitesTime = RealNow();
    LandmarkLevelCount = World ? World->GetNumLevels() : 0;
    if (!World) return;
    const TArray<FRadioPlaceLines>& Places = ChatterSettings()->Places;
    // Lookup tables from name to place index. A mesh or class listed by two places belongs to the
    // earlier one, so the order of the rows matters.
    TMap<FName, int32> ByMesh, ByClass;
    for (int32 I = 0; I < Places.Num(); ++I)
    {
        for (const FName& Mesh : Places[I].Meshes)
            if (!ByMesh.Contains(Mesh)) ByMesh.Add(Mesh, I);
        for (const FName& Class : Places[I].ActorClasses)
            if (!ByClass.Contains(Class)) ByClass.Add(Class, I);
    }
    if (ByMesh.Num() == 0 && ByClass.Num() == 0) return;

    for (TActorIterator<AActor> It(World); It; ++It)
    {
        AActor* Actor = *It;
        if (Actor->IsActorBeingDestroyed() || Actor->IsA<ACollectibleItem>() || Actor->IsA<APawn>() || Actor->IsA<ALitterPatch>())
            continue;
        int32 ClassIndex = INDEX_NONE;
        // Climbs from the actor's class through its parents and stops before AActor, so a place
        // that names a base class also catches what derives from it. If several levels match, the
        // lowest place index wins, not the closest class.
        for (const UClass* Class = Actor->GetClass(); Class && Class != AActor::StaticClass(); Class = Class->GetSuperClass())
            if (const int32* Found = ByClass.Find(Class->GetFName()))
                if (ClassIndex == INDEX_NONE || *Found < ClassIndex) ClassIndex = *Found;
        int32 MeshIndex = INDEX_NONE;
        FBox MeshBox(ForceInit);
        if (ByMesh.Num() > 0)
        {
            TArray<UStaticMeshComponent*> Components;
            Actor->GetComponents(Components);
            for (const UStaticMeshComponent* Component : Components)
            {
                const UStaticMesh* Mesh = Component->GetStaticMesh();
                // One instanced component can hold copies spread over a wide area, and its bounds
                // would make a single huge landmark of them.
                if (!Mesh || Component->IsA<UInstancedStaticMeshComponent>()) continue;
                const int32* Found = ByMesh.Find(Mesh->GetFName());
                if (!Found) continue;
                // A lower place index takes over and starts a new box; components of the same
                // place widen it. With matches 5, 2, 2 the box of 5 is dropped and the two boxes
                // of 2 are joined.
                if (MeshIndex == INDEX_NONE || *Found < MeshIndex)
                {
                    MeshIndex = *Found;
                    MeshBox = Component->GetComponentBounds();
                }
                else if (*Found == MeshIndex)
                    MeshBox += Component->GetComponentBounds();
            }
        }
        FLandmarkSite Site;
        // The lower index decides between mesh and class, and the class wins a tie. Mesh 2 against
        // class 4 uses the matching components' box; mesh 3 against class 3 uses the box of the
        // whole actor.
        if (MeshIndex != INDEX_NONE && (ClassIndex == INDEX_NONE || MeshIndex < ClassIndex))
        {
            Site.PlaceIndex = MeshIndex;
            Site.Bounds = MeshBox;
        }
        else if (ClassIndex != INDEX_NONE)
        {
            Site.PlaceIndex = ClassIndex;
            Site.Bounds = Actor->GetComponentsBoundingBox(true);
        }
        else
            continue;
        LandmarkSites.Add(Site);
    }
}

void URadioChatterSubsystem::CheckPlaces()
{
    UWorld* World = GetWorld();
    const ASorvoVanPawn* Van = PlayerVan(World);
    if (!Van) return;
    const double Now = RealNow();
    // Levels that stream in or out change the count and force a scan at once. The timed refresh
    // catches the rest, such as actors spawned or removed within a level.
    if (LandmarkLevelCount != World->GetNumLevels() || Now - LandmarkSitesTime > LandmarkRefreshSeconds) CollectLandmarkSites();
    const URadioChatterSettings* Settings = ChatterSettings();
    const FVector At = Van->GetActorLocation();
    int32 Nearest = -1;
    double NearestSq = 0.0;
    for (const FLandmarkSite& Site : LandmarkSites)
    {
        if (!Settings->Places.IsValidIndex(Site.PlaceIndex) || !Site.Bounds.IsValid) continue;
        const double Sq = FlatSquaredDistance(Site.Bounds, At);
        // The radius is in metres and positions are in cm: 50 m becomes 5000 and is compared
        // squared, as 25,000,000. The distance runs to the edge of the box, so a point within its
        // outline counts as 0.
        const double Radius = Settings->Places[Site.PlaceIndex].RadiusMeters * 100.0;
        if (Sq > Radius * Radius) continue;
        if (Nearest < 0 || Sq < NearestSq)
        {
            Nearest = Site.PlaceIndex;
            NearestSq = Sq;
        }
    }
    if (!bPlacesPrimed)
    {
        // Where the player starts is never announced.
        bPlacesPrimed = true;
        CurrentPlaceIndex = Nearest;
        return;
    }
    // Still at the same place, or still at none: arrival is what gets announced, not presence.
    if (Nearest == CurrentPlaceIndex) return;
    if (Nearest < 0)
    {
        // Leaving is recorded at any speed, so coming back counts as a new arrival;
        // PlaceRepeatSeconds then keeps it from being announced too soon.
        CurrentPlaceIndex = -1;
        return;
    }
    // Too slow to count as passing. CurrentPlaceIndex is left as it was, so the arrival is still
    // open and is tried again once the van speeds up.
    if (HorizontalSpeed(Van) * 0.036 < Settings->PlaceMinKmh) return;
    // From here the arrival is used up, even if the repeat time or the gate refuses the line:
    // staying here won't announce the place later.
    CurrentPlaceIndex = Nearest;
    const FName Id = Settings->Places[Nearest].PlaceId;
    if (const double* Said = PlaceLastSaid.Find(Id); Said && Now - *Said < Settings->PlaceRepeatSeconds) return;
    TriggerPlaceLine(Nearest, false);
}

void URadioChatterSubsystem::TriggerPlaceLine(int32 PlaceIndex, bool bForce)
{
    const URadioChatterSettings* Settings = ChatterSettings();
    const FRadioChatterLines* Row = Settings->FindTrigger(ERadioTrigger::Place);
    if (!Row || !Settings->Places.IsValidIndex(PlaceIndex)) return;
    // The places share the Place trigger's cooldown and its one slot in the queue, so a second
    // landmark reached shortly after the first may pass unmentioned. The bags, in contrast, are
    // kept per place.
    if (!PassesGate(ERadioTrigger::Place, Row->Chance, bForce)) return;
    const FRadioPlaceLines& Place = Settings->Places[PlaceIndex];
    const FString Line = PickLineFromBag(PlaceLineBags.FindOrAdd(Place.PlaceId), Place.Lines);
    QueueLine(ERadioTrigger::Place, *Row, Line, bForce);
    // Noted after the gate has passed, so a refused line doesn't start the repeat time. A forced
    // line does start it.
    PlaceLastSaid.Add(Place.PlaceId, RealNow());
}

// Handles two cases: a region just entered gets a line at the row's full chance, and one the
// player stays in gets a musing now and then at a reduced chance.
void URadioChatterSubsystem::StepRegion()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (!Regions || !UGameplayStatics::GetPlayerPawn(World, 0)) return;
    const FName Current = Regions->GetCurrentRegionId();
    const double Now = World->GetTimeSeconds();
    const URadioChatterSettings* Settings = ChatterSettings();
    if (Current == LastRegionId)
    {
        if (Now - LastRegionLineTime >= Settings->RegionMusingSeconds)
        {
            // The timer restarts before the gate is asked, so a musing lost to chance is not
            // retried a second later but after another RegionMusingSeconds, 420 by default.
            LastRegionLineTime = Now;
            TriggerRegionLine(Current, false, Settings->RegionMusingChance);
        }
        return;
    }
    // Entering a region also restarts the musing timer, so a musing doesn't follow right after the
    // arrival line.
    LastRegionLineTime = Now;
    const FName Old = LastRegionId;
    LastRegionId = Current;
    // The first region of a world is entered silently.
    if (!Old.IsNone()) TriggerRegionLine(Current, false, 1.f);
}

void URadioChatterSubsystem::TriggerRegionLine(FName RegionId, bool bForce, float ChanceScale)
{
    const URadioChatterSettings* Settings = ChatterSettings();
    const FRadioChatterLines* Row = Settings->FindTrigger(ERadioTrigger::Region);
    const FRadioRegionLines* Region = Settings->FindRegion(RegionId);
    if (!Row || !Region) return;
    // The scale multiplies the row's own chance: a row at 0.8 with the default musing chance of
    // 0.5 passes 0.4 of the time, cooldown aside.
    if (!PassesGate(ERadioTrigger::Region, ChanceScale * Row->Chance, bForce)) return;
    const FString Line = PickLineFromBag(RegionLineBags.FindOrAdd(RegionId), Region->Lines);
    QueueLine(ERadioTrigger::Region, *Row, Line, bForce);
}

TArray<FString> URadioChatterSubsystem::DescribeNearestPlaces(int32 Count)
{
    TArray<FString> Out;
    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(GetWorld(), 0);
    if (!Pawn) return Out;
    // Scans afresh whatever the age of the last one, so the answer fits the levels loaded now.
    CollectLandmarkSites();
    const URadioChatterSettings* Settings = ChatterSettings();
    const FVector At = Pawn->GetActorLocation();
    TArray<TPair<double, int32>> Sorted;
    // One entry per site, not per place, so a landmark that stands in several spots is listed
    // several times. Roots are taken here because the distance is shown in metres.
    for (const FLandmarkSite& Site : LandmarkSites)
        if (Settings->Places.IsValidIndex(Site.PlaceIndex) && Site.Bounds.IsValid)
            Sorted.Add(TPair<double, int32>(std::sqrt(FlatSquaredDistance(Site.Bounds, At)) / 100.0, Site.PlaceIndex));
    Sorted.Sort([](const TPair<double, int32>& A, const TPair<double, int32>& B) { return A.Key < B.Key; });
    // Stops at whichever ends first, the sites or Count; a count of zero or less returns an empty
    // list.
    for (int32 I = 0; I < Sorted.Num() && I < Count; ++I)
    {
        const FRadioPlaceLines& Place = Settings->Places[Sorted[I].Value];
        Out.Add(FString::Printf(TEXT("%s  %.0f m (radius %.0f m)"), *Place.PlaceId.ToString(), Sorted[I].Key,
                                Place.RadiusMeters));
    }
    return Out;
}

// ---- console ----------------------------------------------------------------------------------------

void URadioChatterSubsystem::ConsoleSay(const TArray<FString>& Words, UWorld* World)
{
    URadioChatterSubsystem* Chatter = Get(World);
    if (!Chatter) return;
    // Used when no word is given and also when the word isn't the name of a trigger, so a typing
    // error plays a Crash line.
    ERadioTrigger Trigger = ERadioTrigger::Crash;
    if (Words.Num() > 0)
    {
        const int64 Value = StaticEnum<ERadioTrigger>()->GetValueByNameString(Words[0]);
        if (Value != INDEX_NONE) Trigger = ERadioTrigger(Value);
    }
    Chatter->TriggerLine(Trigger, true);
}

void URadioChatterSubsystem::ConsolePlace(const TArray<FString>& Words, UWorld* World)
{
    if (Words.Num() == 0) return;
    const FName Id(*Words[0]);
    // An id that isn't in the settings is ignored without a message. A known one is forced, which
    // goes past the distance, the speed and the repeat time.
    const int32 Index = ChatterSettings()->Places.IndexOfByPredicate([Id](const FRadioPlaceLines& P) { return P.PlaceId == Id; });
    URadioChatterSubsystem* Chatter = Get(World);
    if (Index != INDEX_NONE && Chatter) Chatter->TriggerPlaceLine(Index, true);
}

void URadioChatterSubsystem::ConsolePlaces(const TArray<FString>& Words, UWorld* World)
{
    URadioChatterSubsystem* Chatter = Get(World);
    if (!Chatter) return;
    // A word that isn't a number reads as 0 and lists nothing; without a word the nearest 20 are
    // logged.
    const int32 Count = Words.Num() > 0 ? FCString::Atoi(*Words[0]) : 20;
    for (const FString& Line : Chatter->DescribeNearestPlaces(Count)) UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Line);
}

void URadioChatterSubsystem::ConsoleRegionLine(const TArray<FString>& Words, UWorld* World)
{
    URadioChatterSubsystem* Chatter = Get(World);
    if (!Chatter) return;
    // Stays None when no word is given and no region subsystem is found; TriggerRegionLine then
    // speaks only if the settings have an entry for that name. World can be used unchecked below
    // because Get has returned a subsystem for it.
    FName Region;
    if (Words.Num() > 0)
        Region = FName(*Words[0]);
    else if (const URegionSubsystem* Regions =
                 World->GetGameInstance() ? World->GetGameInstance()->GetSubsystem<URegionSubsystem>() : nullptr)
        Region = Regions->GetCurrentRegionId();
    Chatter->TriggerRegionLine(Region, true, 1.f);
}
