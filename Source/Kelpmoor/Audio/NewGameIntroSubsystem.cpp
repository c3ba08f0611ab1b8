#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UNewGameIntroSubsystem)

void UNewGameIntroSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    bool bSeen = false;
    if (Save && Save->LoadIntroFlag(bSeen))
    {
        bHasSeenIntro = bSeen;
    }
}

void UNewGameIntroSubsystem::TryStartIntro(APlayerController* PlayerController)
{
    if (bHasSeenIntro || bIntroRunning || !PlayerController)
    {
        return;
    }
    UDialogueComponent* Dialogue = PlayerController->FindComponentByClass<UDialogueComponent>();
    if (!Dialogue)
    {
        return;
    }
    if (Dialogue->StartIntroDialogue())
    {
        bIntroRunning = true;
        Dialogue->OnDialogueFinished.AddUniqueDynamic(this, &UNewGameIntroSubsystem::HandleIntroFinished);
    }
}

void UNewGameIntroSubsystem::HandleIntroFinished()
{
    bIntroRunning = false;
    bHasSeenIntro = true;
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveIntroFlag(true);
    }
    USorvoUISubsystem* UI = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoUISubsystem>() : nullptr;
    UClass* HelpClass = StaticLoadClass(UCommonActivatableWidget::StaticClass(), nullptr, TEXT("/Script/Kelpmoor.HelpMenuWidget"));
    if (UI && HelpClass)
    {
        UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(HelpClass));
    }
}

void UNewGameIntroSubsystem::ResetIntro()
{
    bHasSeenIntro = false;
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveIntroFlag(false);
    }
}

bool UNewGameIntroSubsystem::PaysStartingMoney() const
{
    return KPCoop::GetRole(GetGameInstance()) != 2;
}
