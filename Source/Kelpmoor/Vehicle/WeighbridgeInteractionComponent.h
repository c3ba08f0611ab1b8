#pragma once
// The driver's side of a weighbridge checkpoint: stopped on the deck the driver sees the fee, presses F and
// watches the weighing show (the weight climbs, overshoots and settles, the fee counts up), and then the
// checkpoint charges and opens its gate. Now and then the scales give a free weigh-in, an overcharge or a fault.
#include "Engine/Core/Math/RandomStream.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class AWeighbridgeCheckpoint;
class UAudioComponent;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnWeighbridgeProgressChanged, bool, bIsProcessing, float, ProgressFraction);

class UWeighbridgeInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UWeighbridgeInteractionComponent, UInteractionPromptComponent)

public:
    UWeighbridgeInteractionComponent();

    FOnWeighbridgeProgressChanged OnWeighbridgeProgressChanged;
    // What the weighbridge display shows.
    FWeighbridgeReadout Readout;
    // At or below this speed the truck counts as stopped, cm/s.
    float StoppedSpeedThreshold = 25.f;
    // Held weakly: a streamed-out region takes its checkpoints with it.
    TWeakObjectPtr<AWeighbridgeCheckpoint> PromptedCheckpoint;
    TWeakObjectPtr<AWeighbridgeCheckpoint> ActiveCheckpoint;
    TWeakObjectPtr<UAudioComponent> ActiveWeighingAudio;
    // How long the result message stays in the prompt, s.
    float ResultDisplaySeconds = 2.5f;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    void RefreshPrompt() override;
    void OnTrackedActorsChanged() override { RefreshCheckpointPrompt(); }
    void OnTrackedActorRemoved(AActor* Actor) override;

    bool CanUseWeighbridge() const;
    // Starts a weighing at the checkpoint under the vehicle; false when that is not possible now.
    bool TryStartWeighing();
    AWeighbridgeCheckpoint* FindNearestCheckpoint() const;
    bool IsTruckStopped() const;
    bool IsWeighing() const { return bWeighing; }
    EWeighbridgeOutcome GetPendingOutcome() const { return PendingOutcome; }
    float GetSequenceSeconds() const { return SequenceSeconds; }
    float GetGlitchAtFraction() const { return GlitchAtFraction; }
    const FWeighbridgeFeeQuote& GetActiveQuote() const { return ActiveQuote; }

    // The outcome stream and the forced outcome, shared by every weighbridge point of the game.
    static void ForceNextOutcome(EWeighbridgeOutcome Outcome);
    // Forgets the stream (the next weighing seeds it again) and any forced outcome.
    static void ResetOutcomeStream();
    // "Weighbridge.ForceOutcome Free|Overcharge|Failure|Normal"; refused on a crew member's console.
    static void ConsoleForceOutcome(const TArray<FString>& Args, UWorld* World);
    static FString MakeEVDiscountSuffix(const FWeighbridgeFeeQuote& Quote);

private:
    void RefreshCheckpointPrompt();
    bool UpdateReadout(float DeltaTime);
    void FinishWeighing();
    void AbortWeighing();
    void PublishPrompt(bool bVisible, const FString& Text);
    static bool RollOneIn(int32 N);
    static FRandomStream& OutcomeStream();

    EWeighbridgeOutcome PendingOutcome = EWeighbridgeOutcome::Normal;
    float SequenceSeconds = 0.f;
    float GlitchAtFraction = 0.f;
    float GlitchElapsed = 0.f;
    float TickSoundTimer = 0.f;
    bool bLastWeighFailed = false;
    bool bPromptedAvailable = true;
    bool bPromptedStopped = false;
    bool bWeighing = false;
    float WeighElapsed = 0.f;
    FWeighbridgeFeeQuote ActiveQuote;
    float ResultTimeRemaining = 0.f;
};
