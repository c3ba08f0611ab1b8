#pragma once
// A world's audio: the sounds playing, the sound mixes in force (the base mix, pushed mix modifiers,
// class overrides) and the listener. Advanced by the world's audio subsystem each frame.
#include "Engine/Audio/ActiveSound.h"
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Object/Object.h"

class UAudioComponent;
class USoundClass;
class USoundMix;
class UWorld;

class FAudioDevice
{
public:
    // The device of the world an object lives in, or nullptr.
    static FAudioDevice* GetForWorld(const UWorld* World);

    void Update(float DeltaTime, bool bGamePaused);

    // Playing components.
    void AddActiveComponent(UAudioComponent* Component);
    void RemoveActiveComponent(UAudioComponent* Component);
    // A play that ended before it started: its listeners hear on the next update.
    void QueueFinished(UAudioComponent* Component);
    int32 GetNumActiveSounds() const;
    void GetActiveSounds(TArray<FActiveSound>& OutSounds) const;
    void StopAllSounds();

    // Mixes.
    void SetBaseSoundMix(USoundMix* Mix);
    USoundMix* GetBaseSoundMix() const;
    // A mix pushed twice needs two pops.
    void PushSoundMixModifier(USoundMix* Mix);
    void PopSoundMixModifier(USoundMix* Mix);
    void ClearSoundMixModifiers();
    bool IsSoundMixActive(const USoundMix* Mix) const;
    void SetSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float Volume, float Pitch, float FadeInTime,
                                  bool bApplyToChildren);
    void ClearSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float FadeOutTime);
    // The product of every active mix's adjusters that reach this class.
    float GetMixVolumeForClass(const USoundClass* SoundClass) const;
    float GetMixPitchForClass(const USoundClass* SoundClass) const;

    void SetListener(const FVector& Location, const FRotator& Rotation);
    bool HasListener() const { return bHasListener; }
    const FVector& GetListenerLocation() const { return ListenerLocation; }
    const FRotator& GetListenerRotation() const { return ListenerRotation; }

private:
    struct FMixState
    {
        FWeakObjectPtr Mix;
        int32 PushCount = 0;
        bool bBase = false;
        float Level = 0.f;       // 0 off .. 1 fully on
        float Elapsed = 0.f;
        bool bFadingOut = false;
    };
    struct FClassOverride
    {
        FWeakObjectPtr Mix;
        FWeakObjectPtr SoundClass;
        float FromVolume = 1.f, FromPitch = 1.f;
        float ToVolume = 1.f, ToPitch = 1.f;
        float FadeTime = 0.f, Elapsed = 0.f;
        bool bApplyToChildren = false;
        bool bClearing = false;
        float Volume() const;
        float Pitch() const;
    };

    FMixState* FindMix(const USoundMix* Mix, bool bBase);
    FClassOverride* FindOverride(const USoundMix* Mix, const USoundClass* SoundClass);
    // The mixes and class overrides as they stand, their objects looked up once.
    struct FResolvedMix
    {
        const USoundMix* Mix = nullptr;
        float Level = 0.f;
    };
    struct FResolvedOverride
    {
        const USoundMix* Mix = nullptr;
        const USoundClass* SoundClass = nullptr;
        bool bApplyToChildren = false;
        float Volume = 1.f, Pitch = 1.f;
    };
    void ResolveMixes() const;
    // An adjuster's value in a mix, overrides included (1 when the mix leaves the class alone).
    void AdjustForClass(const USoundMix* Mix, const USoundClass* SoundClass, float& InOutVolume, float& InOutPitch) const;
    // Every active mix's volume and pitch for the class.
    void MixForClass(const USoundClass* SoundClass, float& OutVolume, float& OutPitch) const;
    // Moves the mixes' fades on and looks them up for the sounds of the update.
    void UpdateMixes(float DeltaTime);
    static void AdvanceMix(FMixState& State, const USoundMix& Mix, float DeltaTime);
    // A change to the mixes: the next question looks them up again.
    void ForgetResolvedMixes();

    TArray<TWeakObjectPtr<UAudioComponent>> ActiveComponents;
    TArray<TWeakObjectPtr<UAudioComponent>> PendingFinished;
    // The copies an update works over, kept from frame to frame (an update run from inside one makes
    // its own).
    TArray<TWeakObjectPtr<UAudioComponent>> FinishingScratch;
    TArray<TWeakObjectPtr<UAudioComponent>> PlayingScratch;
    bool bUpdating = false;
    // The looked-up mixes: taken afresh for each question outside an update, once for the sounds an
    // update advances (and again after a change to the mixes made meanwhile).
    mutable TArray<FResolvedMix> ResolvedMixes;
    mutable TArray<FResolvedOverride> ResolvedOverrides;
    mutable bool bMixesResolved = false;
    bool bKeepResolvedMixes = false;
    TArray<FMixState> Mixes;
    TArray<FClassOverride> ClassOverrides;
    FVector ListenerLocation = FVector(0, 0, 0);
    FRotator ListenerRotation = FRotator(0, 0, 0);
    bool bHasListener = false;
};
