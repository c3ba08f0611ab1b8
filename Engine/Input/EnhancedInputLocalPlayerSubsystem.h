#pragma once
// The local player's mapping contexts: which are on, at what priority, and the key mappings they add
// up to. A key that a higher-priority context maps (to an action that consumes input) is not heard by
// lower ones; between equal priorities the context added later wins.
#include "Engine/Framework/LocalPlayerSubsystem.h"
#include "Engine/Input/EnhancedActionKeyMapping.h"
#include "Engine/Input/Key.h"
#include "Engine/Object/Object.h"

class UInputAction;
class UInputMappingContext;
class UPlayerInput;

struct FModifyContextOptions
{
    bool bIgnoreAllPressedKeysUntilRelease = true;
    bool bForceImmediately = false;
    bool bNotifyUserSettings = false;
};

class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
    KP_CLASS(UEnhancedInputLocalPlayerSubsystem, ULocalPlayerSubsystem)

public:
    // Adding a context that is already on changes its priority.
    void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                           const FModifyContextOptions& Options = FModifyContextOptions());
    void RemoveMappingContext(const UInputMappingContext* MappingContext,
                              const FModifyContextOptions& Options = FModifyContextOptions());
    void ClearAllMappings();
    bool HasMappingContext(const UInputMappingContext* MappingContext, int32* OutFoundPriority = nullptr) const;
    // Contexts changed by hand (MapKey after adding) are picked up on the next frame anyway.
    void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions()) {}

    // The key mappings in force, highest priority first.
    TArray<FEnhancedActionKeyMapping> BuildActiveMappings() const;
    // The same, kept until a context is added, removed or changed (read every frame by the controller).
    const TArray<FEnhancedActionKeyMapping>& GetActiveMappings() const;
    // Changes whenever the mappings in force may have changed.
    uint64 GetActiveMappingsSignature() const;
    // Keys that drive the action now ("Close (F8)" labels).
    TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;
    UPlayerInput* GetPlayerInput() const;

private:
    struct FAppliedContext
    {
        TWeakObjectPtr<UInputMappingContext> Context;
        int32 Priority = 0;
        uint64 Order = 0;
    };
    TArray<FAppliedContext> AppliedContexts;
    uint64 NextOrder = 0;
    uint64 ContextsRevision = 0;
    mutable TArray<FEnhancedActionKeyMapping> CachedMappings;
    mutable uint64 CachedSignature = 0;
    mutable bool bCacheValid = false;
};
