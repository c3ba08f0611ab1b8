#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

#include <cmath>
#include <cstdlib>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/Sites/WeighbridgeSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UWeighbridgeInteractionComponent)
KP_PROPERTY(Readout, ReadOnly)
KP_PROPERTY(StoppedSpeedThreshold, Editable)
KP_PROPERTY(ResultDisplaySeconds, Editable)
KP_END_CLASS()

namespace
{
struct FWeighbridgeOutcomeState
{
    FRandomStream Stream;
    bool bStreamReady = false;
    EWeighbridgeOutcome Forced = EWeighbridgeOutcome::Normal;
    bool bForced = false;
};

FWeighbridgeOutcomeState& WeighbridgeOutcomeState()
{
    static FWeighbridgeOutcomeState State;
    return State;
}

void WeighbridgePlay2D(const UObject* Context, const TSoftObjectPtr<USoundBase>& Sound, float Volume, float Pitch)
{
    if (Sound.IsNull()) return;
    if (USoundBase* Loaded = Sound.LoadSynchronous()) UGameplayStatics::PlaySound2D(Context, Loaded, Volume, Pitch);
}
} // namespace

UWeighbridgeInteractionComponent::UWeighbridgeInteractionComponent()
{
    SetSphereRadius(450.f);
    TrackedActorClass = AWeighbridgeCheckpoint::StaticClass();
    PrimaryComponentTick.bCanEverTick = true;
}

FRandomStream& UWeighbridgeInteractionComponent::OutcomeStream()
{
    FWeighbridgeOutcomeState& State = WeighbridgeOutcomeState();
    if (!State.bStreamReady)
    {
        const int32 Seed = GetDefault<UWeighbridgeSettings>()->RandomSeed;
        State.Stream.Initialize(Seed != 0 ? Seed : std::rand());
        State.bStreamReady = true;
    }
    return State.Stream;
}

bool UWeighbridgeInteractionComponent::RollOneIn(int32 N)
{
    if (N <= 0) return false;
    return int32(FMath::FloorToFloat(OutcomeStream().GetFraction() * float(N))) == 0;
}

void UWeighbridgeInteractionComponent::ForceNextOutcome(EWeighbridgeOutcome Outcome)
{
    WeighbridgeOutcomeState().Forced = Outcome;
    WeighbridgeOutcomeState().bForced = true;
}

void UWeighbridgeInteractionComponent::ResetOutcomeStream()
{
    WeighbridgeOutcomeState() = FWeighbridgeOutcomeState();
}

void UWeighbridgeInteractionComponent::ConsoleForceOutcome(const TArray<FString>& Args, UWorld* World)
{
    // A weigh-in's outcome decides what the crew pays: the host's to set, never a crew member's.
    if (World && World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Weighbridge.ForceOutcome: only the host can do that"));
        return;
    }
    const FString Word = Args.Num() > 0 ? Args[0].Left(4) : FString();
    EWeighbridgeOutcome Outcome = EWeighbridgeOutcome::Normal;
    if (Word.Equals(TEXT("free"), ESearchCase::IgnoreCase))
        Outcome = EWeighbridgeOutcome::Free;
    else if (Word.Equals(TEXT("over"), ESearchCase::IgnoreCase))
        Outcome = EWeighbridgeOutcome::Overcharge;
    else if (Word.Equals(TEXT("fail"), ESearchCase::IgnoreCase))
        Outcome = EWeighbridgeOutcome::Failure;
    ForceNextOutcome(Outcome);
    UE_LOG(LogKelpmoor, Display, TEXT("Weighbridge.ForceOutcome: the next weigh-in is %s"),
           Outcome == EWeighbridgeOutcome::Free         ? TEXT("Free")
           : Outcome == EWeighbridgeOutcome::Overcharge ? TEXT("Overcharge")
           : Outcome == EWeighbridgeOutcome::Failure    ? TEXT("Failure")
                                                        : TEXT("Normal"));
}

