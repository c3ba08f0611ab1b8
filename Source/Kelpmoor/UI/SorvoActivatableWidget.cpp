/*
 * Sends the back keys to the UI subsystem, which chooses what to close, instead of closing this
 * widget directly.
 */
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_BEGIN_CLASS(USorvoActivatableWidget)
KP_PROPERTY(bAllowBackNavigation, Editable)
KP_PROPERTY(bPausesGame, Editable)
KP_END_CLASS()

FReply USorvoActivatableWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    // Preview key events travel from the root down before the focused widget gets the key, so a
    // focused child cannot swallow Escape first.
    if (bAllowBackNavigation && (Key == EKeys::Escape || Key == EKeys::Gamepad_FaceButton_Right))
    {
        UWorld* World = GetWorld();
        UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
        if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
            UI->PopScreen();
        // Handled even when no subsystem was found: with back navigation allowed, the key goes no
        // further. With it off, the key takes the ordinary route below.
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

TOptional<FUIInputConfig> USorvoActivatableWidget::GetDesiredInputConfig() const
{
    return FUIInputConfig(ECommonInputMode::Menu, EMouseCaptureMode::NoCapture, true);
}

void USorvoActivatableWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    UGameAudioSubsystem::PlayUIClick(this);
}

void USorvoActivatableWidget::NativeOnDeactivated()
{
    UGameAudioSubsystem::PlayUIClick(this);
    Super::NativeOnDeactivated();
}
