/*
 * Tracks which screens are switched on and has the input router refresh when that changes.
 * Activation and deactivation flip a flag, update one list of weak pointers shared by all screens,
 * then run a native hook that deals with focus, broadcasts and calls the router. The router reads
 * the active screens back from here, top-most first, so the flag and the list must be up to date
 * before the hook runs.
 */
#include "Engine/UI/CommonActivatableWidget.h"

#include "Engine/UI/CommonUIActionRouterBase.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"

KP_IMPLEMENT_CLASS(UCommonActivatableWidget)

namespace
{
// Active widgets in the order they were activated.
TArray<TWeakObjectPtr<UCommonActivatableWidget>>& ActiveWidgets()
{
    static TArray<TWeakObjectPtr<UCommonActivatableWidget>> List;
    return List;
}
} // namespace

void UCommonActivatableWidget::ActivateWidget()
{
    if (bIsActive) return;
    bIsActive = true;
    // Dropping dead entries and this widget's own first keeps one entry per screen, with the
    // latest activation last.
    ActiveWidgets().RemoveAll([this](const TWeakObjectPtr<UCommonActivatableWidget>& W) { return !W.IsValid() || W.Get() == this; });
    ActiveWidgets().Add(this);
    NativeOnActivated();
}

void UCommonActivatableWidget::DeactivateWidget()
{
    if (!bIsActive) return;
    bIsActive = false;
    ActiveWidgets().RemoveAll([this](const TWeakObjectPtr<UCommonActivatableWidget>& W) { return !W.IsValid() || W.Get() == this; });
    NativeOnDeactivated();
}

void UCommonActivatableWidget::NativeOnActivated()
{
    if (bSupportsActivationFocus)
        if (UWidget* Target = GetDesiredFocusTarget()) Target->SetKeyboardFocus();
    OnActivatedEvent.Broadcast();
    UCommonUIActionRouterBase::RefreshFor(this);
}

void UCommonActivatableWidget::NativeOnDeactivated()
{
    // Focus is cleared only when it lies inside this screen, so closing a covered screen leaves
    // focus elsewhere alone.
    if (HasFocusedDescendants()) FWidgetInput::Get().ClearFocus(EFocusCause::Cleared);
    OnDeactivatedEvent.Broadcast();
    UCommonUIActionRouterBase::RefreshFor(this);
}

bool UCommonActivatableWidget::NativeOnHandleBackAction()
{
    if (!bIsBackHandler) return false;
    DeactivateWidget();
    return true;
}

void UCommonActivatableWidget::NativeConstruct()
{
    Super::NativeConstruct();
    if (bAutoActivate) ActivateWidget();
}

void UCommonActivatableWidget::NativeDestruct()
{
    DeactivateWidget();
    Super::NativeDestruct();
}

TArray<UCommonActivatableWidget*> UCommonActivatableWidget::GetActiveWidgetsTopFirst()
{
    TArray<UCommonActivatableWidget*> Out;
    // What the last frame painted, top-most first, then anything activated since (latest first).
    const TArray<FHitTestEntry>& Entries = FUIViewport::Get().GetHitTestGrid().GetEntries();
    // Walking backwards meets the last painted first; AddUnique then keeps a screen with several
    // entries at its top-most place.
    for (int32 I = Entries.Num() - 1; I >= 0; --I)
        if (UCommonActivatableWidget* W = Cast<UCommonActivatableWidget>(Entries[I].Widget.Get()))
            if (W->IsActivated() && W->IsLive()) Out.AddUnique(W);
    TArray<UCommonActivatableWidget*> NotPainted;
    const TArray<TWeakObjectPtr<UCommonActivatableWidget>>& Active = ActiveWidgets();
    for (int32 I = Active.Num() - 1; I >= 0; --I)
        if (UCommonActivatableWidget* W = Active[I].Get())
            if (W->IsActivated() && W->IsLive() && !Out.Contains(W)) NotPainted.Add(W);
    // With A then B painted and C then D activated since, NotPainted holds D, C and Out holds B,
    // A, which gives D, C, B, A.
    NotPainted.Append(Out);
    Out = MoveTemp(NotPainted);
    return Out;
}

UCommonActivatableWidget* UCommonActivatableWidget::GetTopActiveWidget()
{
    const TArray<UCommonActivatableWidget*> All = GetActiveWidgetsTopFirst();
    return All.IsEmpty() ? nullptr : All[0];
}