FString UWeighbridgeInteractionComponent::MakeEVDiscountSuffix(const FWeighbridgeFeeQuote& Quote)
{
    if (Quote.ElectricDiscountAmount <= 0.0001f) return FString();
    return FString::Printf(TEXT(" (EV -%d%%)"), FMath::RoundToInt(Quote.ElectricDiscountFraction * 100.f));
}

bool UWeighbridgeInteractionComponent::CanUseWeighbridge() const
{
    return !bWeighing && HasTrackedActor() && !IsBlockedByMenu();
}

AWeighbridgeCheckpoint* UWeighbridgeInteractionComponent::FindNearestCheckpoint() const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van) return nullptr;
    return Cast<AWeighbridgeCheckpoint>(FindNearestCandidate([Van](const AActor* Actor) {
        const AWeighbridgeCheckpoint* Checkpoint = Cast<AWeighbridgeCheckpoint>(const_cast<AActor*>(Actor));
        return !Checkpoint || !Checkpoint->IsTruckOnDeck(Van);
    }));
}

bool UWeighbridgeInteractionComponent::IsTruckStopped() const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    return Van && Van->VanMovement && FMath::Abs(Van->VanMovement->GetForwardSpeed()) <= StoppedSpeedThreshold;
}

bool UWeighbridgeInteractionComponent::TryStartWeighing()
{
    if (bWeighing || !HasTrackedActor() || IsBlockedByMenu()) return false;
    AWeighbridgeCheckpoint* Checkpoint = FindNearestCheckpoint();
    if (!Checkpoint || !Checkpoint->IsAvailable() || !IsTruckStopped()) return false;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    const UWeighbridgeSettings* Settings = GetDefault<UWeighbridgeSettings>();

    ActiveCheckpoint = Checkpoint;
    ActiveQuote = Checkpoint->CalculateFee(Van);
    bWeighing = true;
    WeighElapsed = 0.f;
    ResultTimeRemaining = 0.f;
    PromptedCheckpoint.Reset();

    FWeighbridgeOutcomeState& Shared = WeighbridgeOutcomeState();
    if (Shared.bForced)
    {
        PendingOutcome = Shared.Forced;
        Shared.bForced = false;
    }
    else if ((bLastWeighFailed && Settings->bNoBackToBackFailures) || !RollOneIn(Settings->FailureOneIn))
    {
        PendingOutcome = RollOneIn(Settings->FreeWeighInOneIn)   ? EWeighbridgeOutcome::Free
                         : RollOneIn(Settings->OverchargeOneIn) ? EWeighbridgeOutcome::Overcharge
                                                                 : EWeighbridgeOutcome::Normal;
    }
    else
        PendingOutcome = EWeighbridgeOutcome::Failure;

    SequenceSeconds = FMath::Max(Checkpoint->WeighingDurationSeconds, Settings->MinSequenceSeconds);
    GlitchAtFraction = 0.35f + 0.45f * OutcomeStream().GetFraction();
    GlitchElapsed = 0.f;
    TickSoundTimer = 0.f;
    Readout = FWeighbridgeReadout();
    Readout.Outcome = PendingOutcome;
    Readout.bActive = true;

    OnWeighbridgeProgressChanged.Broadcast(true, 0.f);
    PublishPrompt(true, TEXT("Weighing Truck..."));
    const UGameAudioSettings* Audio = GetDefault<UGameAudioSettings>();
    if (Audio && !Audio->WeighbridgeWorkingSound.IsNull())
        if (USoundBase* Working = Audio->WeighbridgeWorkingSound.LoadSynchronous())
            ActiveWeighingAudio = UGameplayStatics::SpawnSoundAttached(Working, Van->GetRootComponent());
    return true;
}

void UWeighbridgeInteractionComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    PruneTrackedActors();
    if (bWeighing)
    {
        const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
        const AWeighbridgeCheckpoint* Checkpoint = ActiveCheckpoint.Get();
        if (Checkpoint && !Checkpoint->IsActorBeingDestroyed() && Checkpoint->IsTruckOnDeck(Van))
        {
            WeighElapsed += DeltaTime;
            OnWeighbridgeProgressChanged.Broadcast(true, FMath::Clamp(WeighElapsed / FMath::Max(SequenceSeconds, 0.0001f), 0.f, 1.f));
            if (UpdateReadout(DeltaTime)) FinishWeighing();
        }
        else
            AbortWeighing();
        return;
    }
    if (Readout.bActive && Readout.bShowResult)
    {
        Readout.ResultAge += DeltaTime;
        if (Readout.ResultAge >= 3.5f) Readout = FWeighbridgeReadout();
    }
    if (ResultTimeRemaining > 0.f)
    {
        ResultTimeRemaining -= DeltaTime;
        if (ResultTimeRemaining > 0.f) return;
        ResultTimeRemaining = 0.f;
        PromptedCheckpoint.Reset();
    }
    else if (!bPromptVisible && !HasTrackedActor())
        return;
    RefreshCheckpointPrompt();
}

bool UWeighbridgeInteractionComponent::UpdateReadout(float DeltaTime)
{
    const UWeighbridgeSettings* Settings = GetDefault<UWeighbridgeSettings>();
    const float W = ActiveQuote.MeasuredWeightKg;
    const float T = SequenceSeconds;
    const float Now = WeighElapsed;
    const float E = T * Settings->WeightPhaseFraction;
    const float F = FMath::Min(E + T * Settings->FeePhaseFraction, T);

    if (PendingOutcome == EWeighbridgeOutcome::Failure && Now >= E * GlitchAtFraction)
    {
        if (!Readout.bGlitching)
        {
            Readout.bGlitching = true;
            if (ActiveWeighingAudio.IsValid()) ActiveWeighingAudio->FadeOut(0.3f, 0.f);
        }
        GlitchElapsed += DeltaTime;
        Readout.DisplayWeightKg = float(FMath::Rand()) / 32767.f * FMath::Max(2.f * W, 9999.f);
        return GlitchElapsed >= 0.8f;
    }

    bool bTicking = false;
    if (Now >= E)
    {
        if (!Readout.bWeightSettled)
        {
            Readout.DisplayWeightKg = W;
            Readout.bWeightSettled = true;
            WeighbridgePlay2D(this, Settings->WeightSettleSound, 0.8f, 1.f);
        }
    }
    else
    {
        const float Fraction = Now / FMath::Max(E, 0.0001f);
        float Gain;
        if (Fraction >= 0.65f)
            Gain = 1.f + std::exp(-(Fraction - 0.65f) * 11.428571f) * Settings->WeightOvershoot * std::cos((Fraction - 0.65f) * 22.439947f);
        else
        {
            const float H = 1.f - FMath::Clamp(Fraction * 1.5384616f, 0.f, 1.f);
            Gain = (1.f - H * H * H) * (1.f + Settings->WeightOvershoot);
        }
        Readout.DisplayWeightKg = FMath::Max(W * Gain + (float(FMath::Rand()) * 0.00018311106f - 3.f) * (1.f - Fraction), 0.f);
        bTicking = true;
    }
    if (Readout.bWeightSettled && PendingOutcome != EWeighbridgeOutcome::Failure)
    {
        Readout.bShowFee = true;
        const float Progress = (Now - E) / FMath::Max(F - E, 0.0001f);
        const float U = 1.f - FMath::Clamp(Progress, 0.f, 1.f);
        Readout.DisplayFee = (1.f - U * U * U) * ActiveQuote.TotalFee;
        if (Progress < 1.f) bTicking = true;
    }
    TickSoundTimer -= DeltaTime;
    if (bTicking && TickSoundTimer <= 0.f)
    {
        TickSoundTimer = Settings->TickSoundInterval;
        WeighbridgePlay2D(this, Settings->DigitTickSound, 0.3f, 0.9f + 0.45f * FMath::Clamp(Now / FMath::Max(F, 0.0001f), 0.f, 1.f));
    }
    return Now >= T;
}

