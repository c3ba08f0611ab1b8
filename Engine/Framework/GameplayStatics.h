/*
 * Declares static functions only and holds no data, so a call needs no instance and leaves nothing
 * in the class itself. Most helpers take a const UObject as their first argument and reach the
 * world from it; the attached-spawn helpers take a scene component instead, and the screen
 * projections a player controller. Results come back as a return value or through a non-const
 * reference parameter, so callers must pass a variable for those. The option and slot functions
 * work from strings or save objects alone and need no world.
 */
#pragma once
// The game's one-call helpers, each taking any object of the world as context: players, game mode and
// state, actor queries, level changes, pause and time dilation, clocks, and save-game slots.
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/EngineTypes.h"
#include "Engine/Render/FXTypes.h"
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"

// Pointers are all this header needs of these types, so their names are enough. Code that uses a
// returned object must include that type's own header.
class AActor;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerCameraManager;
class APlayerController;
class UGameInstance;
class UParticleSystem;
class UParticleSystemComponent;
class USceneComponent;
class USaveGame;
class UAudioComponent;
class USceneComponent;
class USoundAttenuation;
class USoundBase;
class USoundClass;
class USoundConcurrency;
class USoundMix;
class UWorld;

// The world context is const throughout, so a const method of an object can pass its own this
// pointer.
class UGameplayStatics : public UObject
{
    KP_CLASS(UGameplayStatics, UObject)

public:
    // The returned pointer has the base type; a game with its own game instance class has to cast
    // the result to reach what that class adds.
    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    // This and the next two lookups select a player by the same kind of index. It has no default,
    // so even a game with a single player must pass one.
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    static APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);
    static int32 GetNumPlayerControllers(const UObject* WorldContextObject);
    // Game mode and game state come back as their base classes, so a game's own members need a
    // cast here too.
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
    static AGameStateBase* GetGameState(const UObject* WorldContextObject);

    // Nothing is returned directly: the matches are read from OutActors. Its elements are plain
    // AActor pointers whatever ActorClass was asked for, so a caller that passes a derived class
    // still casts each element before using that class's members.
    static void GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, TArray<AActor*>& OutActors);
    static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);
    static void GetAllActorsOfClassWithTag(const UObject* WorldContextObject, UClass* ActorClass, FName Tag, TArray<AActor*>& OutActors);
    // Gives one actor instead of a list, for callers that need no array. The result is typed
    // AActor, not ActorClass.
    static AActor* GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass);

    // The level opens at the end of this frame. Options are "Key=Value" pairs, '?'-separated.
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString());
    // The prefix is removed unless the caller passes false, so code that compares names has to use
    // the same flag on both sides.
    static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);
    // Brings every streaming level of the world to the state it was asked for, now (Engine/Framework/LevelStreaming.cpp).
    static void FlushLevelStreaming(const UObject* WorldContextObject);

    // Unlike the time dilation setter, this returns a bool, so a caller can tell how the request
    // went and need not assume the pause took hold.
    static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
    static bool IsGamePaused(const UObject* WorldContextObject);
    // The dilation is per world, not per actor: there is no actor parameter, and the context
    // serves to name the world.
    static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
    static float GetGlobalTimeDilation(const UObject* WorldContextObject);
    // The clocks are doubles because they keep growing. A float that has passed 131072 seconds
    // (about 36 hours) can step only by 1/64 s, close to a whole frame at 60 frames a second, so
    // keep stored times in double and narrow only the difference of two of them.
    static double GetTimeSeconds(const UObject* WorldContextObject);
    static double GetUnpausedTimeSeconds(const UObject* WorldContextObject);
    static double GetRealTimeSeconds(const UObject* WorldContextObject);
    static double GetAudioTimeSeconds(const UObject* WorldContextObject);
    // A frame's length stays small, so a float is precise enough here, unlike for the clocks
    // above.
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);

    // URL options: "?game=X?listen" -> ParseOption(.., "game") is "X", HasOption(.., "listen") is true.
    static FString ParseOption(const FString& Options, const FString& Key);
    // Answers whether the key is there, for flags such as "listen" that carry no value and for
    // which the string from ParseOption says little.
    static bool HasOption(const FString& Options, const FString& Key);
    // DefaultValue has no default argument, so each caller states its own fallback number.
    static int32 GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue);

    // Save-game slots: Saved/SaveGames/<Slot>.sav, written atomically. Slot names may not leave that
    // folder; user indices other than 0 are treated as 0.
    static USaveGame* CreateSaveGameObject(UClass* SaveGameClass);
    // The const on UserIndex is not part of the function's type: it binds the definition only, and
    // callers may pass any int32 expression. The bool is the sole report of a failed write, so a
    // caller that drops it can't tell the player that the game was not saved.
    static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
    // Nothing when the slot is missing or its file does not load as a whole.
    static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
    // Takes the same slot and user pair as saving and loading, so a caller can ask before it
    // offers to load or overwrite.
    static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
    static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
    // The save as bytes, for callers that store it elsewhere.
    static bool SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData);
    // The bytes are taken by const reference and stay as they were, so one buffer can be loaded
    // more than once. The result is the base save type and has to be cast to the game's own.
    static USaveGame* LoadGameFromMemory(const TArray<uint8>& InSaveData);

    // Presentation (defined with the render layer). Screen positions are viewport pixels from the
    // top-left; false for a point behind the camera.
    static bool ProjectWorldToScreen(const APlayerController* Player, const FVector& WorldPosition, FVector2D& ScreenPosition,
                                     bool bPlayerViewportRelative = false);
    // The reverse of the projection above, but one pixel matches a whole line in the world, so it
    // gives two results: a point and the direction of the line through it. There is no
    // bPlayerViewportRelative flag here, so positions made with that flag set can't be passed back
    // under the same setting.
    static bool DeprojectScreenToWorld(const APlayerController* Player, const FVector2D& ScreenPosition, FVector& WorldPosition,
                                       FVector& WorldDirection);
    // Location has no default while rotation and scale do, so a plain burst needs just context,
    // template and location. To change PoolingMethod a caller must also write out every argument
    // before it.
    static UParticleSystemComponent* SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate, FVector Location,
                                                            FRotator Rotation = FRotator::ZeroRotator, FVector Scale = FVector(1.f),
                                                            bool bAutoDestroy = true, EPSCPoolMethod PoolingMethod = EPSCPoolMethod::None,
                                                            bool bAutoActivateSystem = true);
    // Takes no world context; the component to attach to stands in its place. The defaults pair a
    // zero Location with KeepRelativeOffset, so a caller that passes a world position has to
    // change LocationType as well.
    static UParticleSystemComponent* SpawnEmitterAttached(UParticleSystem* EmitterTemplate, USceneComponent* AttachToComponent,
                                                          FName AttachPointName = NAME_None, FVector Location = FVector(0.f),
                                                          FRotator Rotation = FRotator::ZeroRotator, FVector Scale = FVector(1.f),
                                                          EAttachLocation::Type LocationType = EAttachLocation::KeepRelativeOffset,
                                                          bool bAutoDestroy = true, EPSCPoolMethod PoolingMethod = EPSCPoolMethod::None,
                                                          bool bAutoActivate = true);

    // Sounds and mixes (Engine/Audio/GameplayStaticsAudio.cpp). A null sound plays nothing and spawns
    // no component. AttachLocation is an EAttachLocation::Type.
    static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                            float PitchMultiplier = 1.f, float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr,
                            const AActor* OwningActor = nullptr, bool bIsUISound = true);
    // The first six parameters match those of PlaySound2D, then the lists part: the seventh is a
    // bool here and an actor there. Calls that go past ConcurrencySettings can't be switched from
    // one to the other by name alone.
    static UAudioComponent* SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                                         float PitchMultiplier = 1.f, float StartTime = 0.f,
                                         USoundConcurrency* ConcurrencySettings = nullptr,
                                         bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);
    // A 2D sound's component, not playing yet (the caller plays or fades it in).
    static UAudioComponent* CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
                                          float PitchMultiplier = 1.f, float StartTime = 0.f,
                                          USoundConcurrency* ConcurrencySettings = nullptr,
                                          bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);
    // Rotation has no default, which keeps the two overloads apart: a call that stops after
    // Location can match only the one below. OwningActor exists only here, so a caller that wants
    // to pass it must pass a rotation too.
    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
                                    float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f,
                                    USoundAttenuation* AttenuationSettings = nullptr,
                                    USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr);
    // The fourth argument is the volume, so PlaySoundAtLocation(Context, Sound, Place, 0.5f) plays
    // at half volume with no rotation to fill in.
    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                    float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f,
                                    USoundAttenuation* AttenuationSettings = nullptr,
                                    USoundConcurrency* ConcurrencySettings = nullptr);
    // One function covers both cases here, with Rotation defaulted but ahead of the volume. The
    // fourth argument is therefore a rotation, not a volume as in the shorter PlaySoundAtLocation.
    static UAudioComponent* SpawnSoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                                 FRotator Rotation = FRotator::ZeroRotator, float VolumeMultiplier = 1.f,
                                                 float PitchMultiplier = 1.f, float StartTime = 0.f,
                                                 USoundAttenuation* AttenuationSettings = nullptr,
                                                 USoundConcurrency* ConcurrencySettings = nullptr, bool bAutoDestroy = true);
    // Everything after the component has a default, so this overload serves the short calls.
    // AttachLocation is the fifth argument.
    static UAudioComponent* SpawnSoundAttached(USoundBase* Sound, USceneComponent* AttachToComponent, FName AttachPointName = NAME_None,
                                               FVector Location = FVector(0, 0, 0), uint8 AttachLocation = 0,
                                               bool bStopWhenAttachedToDestroyed = false, float VolumeMultiplier = 1.f,
                                               float PitchMultiplier = 1.f, float StartTime = 0.f,
                                               USoundAttenuation* AttenuationSettings = nullptr,
                                               USoundConcurrency* ConcurrencySettings = nullptr, bool bAutoDestroy = true);
    // Picked when a rotation is the fifth argument. AttachPointName, Location and Rotation have no
    // defaults, so a call with fewer than five arguments can't be ambiguous with the overload
    // above.
    static UAudioComponent* SpawnSoundAttached(USoundBase* Sound, USceneComponent* AttachToComponent, FName AttachPointName,
                                               FVector Location, FRotator Rotation, uint8 AttachLocation = 0,
                                               bool bStopWhenAttachedToDestroyed = false,
                                               float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f,
                                               USoundAttenuation* AttenuationSettings = nullptr,
                                               USoundConcurrency* ConcurrencySettings = nullptr, bool bAutoDestroy = true);
    // Sets a mix, where the next two functions add and remove modifiers.
    static void SetBaseSoundMix(const UObject* WorldContextObject, USoundMix* InSoundMix);
    static void PushSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier);
    // The pop names its mix, so a caller has to keep the pointer it pushed.
    static void PopSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier);
    // Takes no mix, so it can't be aimed at one caller's modifiers: those pushed by other systems
    // are in its reach too.
    static void ClearSoundMixModifiers(const UObject* WorldContextObject);
    // An override belongs to a mix and a class together. Volume and pitch default to 1 and the
    // fade to 1, so a caller that wants an immediate change must pass a fade time of its own.
    static void SetSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier, USoundClass* InSoundClass,
                                         float Volume = 1.f, float Pitch = 1.f, float FadeInTime = 1.f, bool bApplyToChildren = true);
    // Takes the same mix and class pair as the setter, so both pointers are needed again to undo
    // an override.
    static void ClearSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier, USoundClass* InSoundClass,
                                           float FadeOutTime = 1.f);

private:
    // Private, so it serves this class's own functions. None of the public ones hands out a
    // UWorld.
    static UWorld* WorldOf(const UObject* WorldContextObject);
};
