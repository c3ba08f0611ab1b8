/*
 * Offers a paid rest when the owner stands in a rest area's zone. Each tick prunes the tracked
 * areas and recomputes the prompt from the menu state, the area, the tiredness and the speed.
 * TryRest repeats those checks through CanRest, takes the fee, rests the driver and then refreshes
 * the prompt, so the prompt itself never decides whether a rest is allowed.
 */
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "RestArea"

KP_IMPLEMENT_CLASS(URestAreaInteractionComponent)

namespace {
UTirednessSubsystem* RestAreaTiredness(const UObject* Context)
{
    UGameInstance* Instance = Context ? UGameplayStatics::GetGameInstance(Context) : nullptr;
    return Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr;
}
} // namespace

URestAreaInteractionComponent::URestAreaInteractionComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    SetSphereRadius(200.f);
    TrackedActorClass = ARestArea::StaticClass();
}

ARestArea* URestAreaInteractionComponent::FindRestArea() const
{
    // The predicate returns true to skip an area. Being tracked means only that the sphere touches
    // some part of the area; the sphere must also overlap its RestZone, and an area without a zone
    // is passed over.
    return Cast<ARestArea>(FindNearestCandidate([this](const AActor* Actor) {
        const ARestArea* Area = Cast<ARestArea>(Actor);
        return !Area || !Area->RestZone || !IsOverlappingComponent(Area->RestZone);
    }));
}

bool URestAreaInteractionComponent::IsSlowEnoughToRest() const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    const USorvoVanMovementComponent* Move = Van ? Van->GetVanMovementComponent() : nullptr;
    // An owner without the van's movement component counts as standing still.
    if (!Move) return true;
    // The factor turns cm/s into mph, so 1000 cm/s is about 22.4 mph. The absolute value makes
    // reversing count like driving forward, and a speed exactly at the limit is too fast.
    return FMath::Abs(Move->GetForwardSpeed()) * 0.0223694f < GetDefault<UTirednessSettings>()->RestAreaMaxSpeedMph;
}

float URestAreaInteractionComponent::GetTiredness() const
{
    const UTirednessSubsystem* Tiredness = GetOwner() ? RestAreaTiredness(GetOwner()) : nullptr;
    return Tiredness ? Tiredness->CurrentTiredness : 0.f;
}

bool URestAreaInteractionComponent::CanRest() const
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    if (!Settings || IsBlockedByMenu() || !FindRestArea() || !IsSlowEnoughToRest()) return false;
    if (!GetOwner() || !RestAreaTiredness(GetOwner())) return false;
    const float Tiredness = GetTiredness();
    // The first test matters when RestAreaMinTiredness is 0: a driver with no tiredness at all
    // still cannot rest.
    return Tiredness > 0.f && Tiredness >= Settings->RestAreaMinTiredness;
}

void URestAreaInteractionComponent::PushRestMessage(const FString& Text, const FLinearColor& Color) const
{
    UWorld* World = GetWorld();
    const AKelpmoorPlayerController* Controller = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    if (Controller && Controller->MessageLogHUDWidget) Controller->MessageLogHUDWidget->PushMessage(Text, Color);
}

bool URestAreaInteractionComponent::TryRest()
{
    if (!CanRest()) return false;
    UWorld* World = GetWorld();
    UTirednessSubsystem* Tiredness = World ? RestAreaTiredness(World) : nullptr;
    ARestArea* Area = FindRestArea();
    if (!Tiredness || !Area) return false;
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    const float Fee = Settings->RestAreaFee;
    const FString PlaceName = Area->GetRestAreaName().ToString();
    if (Fee > 0.f)
    {
        USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
        // A fee equal to the funds can still be paid. When it cannot, the driver gets a message,
        // no money moves and no rest follows.
        if (!Economy || Fee > Economy->GetFunds())
        {
            PushRestMessage(FString::Printf("Can't afford the %s rest area fee.", *FormatMoney(Fee, 0)), FLinearColor(1.f, 0.55f, 0.4f, 1.f));
            return true;
        }
        Economy->AddCreditsWithCategory(-Fee, ECompanyTransactionCategory::SiteFee, FString::Printf("Rest area fee (%s)", *PlaceName));
    }
    // Reached only when the fee was paid or there is none.
    Tiredness->RestFully(World, Settings->RestAreaHoursMultiplier, PlaceName);
    if (Fee > 0.f) PushRestMessage(FString::Printf("Paid %s rest area fee.", *FormatMoney(Fee, 0)), FLinearColor(1.f, 0.85f, 0.5f, 1.f));
    UpdatePrompt();
    return true;
}

float URestAreaInteractionComponent::PromptHours(float Hours)
{
    // Doubling, rounding and halving gives half-hour steps: 3.3 becomes 6.6, plus 0.5 is 7.1,
    // floored to 7, shown as 3.5. An input of 0.1 rounds to 0 and is lifted to 0.5.
    return FMath::Max(float(std::floor(2.0 * Hours + 0.5)) / 2.f, 0.5f);
}

void URestAreaInteractionComponent::UpdatePrompt()
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    if (!Settings || IsBlockedByMenu() || !FindRestArea())
    {
        HidePrompt();
        return;
    }
    const float Tiredness = GetTiredness();
    FText Text;
    // Tiredness is judged before speed, so a rested driver is not told to stop for a rest that
    // would be refused anyway.
    if (Tiredness <= 0.f || Tiredness < Settings->RestAreaMinTiredness)
        Text = LOCTEXT("NotTiredEnough", "Not tired enough to rest");
    else if (IsSlowEnoughToRest())
    {
        const UTirednessSubsystem* Subsystem = GetOwner() ? RestAreaTiredness(GetOwner()) : nullptr;
        const float Hours = PromptHours(Settings->RestAreaHoursMultiplier * (Subsystem ? Subsystem->GetHoursNeededToFullyRest() : 0.f));
        FNumberFormattingOptions Format;
        // One decimal at most and none forced: 3.5 stays 3.5, while 3.0 is shown as 3.
        Format.MaximumFractionalDigits = 1;
        Format.MinimumFractionalDigits = 0;
        const FText Figure = FText::AsNumber(Hours, &Format);
        Text = Settings->RestAreaFee > 0.f
                   ? FText::Format(LOCTEXT("PressToRestFee", "Press F to Rest (\xE2\x89\x88{0} h, {1})"), Figure, FormatMoneyText(Settings->RestAreaFee, 0))
                   : FText::Format(LOCTEXT("PressToRest", "Press F to Rest (\xE2\x89\x88{0} h)"), Figure);
    }
    else
        Text = LOCTEXT("StopToRest", "Stop in the layby to rest");
    if (bPromptVisible && PromptText.ToString().Equals(Text.ToString(), ESearchCase::IgnoreCase)) return;
    ShowPrompt(Text);
}

void URestAreaInteractionComponent::ResendPrompt()
{
    // Forgetting the old prompt makes the comparison in UpdatePrompt fail, so a prompt that is due
    // goes out even with unchanged text. When none is due, HidePrompt finds nothing visible and
    // stays silent.
    bPromptVisible = false;
    PromptText = FText::GetEmpty();
    UpdatePrompt();
}

void URestAreaInteractionComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    PruneTrackedActors();
    // Speed, tiredness and menus change without an overlap event, so the prompt is polled while an
    // area is tracked. The visibility test adds the pass that hides the prompt after pruning has
    // emptied the list.
    if (bPromptVisible || HasTrackedActor()) UpdatePrompt();
}

#undef LOCTEXT_NAMESPACE
