#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"

#include <cctype>

KP_IMPLEMENT_CLASS(UKPCoopClientSubsystem)

UKPCoopClientSubsystem* UKPCoopClientSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UKPCoopClientSubsystem>() : nullptr;
}

UKPCoopClientSubsystem* UKPCoopClientSubsystem::GetIfInSession(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World || !KPCoop::IsCoopWorld(World))
    {
        return nullptr;
    }
    return Get(WorldContext);
}

void UKPCoopClientSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    ChatHistoryLimit = FKPChatHistoryEntry::GetHistoryLimit(GetDefault<UKPCoopSettings>()->ChatHistoryLines);
}

void UKPCoopClientSubsystem::BeginHosting()
{
    if (!bHasHostedOrJoinedSession)
    {
        if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        {
            Save->SaveGameNow();
        }
    }
    bHasHostedOrJoinedSession = true;
    bCoopActive = true;
}

void UKPCoopClientSubsystem::BeginJoining()
{
    BeginHosting();
}

void UKPCoopClientSubsystem::LeaveSession(bool bFlag, const FString& Message)
{
    bLeaving = true;
    bCoopActive = false;
    bInCoopWorld = false;
    bPendingLeaveFlag = bFlag;
    PendingLeaveMessage = Message;
    bLeaving = false;
}

FString UKPCoopClientSubsystem::TakePendingSessionMessage(bool& bOutFlag)
{
    bOutFlag = bPendingLeaveFlag;
    FString Message = PendingLeaveMessage;
    PendingLeaveMessage.Empty();
    bPendingLeaveFlag = false;
    return Message;
}

void UKPCoopClientSubsystem::PlaySolo()
{
    if (bCoopActive)
    {
        LeaveSession(false, FString());
    }
    bStartedForCoopSession = false;
    const USorvoFrontEndSettings* FrontEnd = GetDefault<USorvoFrontEndSettings>();
    UGameplayStatics::OpenLevel(this, FrontEnd->FirstGameplayLevelName);
}

FString UKPCoopClientSubsystem::FilterBlockedWords(const FString& Text, const TArray<FString>& BlockedWords)
{
    if (BlockedWords.Num() == 0)
    {
        return Text;
    }
    std::string Out = Text.Std();
    size_t Index = 0;
    while (Index < Out.size())
    {
        if (!std::isalnum(static_cast<unsigned char>(Out[Index])))
        {
            ++Index;
            continue;
        }
        size_t End = Index;
        while (End < Out.size() && std::isalnum(static_cast<unsigned char>(Out[End])))
        {
            ++End;
        }
        const FString Word(Out.substr(Index, End - Index).c_str());
        for (const FString& Blocked : BlockedWords)
        {
            if (!Blocked.IsEmpty() && Word.Equals(Blocked, ESearchCase::IgnoreCase))
            {
                for (size_t Char = Index; Char < End; ++Char)
                {
                    Out[Char] = '*';
                }
                break;
            }
        }
        Index = End;
    }
    return FString(Out.c_str());
}

void UKPCoopClientSubsystem::HandleChatLine(const FKPChatLine& Line)
{
    if (Line.Kind != EKPChatKind::System && !Line.SenderId.IsEmpty() && MutedPlayerIds.Contains(Line.SenderId))
    {
        return;
    }
    const FString Shown = FilterBlockedWords(Line.Text, GetDefault<UKPCoopSettings>()->BlockedWords);
    FKPChatHistoryEntry::AppendToHistory(ChatHistory,
                                         FKPChatHistoryEntry::FromLine(Line, Shown, FPlatformTime::Seconds()),
                                         ChatHistoryLimit);
    ++ChatLinesReceived;
    ++ChatLinesSinceClear;
    OnChatChanged.Broadcast();
}

bool UKPCoopClientSubsystem::CanClaimItem(const ACollectibleItem* Item) const
{
    const UWorld* World = Item ? Item->GetWorld() : nullptr;
    const AKPGameStateCoop* State = World ? World->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!State)
    {
        return true;
    }
    const FString Path = Item->GetPathName();
    return !State->CollectedItems.Items.ContainsByPredicate([&](const FKPCollectedItem& Entry) {
        return Entry.bOneShot && Entry.Path == Path && !Entry.CollectorId.Equals(PlayerId, ESearchCase::IgnoreCase);
    });
}

void UKPCoopClientSubsystem::NotifyCollected(ACollectibleItem* Item, EWasteType WasteType, float WeightKg,
                                             float SellValue, float Fraction)
{
    UWorld* World = Item ? Item->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    if (World->GetNetMode() != NM_Client)
    {
        // The host's own collection is authoritative as it stands.
        if (AKPGameModeCoop* Host = World->GetAuthGameMode<AKPGameModeCoop>())
        {
            Host->RecordCollectedItem(Item, PlayerId, Fraction);
        }
        return;
    }
    FKPCollectionClaim Claim;
    Claim.ItemKey = Item->GetPathName();
    Claim.bStable = Item->GetLevel() != nullptr;
    Claim.bOneShot = !Item->SupportsPartialCollection();
    Claim.WasteType = WasteType;
    Claim.WeightKg = WeightKg;
    Claim.SellValue = SellValue;
    Claim.Fraction = Fraction;
    Claim.ItemLocation = Item->GetActorLocation();
    ++ClaimsSent;
    APlayerController* Local = World->GetFirstPlayerController();
    if (UKPCoopControllerComponent* Link = Local ? Local->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
    {
        Link->ServerClaimCollection(Claim);
    }
}
