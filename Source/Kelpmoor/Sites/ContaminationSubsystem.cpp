/*
 * Moves one dose between 0 and 100 for the pawn of the world's first player controller. Zones
 * register themselves, and each tick sums their rates at the pawn, raises or wears off the dose,
 * posts warnings and adjusts the Geiger loop. A decontamination station drives the wash from
 * outside: it claims the subsystem with SetWashingStation, advances the progress and calls
 * Decontaminate at the end. Messages go out through the region subsystem's broadcast and the log.
 */
#include "Kelpmoor/Sites/ContaminationSubsystem.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ContaminationZone.h"
#include "Kelpmoor/Sites/DeconStation.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UContaminationSubsystem)
KP_PROPERTY(WashedResources, Plain)
KP_END_CLASS()

namespace {
USoundBase* ContaminationSound(const TCHAR* Path)
{
    return TSoftObjectPtr<USoundBase>(FSoftObjectPath(Path)).LoadSynchronous();
}
} // namespace

UContaminationSubsystem* UContaminationSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UContaminationSubsystem>() : nullptr;
}

void UContaminationSubsystem::Deinitialize()
{
    if (ClickLoop)
    {
        ClickLoop->Stop();
        ClickLoop = nullptr;
    }
    Super::Deinitialize();
}

void UContaminationSubsystem::RegisterZone(AContaminationZone* Zone)
{
    if (Zone && !Zones.Contains(Zone)) Zones.Add(Zone);
}

void UContaminationSubsystem::UnregisterZone(AContaminationZone* Zone)
{
    Zones.RemoveAll([Zone](const TWeakObjectPtr<AContaminationZone>& Entry) { return Entry.Get() == Zone; });
}

void UContaminationSubsystem::SetWashingStation(ADeconStation* Station)
{
    WashingStation = Station;
    WashProgress = Station ? 0.f : -1.f;
}

// The warnings are left to the next Tick: a dose set to 60 from a clean state posts the half-limit
// message there.
void UContaminationSubsystem::SetDose(float NewDose)
{
    Dose = FMath::Clamp(NewDose, 0.f, 100.f);
    SteadySeconds = 0.f;
}

void UContaminationSubsystem::PostMessage(const FString& Message, bool bWarning) const
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionMessage.Broadcast(Message, bWarning);
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Message);
}

void UContaminationSubsystem::Tick(float DeltaTime)
{
    UWorld* World = GetWorld();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;

    DoseRate = 0.f;
    // Must come before the loop below, which dereferences the weak pointers without checking them.
    Zones.RemoveAll([](const TWeakObjectPtr<AContaminationZone>& Entry) { return !Entry.IsValid(); });
    if (Pawn)
        for (const TWeakObjectPtr<AContaminationZone>& Zone : Zones)
            DoseRate += Zone->GetDoseRateAt(Pawn->GetActorLocation());

    const float Before = Dose;
    // The dose does not wear off inside a hotspot. Outside, it loses 0.05 per second, so a full
    // dose of 100 takes 2000 seconds to fade. Without a pawn the rate stays 0 and the dose fades
    // too.
    if (DoseRate > 0.f)
        Dose = FMath::Min(Dose + DoseRate * DeltaTime, 100.f);
    else if (Dose > 0.f)
        Dose = FMath::Max(Dose - 0.05f * DeltaTime, 0.f);

    // Counts the time with nothing going on. Since a dose above zero keeps falling outside
    // hotspots, this in effect means a dose of 0 and no wash running.
    if (Dose == Before && DoseRate <= 0.f && !IsWashing())
        SteadySeconds += DeltaTime;
    else
        SteadySeconds = 0.f;

    if (Dose >= 50.f && !bHalfWarningGiven)
    {
        bHalfWarningGiven = true;
        PostMessage(TEXT("Dose at half the safe limit. Get to a decontamination wash."), true);
    }
    if (Dose >= 100.f && !bLimitWarningGiven)
    {
        bLimitWarningGiven = true;
        PostMessage(TEXT("Dose limit reached! Drive through the decontamination wash at the hot-zone gate."), true);
        UGameplayStatics::PlaySound2D(this, ContaminationSound(TEXT("/Game/SFX/Generated/Dose_Alarm.Dose_Alarm")), 1.f, 1.f);
    }
    // The warnings rearm well below the level that sets them off, so a dose wavering around a
    // threshold does not repeat them. A fall from 100 to 95 and back stays silent, while a fall to
    // 89 lets the limit alarm sound again; the half warning needs a fall below 40.
    if (Dose < 40.f)
    {
        bHalfWarningGiven = false;
        bLimitWarningGiven = false;
    }
    else if (Dose < 90.f)
        bLimitWarningGiven = false;

    UpdateGeiger();
}

