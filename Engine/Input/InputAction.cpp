/*
 * Registers the input action class with three editable properties and loads actions by path
 * through the shared asset fallback.
 */
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputAssetFallback.h"

KP_BEGIN_CLASS(UInputAction)
    KP_PROPERTY(ActionDescription, Editable)
    KP_PROPERTY(bConsumeInput, Editable)
    KP_PROPERTY(bTriggerWhenPaused, Editable)
KP_END_CLASS()

UInputAction* UInputAction::LoadOrCreate(const FString& Path)
{
    return Cast<UInputAction>(FInputAssetFallback::LoadOrCreate(UInputAction::StaticClass(), Path));
}
