/*
 * Holds the mapping contexts applied to a local player and flattens them into one list of key
 * mappings, highest priority first. Each change to the set raises ContextsRevision, which is mixed
 * with the contexts' own revisions into a signature. GetActiveMappings compares that signature
 * with the cached one and rebuilds only on a difference, so code that changes AppliedContexts must
 * raise the revision too.
 */
#include "Engine/Input/EnhancedInputLocalPlayerSubsystem.h"
#include "Engine/Core/Map.h"
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputMappingContext.h"

KP_IMPLEMENT_CLASS(UEnhancedInputLocalPlayerSubsystem)

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
                                                           const FModifyContextOptions& Options)
{
    if (!IsValid(MappingContext)) return;
    // Removing first keeps a context listed once. Adding it again also gives it a new Order, which
    // puts it ahead of others of equal priority.
    RemoveMappingContext(MappingContext, Options);
    FAppliedContext& Applied = AppliedContexts.AddDefaulted_GetRef();
    Applied.Context = const_cast<UInputMappingContext*>(MappingContext);
    Applied.Priority = Priority;
    Applied.Order = ++NextOrder;
    ++ContextsRevision;
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions&)
{
    // Also sweeps out contexts that have since been destroyed, whatever the argument.
    AppliedContexts.RemoveAll([&](const FAppliedContext& A) { return !A.Context.IsValid() || A.Context.Get() == MappingContext; });
    ++ContextsRevision;
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings()
{
    AppliedContexts.Empty();
    ++ContextsRevision;
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext, int32* OutFoundPriority) const
{
    for (const FAppliedContext& A : AppliedContexts)
    {
        if (A.Context.IsValid() && A.Context.Get() == MappingContext)
        {
            // Written only on a match; otherwise the caller's variable keeps its value.
            if (OutFoundPriority) *OutFoundPriority = A.Priority;
            return true;
        }
    }
    return false;
}

TArray<FEnhancedActionKeyMapping> UEnhancedInputLocalPlayerSubsystem::BuildActiveMappings() const
{
    TArray<const FAppliedContext*> Ordered;
    for (const FAppliedContext& A : AppliedContexts)
        if (A.Context.IsValid()) Ordered.Add(&A);
    Ordered.Sort([](const FAppliedContext& L, const FAppliedContext& R)
    {
        // For contexts added as A at 1, B at 0 and C at 1, the result is C, A, B.
        return L.Priority != R.Priority ? L.Priority > R.Priority : L.Order > R.Order;
    });

    TArray<FEnhancedActionKeyMapping> Out;
    TSet<FKey> Claimed;
    for (const FAppliedContext* Applied : Ordered)
    {
        TSet<FKey> ClaimedHere;
        for (const FEnhancedActionKeyMapping& Mapping : Applied->Context->GetMappings())
        {
            if (!IsValid(Mapping.Action) || !Mapping.Key.IsValid() || Claimed.Contains(Mapping.Key)) continue;
            Out.Add(Mapping);
            // A key mapped only to actions that don't consume input stays open to lower contexts.
            if (Mapping.Action->bConsumeInput) ClaimedHere.Add(Mapping.Key);
        }
        // One context may map a key to several actions; only lower contexts lose it.
        Claimed.Append(ClaimedHere);
    }
    return Out;
}

uint64 UEnhancedInputLocalPlayerSubsystem::GetActiveMappingsSignature() const
{
    // The list of contexts, and each live context's own changes (a context that goes away changes it too).
    uint64 Signature = ContextsRevision * 0x9E3779B97F4A7C15ull;
    for (const FAppliedContext& A : AppliedContexts)
    {
        const UInputMappingContext* Context = A.Context.Get();
        // The added 1 tells a live context at revision 0 from a dead one, which counts as 0.
        // Multiplying after each step makes the position in the list count.
        Signature = (Signature ^ (Context ? uint64(Context->GetRevision()) + 1 : 0)) * 0x100000001B3ull;
    }
    return Signature;
}

const TArray<FEnhancedActionKeyMapping>& UEnhancedInputLocalPlayerSubsystem::GetActiveMappings() const
{
    const uint64 Signature = GetActiveMappingsSignature();
    // With nothing ever applied the signature is 0, equal to the initial CachedSignature, so the
    // flag is what tells whether the cache was filled.
    if (!bCacheValid || Signature != CachedSignature)
    {
        CachedMappings = BuildActiveMappings();
        CachedSignature = Signature;
        bCacheValid = true;
    }
    // The reference is to the cache itself, whose contents a later rebuild replaces.
    return CachedMappings;
}

TArray<FKey> UEnhancedInputLocalPlayerSubsystem::QueryKeysMappedToAction(const UInputAction* Action) const
{
    TArray<FKey> Keys;
    for (const FEnhancedActionKeyMapping& Mapping : GetActiveMappings())
        if (Mapping.Action == Action) Keys.AddUnique(Mapping.Key);
    return Keys;
}

UPlayerInput* UEnhancedInputLocalPlayerSubsystem::GetPlayerInput() const
{
    const ULocalPlayer* Player = GetLocalPlayer();
    return Player && Player->PlayerController ? Player->PlayerController->PlayerInput : nullptr;
}
