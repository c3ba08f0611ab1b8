/*
 * Edits a context's list of action and key pairs, raising Revision on each edit so that users of
 * the mappings can notice the change.
 */
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Input/InputAssetFallback.h"

KP_BEGIN_CLASS(UInputMappingContext)
    KP_PROPERTY(ContextDescription, Editable)
KP_END_CLASS()

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
    ++Revision;
    return Mappings.Add_GetRef(FEnhancedActionKeyMapping(Action, ToKey));
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
    // Removes only the first match, so a pair that was mapped twice needs two calls.
    const int32 Index = Mappings.IndexOfByPredicate(
        [&](const FEnhancedActionKeyMapping& M) { return M.Action == Action && M.Key == Key; });
    if (Index != INDEX_NONE) Mappings.RemoveAt(Index);
    // Raised even when no mapping matched.
    ++Revision;
}

void UInputMappingContext::UnmapAllKeysFromAction(const UInputAction* Action)
{
    Mappings.RemoveAll([&](const FEnhancedActionKeyMapping& M) { return M.Action == Action; });
    ++Revision;
}

UInputMappingContext* UInputMappingContext::LoadOrCreate(const FString& Path)
{
    // An empty path gives null, because the fallback rejects it before making anything.
    return Cast<UInputMappingContext>(FInputAssetFallback::LoadOrCreate(UInputMappingContext::StaticClass(), Path));
}