// Half the dose rate, capped at 1, sets loudness and pitch, so 2 % per second is already the
// maximum. At 1.5 % per second G is 0.75, giving volume 0.6 and pitch 1.7. At 0.02 % per second or
// less the loop is stopped.
void UContaminationSubsystem::UpdateGeiger()
{
    const float G = FMath::Clamp(DoseRate * 0.5f, 0.f, 1.f);
    if (G > 0.01f && !ClickLoop)
        ClickLoop = UGameplayStatics::SpawnSound2D(this, ContaminationSound(TEXT("/Game/SFX/Generated/Geiger_Loop.Geiger_Loop")),
                                                   0.01f, 1.f);
    // Covers a sound that could not be started as well as a component that has since gone;
    // clearing the pointer lets the next tick try again.
    if (!IsValid(ClickLoop))
    {
        ClickLoop = nullptr;
        return;
    }
    if (G <= 0.01f)
    {
        ClickLoop->Stop();
        ClickLoop = nullptr;
        return;
    }
    ClickLoop->SetVolumeMultiplier(FMath::Max(G * 0.8f, 0.001f));
    ClickLoop->SetPitchMultiplier(G * 1.2f + 0.8f);
}

void UContaminationSubsystem::Decontaminate(APawn* Vehicle)
{
    // Kept only to choose the closing message, as the dose is cleared before the container is
    // looked up.
    const float Remembered = Dose;
    Dose = 0.f;
    bHalfWarningGiven = false;
    bLimitWarningGiven = false;

    FString WashedName;
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Vehicle);
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const UContainerHaulageSubsystem* Haulage = Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr;
    if (Van && Haulage)
    {
        // Looks for the first supply job in transit behind this very van and stops there, whether
        // or not its resource needed washing. Washing is remembered by resource id, not by
        // container, so a later haul of the same resource already counts as washed and gets the
        // plain message.
        for (const FContainerHaulJob& Job : Haulage->Jobs)
        {
            if (Job.State != EHaulJobState::InTransit || Job.HaulingTruck.Get() != Van || Job.SupplyResourceId.IsNone())
                continue;
            const URegionSettings* Catalogue = GetDefault<URegionSettings>();
            const FRegionRestorationResource* Resource = Catalogue ? Catalogue->FindResource(Job.SupplyResourceId) : nullptr;
            if (Resource && Resource->bRequiresDecontamination && !WashedResources.Contains(Job.SupplyResourceId))
            {
                WashedResources.Add(Job.SupplyResourceId);
                WashedName = Resource->DisplayName.ToString();
            }
            break;
        }
    }
    if (!WashedName.IsEmpty())
        PostMessage(FString::Printf(TEXT("%s decontaminated. The Containment Lab will take it now."), *WashedName), false);
    else
        PostMessage(Remembered > 0.5f ? TEXT("Decontaminated. Dose cleared.") : TEXT("Decontaminated."), false);
}

void UContaminationSubsystem::ConsoleSetDose(const TArray<FString>& Words, UWorld* World)
{
    UContaminationSubsystem* Contamination = Get(World);
    // A null World ends here as well, since Get returns null for it; the net mode check below
    // relies on that.
    if (!Contamination) return;
    // The dose is the host's to set in a crew session.
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Contamination.SetDose: only the host can do that"));
        return;
    }
    // A word that is not a number reads as 0 and so clears the dose; SetDose clamps the rest,
    // turning 250 into 100.
    Contamination->SetDose(Words.Num() > 0 ? FCString::Atof(*Words[0]) : 60.f);
}
