#pragma once
// One handler bound to one trigger event of an input action, named by its handle.
#include "Engine/Core/Delegates.h"
#include "Engine/Input/InputActionValue.h"

class UInputAction;

DECLARE_DELEGATE_OneParam(FEnhancedInputActionHandlerValueSignature, const FInputActionValue&);

struct FEnhancedInputActionEventBinding
{
    const UInputAction* Action = nullptr;
    ETriggerEvent TriggerEvent = ETriggerEvent::Triggered;
    FEnhancedInputActionHandlerValueSignature Handler;

    uint32 GetHandle() const { return Handle; }
    const UInputAction* GetAction() const { return Action; }
    ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }

private:
    friend class UEnhancedInputComponent;
    uint32 Handle = 0;
    bool bRemoved = false;
};
