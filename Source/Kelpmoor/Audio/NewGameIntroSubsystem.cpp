/*
 * Runs the new game's welcome once per career, from the check of the saved flag to the rewards at
 * its end. TryStartIntro starts the dialogue and remembers its asset and component;
 * HandleDialogueFinished compares an ended dialogue with that asset and hands over to
 * CompleteIntro, which renames the van, pays the funds where this machine may, sends the
 * notifications and saves the flag. HasSeenIntroCache stands between the save and the callers, so
 * whatever changes the flag must set the cache too. The console commands go through the same
 * methods after a check that this machine isn't a client.
 */
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Coop/KPCoop.h"

#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/HelpMenuWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UNewGameIntroSubsystem)

void UNewGameIntroSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The seen flag is read from and written to the save subsystem, so that one has to be
    // initialized before this one.
    Collection.InitializeDependency<USorvoSaveSubsystem>();
}

bool UNewGameIntroSubsystem::HasSeenIntro()
{
    if (HasSeenIntroCache.IsSet()) return HasSeenIntroCache.GetValue();
    bool bSeen = false;
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (Save) Save->LoadIntroFlag(bSeen);
    // The answer is kept even when there was no save subsystem to ask; it then stays false until
    // CompleteIntro sets it.
    HasSeenIntroCache = bSeen;
    return bSeen;
}

void UNewGameIntroSubsystem::TryStartIntro(APlayerController* PlayerController)
{
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    if (!Settings || !Settings->bEnableNewGameIntro || !PlayerController) return;
    // A second call while the intro is still talking leaves it alone, so its asset and component
    // aren't replaced halfway. The component is held weakly, and one that has been destroyed
    // counts as not running.
    if (const UDialogueComponent* Previous = ActiveComponent.Get(); Previous && Previous->IsDialogueActive()) return;
    if (HasSeenIntro()) return;
    UDialogueComponent* Dialogue = FindDialogueComponent(PlayerController);
    if (!Dialogue) return;
    UDialogueAsset* Intro = Settings->IntroDialogue.LoadSynchronous();
    if (!Intro) return;
    // Bound before the start, and taken off again if the dialogue refuses, so that a failed try
    // leaves no handler behind. Until StartDialogue succeeds the two Active fields keep their old
    // values.
    Dialogue->OnDialogueFinished.AddUniqueDynamic(this, &UNewGameIntroSubsystem::HandleDialogueFinished);
    if (!Dialogue->StartDialogue(Intro, nullptr))
    {
        Dialogue->OnDialogueFinished.RemoveDynamic(this, &UNewGameIntroSubsystem::HandleDialogueFinished);
        return;
    }
    ActiveIntroAsset = Intro;
    ActiveComponent = Dialogue;
}

