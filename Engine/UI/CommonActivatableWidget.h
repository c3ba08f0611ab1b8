#pragma once
// UCommonActivatableWidget: a screen that is switched on and off (activated) rather than merely shown.
// An active screen says what input it wants, which widget takes focus, and may handle "back".
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Templates.h"
#include "Engine/UI/UIInputConfig.h"
#include "Engine/UI/UserWidget.h"

DECLARE_MULTICAST_DELEGATE(FOnActivatableWidgetEvent);

class UCommonActivatableWidget : public UUserWidget
{
    KP_CLASS(UCommonActivatableWidget, UUserWidget)

public:
    // Activates itself when constructed (containers activate what they display anyway).
    bool bAutoActivate = false;
    // Back (Escape, the pad's back or right face button) deactivates it.
    bool bIsBackHandler = false;
    bool bIsModal = false;
    bool bSupportsActivationFocus = true;

    void ActivateWidget();
    void DeactivateWidget();
    bool IsActivated() const { return bIsActive; }
    // Runs the back action; true when handled.
    bool HandleBackAction() { return NativeOnHandleBackAction(); }
    // The input this screen wants while active; unset leaves the current input as it is.
    virtual TOptional<FUIInputConfig> GetDesiredInputConfig() const { return TOptional<FUIInputConfig>(); }
    UWidget* GetDesiredFocusTarget() const { return NativeGetDesiredFocusTarget(); }

    FOnActivatableWidgetEvent& OnActivated() { return OnActivatedEvent; }
    FOnActivatableWidgetEvent& OnDeactivated() { return OnDeactivatedEvent; }

    // The active screens, the top-most (painted last, or activated last) first.
    static TArray<UCommonActivatableWidget*> GetActiveWidgetsTopFirst();
    static UCommonActivatableWidget* GetTopActiveWidget();

protected:
    virtual void NativeOnActivated();
    virtual void NativeOnDeactivated();
    virtual bool NativeOnHandleBackAction();
    virtual UWidget* NativeGetDesiredFocusTarget() const { return nullptr; }
    void NativeConstruct() override;
    void NativeDestruct() override;

private:
    bool bIsActive = false;
    FOnActivatableWidgetEvent OnActivatedEvent;
    FOnActivatableWidgetEvent OnDeactivatedEvent;
};