void UWeighbridgeInteractionComponent::FinishWeighing()
{
    const UWeighbridgeSettings* Settings = GetDefault<UWeighbridgeSettings>();
    bWeighing = false;
    Readout.bGlitching = false;
    Readout.bShowResult = true;
    Readout.ResultAge = 0.f;
    if (ActiveWeighingAudio.IsValid())
    {
        ActiveWeighingAudio->FadeOut(0.15f, 0.f);
        ActiveWeighingAudio.Reset();
    }
    if (PendingOutcome == EWeighbridgeOutcome::Failure)
    {
        bLastWeighFailed = true;
        ActiveCheckpoint.Reset();
        Readout.bSucceeded = false;
        Readout.DisplayWeightKg = 0.f;
        Readout.ResultTitle = TEXT("WEIGHBRIDGE FAULT");
        Readout.ResultDetail = TEXT("No charge - press F to try again");
        WeighbridgePlay2D(this, Settings->FailureSound, 1.f, 1.f);
        OnWeighbridgeProgressChanged.Broadcast(false, 0.f);
        PublishPrompt(true, TEXT("Weighbridge fault! No charge -- press F to try again"));
        ResultTimeRemaining = ResultDisplaySeconds;
        return;
    }
    bLastWeighFailed = false;
    const float Multiplier = PendingOutcome == EWeighbridgeOutcome::Free         ? 0.f
                             : PendingOutcome == EWeighbridgeOutcome::Overcharge ? Settings->OverchargeMultiplier
                                                                                 : 1.f;
    FWeighbridgeFeeQuote Quote;
    FString Reason;
    AWeighbridgeCheckpoint* Checkpoint = ActiveCheckpoint.Get();
    const bool bOk = Checkpoint && Checkpoint->TryChargeAndOpenGate(Cast<ASorvoVanPawn>(GetOwner()), Quote, Reason, Multiplier);
    ActiveCheckpoint.Reset();
    OnWeighbridgeProgressChanged.Broadcast(false, bOk ? 1.f : 0.f);
    Readout.DisplayFee = Quote.TotalFee;
    Readout.bSucceeded = bOk;

    FString Message;
    const FString EV = MakeEVDiscountSuffix(Quote);
    if (!bOk)
    {
        Readout.ResultTitle = TEXT("DECLINED");
        Readout.ResultDetail = Reason;
        Message = Reason;
    }
    else if (PendingOutcome == EWeighbridgeOutcome::Free)
    {
        Readout.ResultTitle = TEXT("FREE WEIGH-IN!");
        Readout.ResultDetail = TEXT("It's on the house today - gate open");
        Message = TEXT("FREE WEIGH-IN! Nothing to pay -- Gate Open");
        WeighbridgePlay2D(this, Settings->FreeWeighInSound, 1.f, 1.f);
    }
    else if (PendingOutcome == EWeighbridgeOutcome::Overcharge)
    {
        Readout.ResultTitle = TEXT("OVERCHARGED!");
        Readout.ResultDetail = FString::Printf(TEXT("Dodgy scales - x%.1f. Gate open"), Multiplier);
        Message = FString::Printf(TEXT("Overcharged! Paid %s (x%.1f) -- Gate Open"), *FormatMoney(Quote.TotalFee, 2), Multiplier);
        WeighbridgePlay2D(this, Settings->OverchargeSound, 1.f, 1.f);
    }
    else if (Quote.FeeBreakdown.IsEmpty())
    {
        Readout.ResultTitle = TEXT("GATE OPEN");
        Readout.ResultDetail = FString::Printf(TEXT("Truck %s%s + trash %s"), *FormatMoney(Quote.BaseTruckFee, 2), *EV,
                                               *FormatMoney(Quote.TrashFee, 2));
        Message = FString::Printf(TEXT("Paid %s (truck %s%s + trash %s) -- Gate Open"), *FormatMoney(Quote.TotalFee, 2),
                                  *FormatMoney(Quote.BaseTruckFee, 2), *EV, *FormatMoney(Quote.TrashFee, 2));
    }
    else
    {
        Readout.ResultTitle = TEXT("GATE OPEN");
        Readout.ResultDetail = Quote.FeeBreakdown;
        Message = FString::Printf(TEXT("Paid %s (%s) -- Gate Open"), *FormatMoney(Quote.TotalFee, 2), *Quote.FeeBreakdown);
    }
    PublishPrompt(true, Message);
    ResultTimeRemaining = ResultDisplaySeconds;
}