void UNewGameIntroSubsystem::HandleDialogueFinished(UDialogueAsset* Dialogue)
{
    // Milestone dialogues on the same component do not complete the intro.
    if (!Dialogue || Dialogue != ActiveIntroAsset) return;
    // The component may be gone by now, hence the weak pointer. Taking the handler off keeps later
    // dialogues on the same component from coming here.
    if (UDialogueComponent* Component = ActiveComponent.Get())
        Component->OnDialogueFinished.RemoveDynamic(this, &UNewGameIntroSubsystem::HandleDialogueFinished);
    // Both fields are cleared before CompleteIntro broadcasts, so a listener that looks at this
    // subsystem finds no intro running.
    ActiveComponent.Reset();
    ActiveIntroAsset = nullptr;
    CompleteIntro();
    if (USorvoUISubsystem* UI = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PushScreen(UHelpMenuWidget::StaticClass());
}

void UNewGameIntroSubsystem::CompleteIntro()
{
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    UGameInstance* Instance = GetGameInstance();
    if (!Settings || !Instance) return;
    ApplyStartingVehicleName();
    const FLinearColor Green(0.4f, 1.f, 0.4f, 1.f);
    OnIntroNotification.Broadcast(
        FText::Format(Settings->ReceivedNotificationFormat, FText::AsCultureInvariant(Settings->StartingVehicleName))
            .ToString(),
        Green);
    // A crew member's money is the host's crew pool, and the host's career was paid once: only a solo
    // game or the host pays the starting funds.
    if (PaysStartingMoney())
    {
        if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
        {
            Economy->AddCreditsWithCategory(Settings->StartingMoney, ECompanyTransactionCategory::Bonus,
                                            StartingFundsDescription);
            // The payment is flushed before the seen flag is saved further down. In the other
            // order, an exit between the two could leave a career marked as seen but without its
            // money.
            Economy->FlushPendingSave();
        }
        // The mentor's own word for the money, after the van's: the funds path's line in the log books it.
        OnIntroNotification.Broadcast(
            FText::Format(Settings->ReceivedNotificationFormat, FText::AsCultureInvariant(FormatMoney(Settings->StartingMoney, 0)))
                .ToString(),
            Green);
    }
    // The flag is set on a crew member's machine as well, though it skipped the payment above;
    // otherwise the welcome would play there again.
    HasSeenIntroCache = true;
    if (USorvoSaveSubsystem* Save = Instance->GetSubsystem<USorvoSaveSubsystem>()) Save->SaveIntroFlag(true);
}

bool UNewGameIntroSubsystem::PaysStartingMoney() const
{
    return KPCoop::GetRole(GetGameInstance()) != 2;
}

bool UNewGameIntroSubsystem::ApplyStartingVehicleName()
{
    const UDialogueSettings* Settings = GetDefault<UDialogueSettings>();
    UFleetManagementSubsystem* Fleet =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Settings || !Fleet) return false;
    const FString& Name = Settings->StartingVehicleName;
    TArray<FFleetVehicleData> Revert;
    TOptional<FGuid> Target;
    // The loop only picks vehicles and copies those to revert; the renames wait until it's over,
    // so the fleet's list isn't changed while it is being walked.
    for (const FFleetVehicleData& Vehicle : Fleet->GetAllVehicles())
    {
        if (Vehicle.VehicleType != EVehicleType::StarterCollectionTruck)
        {
            // The comparison ignores case, so another vehicle called the same in capitals gives
            // the name back too.
            if (Vehicle.VehicleName.Equals(Name, ESearchCase::IgnoreCase)) Revert.Add(Vehicle);
            continue;
        }
        // The first starter truck is taken, but the active one replaces it. With starter trucks A,
        // B and C and B active, A is set first, B takes over and C changes nothing.
        if (!Target.IsSet() || Vehicle.VehicleId == Fleet->GetActiveVehicleId()) Target = Vehicle.VehicleId;
    }
    // Wrong holders lose the name before the starter truck receives it, so two vehicles don't
    // carry it at once.
    for (const FFleetVehicleData& Vehicle : Revert)
        Fleet->RenameVehicle(Vehicle.VehicleId, UTruckYardSettings::GetVehicleTypeDisplayName(Vehicle.VehicleType).ToString());
    return Target.IsSet() && Fleet->RenameVehicle(Target.GetValue(), Name);
}

void UNewGameIntroSubsystem::ResetIntroFlag()
{
    // The cache is cleared along with the save; left at true, it would keep TryStartIntro from
    // playing the intro until the game is restarted.
    HasSeenIntroCache = false;
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->SaveIntroFlag(false);
}

namespace {
// The intro's commands change the saved career (and Replay pays out): a crew member leaves them to the host.
UNewGameIntroSubsystem* IntroForConsole(UWorld* World, const TCHAR* Command)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UNewGameIntroSubsystem* Intro = Instance ? Instance->GetSubsystem<UNewGameIntroSubsystem>() : nullptr;
    if (!Intro) return nullptr;
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s: only the host can do that"), Command);
        return nullptr;
    }
    return Intro;
}
} // namespace

void UNewGameIntroSubsystem::ConsoleReset(const TArray<FString>& Words, UWorld* World)
{
    UNewGameIntroSubsystem* Intro = IntroForConsole(World, TEXT("Intro.Reset"));
    if (!Intro) return;
    Intro->ResetIntroFlag();
    if (GEngine)
        GEngine->AddOnScreenDebugMessage(-1, 4.f, FColor(255, 255, 0, 255),
                                         TEXT("Intro flag cleared -- the intro will play next time the level starts."));
}

void UNewGameIntroSubsystem::ConsoleReplay(const TArray<FString>& Words, UWorld* World)
{
    UNewGameIntroSubsystem* Intro = IntroForConsole(World, TEXT("Intro.Replay"));
    if (!Intro) return;
    // TryStartIntro refuses a seen intro, so the reset has to come first. When the replay ends,
    // CompleteIntro pays the starting money again.
    Intro->ResetIntroFlag();
    Intro->TryStartIntro(World->GetFirstPlayerController());
}

void UNewGameIntroSubsystem::ConsoleFixVehicleName(const TArray<FString>& Words, UWorld* World)
{
    if (UNewGameIntroSubsystem* Intro = IntroForConsole(World, TEXT("Intro.FixVehicleName")))
        Intro->ApplyStartingVehicleName();
}
