/*
 * Finds the showroom building or display vehicle near the player's vehicle, keeps a prompt for it
 * up to date and handles the press that enters or buys. While something is tracked, a looping
 * timer calls RefreshPrompt, which asks FindShowroomTarget for the target and publishes its text.
 * TryEnterShowroom picks its target by the same rule, so the press acts on what the prompt
 * describes. Purchase messages take the prompt over for a time: bHoldingMessage keeps the refresh
 * from overwriting them until HandleMessageExpired or a change of target ends the hold.
 */
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#define LOCTEXT_NAMESPACE "Showroom"

KP_BEGIN_CLASS(UShowroomInteractionComponent)
KP_PROPERTY(ConfirmSeconds, Editable)
KP_PROPERTY(ResultSeconds, Editable)
KP_PROPERTY(SalesBayPriorityRadius, Editable)
KP_END_CLASS()

UShowroomInteractionComponent::UShowroomInteractionComponent()
{
    SetSphereRadius(450.f);
    // The class filter has to admit both buildings and display vehicles, so it stays at AActor and
    // IsTrackableActor does the narrowing.
    TrackedActorClass = AActor::StaticClass();
}

bool UShowroomInteractionComponent::IsTrackableActor(const AActor* Actor) const
{
    return Actor && !Actor->IsActorBeingDestroyed() && (Actor->IsA<AVehicleShowroom>() || Actor->IsA<AShowroomDisplayVehicle>());
}

bool UShowroomInteractionComponent::CanEnterShowroom() const
{
    if (!HasTrackedActor()) return false;
    return !IsBlockedByMenu();
}

AActor* UShowroomInteractionComponent::FindShowroomTarget() const
{
    // The predicates return true for actors to leave out, so each search yields the nearest actor
    // of one class, or null.
    AActor* Building = FindNearestCandidate([](const AActor* Actor) { return !Actor->IsA<AVehicleShowroom>(); });
    AActor* Display = FindNearestCandidate([](const AActor* Actor) { return !Actor->IsA<AShowroomDisplayVehicle>(); });
    if (!Building || !Display) return Building ? Building : Display;
    const FVector From = GetComponentLocation();
    // Distances run to the actors' origins and stay squared. With the default radius of 1000 cm, a
    // building 900 cm away beats a display at 200 cm; at 1200 cm it loses to a display at 1100 cm.
    const double ToBuilding = FVector::DistSquared(From, Building->GetActorLocation());
    if (ToBuilding <= double(SalesBayPriorityRadius) * SalesBayPriorityRadius) return Building;
    return ToBuilding <= FVector::DistSquared(From, Display->GetActorLocation()) ? Building : Display;
}

FText UShowroomInteractionComponent::BuildPromptText(const AActor* Target) const
{
    if (const AVehicleShowroom* Showroom = Cast<AVehicleShowroom>(Target))
        return FText::Format(LOCTEXT("EnterPromptNamed", "F to enter {0}"), Showroom->ShowroomName);
    if (const AShowroomDisplayVehicle* Display = Cast<AShowroomDisplayVehicle>(Target))
    {
        const FText Price = FormatMoneyText(Display->GetPrice(), 0);
        FString Reason;
        if (Display->CanPurchase(Reason))
            return FText::Format(LOCTEXT("DisplayPurchasePrompt", "F to purchase {0} - {1}"), Display->GetVehicleName(), Price);
        // A vehicle that can't be bought still shows its name and price, with the reason in place
        // of the key hint.
        return FText::Format(LOCTEXT("DisplayBlocked", "{0} - {1} ({2})"), Display->GetVehicleName(), Price, FText::FromString(Reason));
    }
    return FText::GetEmpty();
}

void UShowroomInteractionComponent::RefreshPrompt()
{
    AActor* Target = HasTrackedActor() && !IsBlockedByMenu() ? FindShowroomTarget() : nullptr;
    // An open menu gives a null target, so it counts as a change and ends both a held message and
    // a pending confirmation.
    const bool bChanged = Target != PromptedTarget.Get();
    if (bChanged)
    {
        PendingConfirm = nullptr;
        if (bHoldingMessage)
        {
            bHoldingMessage = false;
            // With the hold over, its timer must not fire as well and publish the prompt a second
            // time.
            if (UWorld* World = GetWorld()) World->GetTimerManager().ClearTimer(MessageTimer);
        }
    }
    else if (bHoldingMessage)
    {
        return;
    }
    PromptedTarget = Target;
    if (Target)
        ShowPrompt(BuildPromptText(Target));
    else
        HidePrompt();
}