void UWeighbridgeInteractionComponent::AbortWeighing()
{
    if (!bWeighing) return;
    ActiveCheckpoint.Reset();
    bWeighing = false;
    WeighElapsed = 0.f;
    ResultTimeRemaining = 0.f;
    if (ActiveWeighingAudio.IsValid())
    {
        ActiveWeighingAudio->FadeOut(0.15f, 0.f);
        ActiveWeighingAudio.Reset();
    }
    Readout = FWeighbridgeReadout();
    OnWeighbridgeProgressChanged.Broadcast(false, 0.f);
    PublishPrompt(false, FString());
}

void UWeighbridgeInteractionComponent::OnTrackedActorRemoved(AActor* Actor)
{
    if (Actor && Actor == ActiveCheckpoint.Get()) AbortWeighing();
}

void UWeighbridgeInteractionComponent::RefreshPrompt()
{
    if (bWeighing || ResultTimeRemaining > 0.f)
    {
        ResendPrompt();
        return;
    }
    PromptedCheckpoint.Reset();
    RefreshCheckpointPrompt();
}

void UWeighbridgeInteractionComponent::RefreshCheckpointPrompt()
{
    if (bWeighing) return;
    AWeighbridgeCheckpoint* Checkpoint = CanUseWeighbridge() ? FindNearestCheckpoint() : nullptr;
    if (!Checkpoint)
    {
        PromptedCheckpoint.Reset();
        ResultTimeRemaining = 0.f;
        if (bPromptVisible) PublishPrompt(false, FString());
        return;
    }
    if (ResultTimeRemaining > 0.f) return;
    const bool bAvailable = Checkpoint->IsAvailable();
    const bool bStopped = IsTruckStopped();
    if (Checkpoint == PromptedCheckpoint.Get() && bAvailable == bPromptedAvailable && bStopped == bPromptedStopped) return;
    PromptedCheckpoint = Checkpoint;
    bPromptedAvailable = bAvailable;
    bPromptedStopped = bStopped;
    FString Text;
    if (bAvailable && bStopped)
    {
        const FWeighbridgeFeeQuote Quote = Checkpoint->CalculateFee(Cast<ASorvoVanPawn>(GetOwner()));
        Text = Quote.FeeBreakdown.IsEmpty()
                   ? FString::Printf(TEXT("F to Weigh Truck: truck %s%s + trash %s = %s"), *FormatMoney(Quote.BaseTruckFee, 2),
                                     *MakeEVDiscountSuffix(Quote), *FormatMoney(Quote.TrashFee, 2), *FormatMoney(Quote.TotalFee, 2))
                   : FString::Printf(TEXT("F to Weigh Out: %s = %s"), *Quote.FeeBreakdown, *FormatMoney(Quote.TotalFee, 2));
    }
    else if (bAvailable)
        Text = TEXT("Stop on the weighbridge to weigh");
    else
        Text = TEXT("Gate busy -- waiting for previous truck to clear");
    PublishPrompt(true, Text);
}

void UWeighbridgeInteractionComponent::PublishPrompt(bool bVisible, const FString& Text)
{
    bPromptVisible = bVisible;
    PromptText = bVisible ? FText::FromString(Text) : FText::GetEmpty();
    OnPromptVisibilityChanged.Broadcast(bVisible, PromptText);
}
