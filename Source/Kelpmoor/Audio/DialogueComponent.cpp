#include "Kelpmoor/Audio/DialogueComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Types/RadioRecords.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UDialogueComponent)

UDialogueComponent::UDialogueComponent() = default;
UDialogueComponent::~UDialogueComponent() = default;

bool UDialogueComponent::StartDialogue(const TArray<FDialogueLine>& InLines)
{
    if (InLines.Num() == 0)
    {
        return false;
    }
    APlayerController* Controller = Cast<APlayerController>(GetOwner());
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(GetOwner());
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
    {
        UI->EnsureRootWidget(Controller);
    }
    Lines = InLines;
    CurrentLine = 0;
    return true;
}

bool UDialogueComponent::StartDialogue(UDialogueAsset* Dialogue, UClass* WidgetClassOverride)
{
    if (!Dialogue)
    {
        return false;
    }
    TArray<FDialogueLine> AssetLines = Dialogue->Lines;
    for (FDialogueLine& Line : AssetLines)
    {
        if (Line.SpeakerName.IsEmpty())
        {
            Line.SpeakerName = Dialogue->DefaultSpeakerName;
        }
        if (!Line.Portrait)
        {
            Line.Portrait = Dialogue->DefaultPortrait;
        }
    }
    if (!StartDialogue(AssetLines))
    {
        return false;
    }
    ActiveDialogue = Dialogue;
    return true;
}

bool UDialogueComponent::StartIntroDialogue()
{
    FDialogueLine Line;
    Line.SpeakerName = NSLOCTEXT("NewGameIntro", "Mentor", "Ray");
    Line.LineText = NSLOCTEXT("NewGameIntro", "Welcome",
                              "Morning! Your first round is waiting: empty the bins and take the load to the waste centre.");
    TArray<FDialogueLine> IntroLines;
    IntroLines.Add(Line);
    return StartDialogue(IntroLines);
}

void UDialogueComponent::Advance()
{
    if (!IsRunning())
    {
        return;
    }
    if (++CurrentLine >= Lines.Num())
    {
        CurrentLine = INDEX_NONE;
        ActiveDialogue = nullptr;
        OnDialogueFinished.Broadcast();
    }
}