void UShowroomInteractionComponent::OnTrackedActorsChanged()
{
    if (UWorld* World = GetWorld())
    {
        FTimerManager& Timers = World->GetTimerManager();
        if (HasTrackedActor())
        {
            // The 0.25 s poll catches what a change of tracked actors doesn't report: a menu
            // opening or closing, or another target becoming the nearest. A running timer is left
            // alone, so frequent changes don't keep putting off its next call.
            if (!Timers.IsTimerActive(RefreshTimer))
                Timers.SetTimer(RefreshTimer, this, &UShowroomInteractionComponent::RefreshPrompt, 0.25f, true);
        }
        else
        {
            Timers.ClearTimer(RefreshTimer);
        }
    }
    // Refreshing at once spares the prompt the wait for the timer, and clears it when the last
    // tracked actor leaves and the timer has just been stopped.
    RefreshPrompt();
}

void UShowroomInteractionComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(RefreshTimer);
        World->GetTimerManager().ClearTimer(MessageTimer);
    }
    Super::EndPlay(EndPlayReason);
}

void UShowroomInteractionComponent::ShowHeldMessage(const FText& Text, float Seconds)
{
    bHoldingMessage = true;
    bPromptVisible = false; // always announced, even when the text repeats
    ShowPrompt(Text);
    if (UWorld* World = GetWorld())
        World->GetTimerManager().SetTimer(MessageTimer, this, &UShowroomInteractionComponent::HandleMessageExpired, Seconds, false);
}

void UShowroomInteractionComponent::HandleMessageExpired()
{
    bHoldingMessage = false;
    // The confirmation lasts as long as its message; a later press starts the two-press purchase
    // over.
    PendingConfirm = nullptr;
    // Published afresh, even when the text is what was shown before.
    bPromptVisible = false;
    PromptText = FText::GetEmpty();
    AActor* Target = HasTrackedActor() && !IsBlockedByMenu() ? FindShowroomTarget() : nullptr;
    if (Target)
    {
        PromptedTarget = Target;
        ShowPrompt(BuildPromptText(Target));
        return;
    }
    PromptedTarget = nullptr;
    // bPromptVisible is already cleared at this point, so the hiding is broadcast directly.
    OnPromptVisibilityChanged.Broadcast(false, FText::GetEmpty());
}

bool UShowroomInteractionComponent::TryPurchaseDisplay(AShowroomDisplayVehicle* Display)
{
    const FText Price = FormatMoneyText(Display->GetPrice(), 0);
    const FText Name = Display->GetVehicleName();
    // RefreshPrompt must find this display as the current target. Otherwise its next run would see
    // a change and wipe both the message and the confirmation set below.
    PromptedTarget = Display;
    FString Reason;
    if (!Display->CanPurchase(Reason))
    {
        PendingConfirm = nullptr;
        ShowHeldMessage(FText::Format(LOCTEXT("DisplayRefused", "Can't buy the {0}: {1}"), Name,
                                      Reason.IsEmpty() ? LOCTEXT("Unavailable", "purchase unavailable.") : FText::FromString(Reason)),
                        ResultSeconds);
        return true;
    }
    // The second press counts only for the same display and while the confirmation is pending.
    // CanPurchase has run again by then, so a purchase that became impossible between the presses
    // is refused above.
    if (Display->bRequireConfirm && PendingConfirm.Get() != Display)
    {
        PendingConfirm = Display;
        ShowHeldMessage(FText::Format(LOCTEXT("DisplayConfirm", "Press F again to buy the {0} for {1}"), Name, Price), ConfirmSeconds);
        return true;
    }
    PendingConfirm = nullptr;
    // Purchase can still fail after CanPurchase agreed, so its own result picks the message.
    if (Display->Purchase(Reason))
        ShowHeldMessage(FText::Format(LOCTEXT("DisplayPurchased", "Purchased {0} for {1} -- it's now parked in your Truck Yard."), Name, Price),
                        ResultSeconds);
    else
        ShowHeldMessage(FText::Format(LOCTEXT("DisplayRefused", "Can't buy the {0}: {1}"), Name,
                                      Reason.IsEmpty() ? LOCTEXT("Failed", "purchase failed.") : FText::FromString(Reason)),
                        ResultSeconds);
    return true;
}

bool UShowroomInteractionComponent::TryEnterShowroom()
{
    if (!HasTrackedActor() || IsBlockedByMenu()) return false;
    AActor* Target = FindShowroomTarget();
    if (AShowroomDisplayVehicle* Display = Cast<AShowroomDisplayVehicle>(Target)) return TryPurchaseDisplay(Display);
    AVehicleShowroom* Showroom = Cast<AVehicleShowroom>(Target);
    if (!Showroom) return false;
    UGameInstance* Instance = GetOwner() ? UGameplayStatics::GetGameInstance(GetOwner()) : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI) return false;
    UShowroomWidget* Screen = Cast<UShowroomWidget>(UI->PushScreen(UShowroomWidget::StaticClass()));
    if (!Screen) return false;
    // Forgetting the target makes the first refresh after the screen closes see a change and show
    // the prompt again.
    PromptedTarget = nullptr;
    HidePrompt();
    Screen->InitShowroom(Showroom, this);
    return true;
}

#undef LOCTEXT_NAMESPACE
