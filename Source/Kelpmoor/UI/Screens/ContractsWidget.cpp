#include "Kelpmoor/UI/Screens/ContractsWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "Contracts"

KP_IMPLEMENT_CLASS(UContractsWidget)

namespace {
UContainerHaulageSubsystem* ContractsScreenHaulage(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr;
}

UFactoryContractSubsystem* ContractsScreenBoard(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
}

// "Waste.MixedWaste" reads as the waste type's name, "Material.Steel" as "Steel".
FString ContractsScreenCommodityName(FName CommodityId)
{
    FString Text = CommodityId.ToString();
    FString Kind, Rest;
    if (!Text.Split(TEXT("."), &Kind, &Rest))
        return Text;
    if (Kind.Equals(TEXT("Waste")))
    {
        const int64 Value = StaticEnum<EWasteType>()->GetValueByNameString(Rest);
        if (Value != INDEX_NONE)
            return SorvoUI::WasteTypeName(EWasteType(Value));
    }
    return Rest;
}

FString ContractsScreenTimeText(float Seconds)
{
    const int32 Minutes = FMath::Max(0, FMath::CeilToInt(Seconds / 60.f));
    if (Minutes >= 120)
        return FString::Printf(TEXT("%d h %02d min"), Minutes / 60, Minutes % 60);
    return FString::Printf(TEXT("%d min"), Minutes);
}
} // namespace

FText UContractsWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "Contracts");
}

void UContractsWidget::NativeOnActivated()
{
    // Opening the board tops its offers up (a crew member's board follows the host's).
    if (UFactoryContractSubsystem* Board = ContractsScreenBoard(this))
        Board->FillAvailableContracts();
    if (UContainerHaulageSubsystem* Haulage = ContractsScreenHaulage(this))
        if (!JobsChangedHandle.IsValid())
            JobsChangedHandle = Haulage->OnHaulJobsChanged.AddUObject(this, &UContractsWidget::HandleJobsChanged);
    Super::NativeOnActivated();
}

void UContractsWidget::NativeOnDeactivated()
{
    if (UContainerHaulageSubsystem* Haulage = ContractsScreenHaulage(this))
        Haulage->OnHaulJobsChanged.Remove(JobsChangedHandle);
    JobsChangedHandle.Reset();
    Super::NativeOnDeactivated();
}

void UContractsWidget::HandleJobsChanged()
{
    if (IsActivated())
        Refresh();
}

void UContractsWidget::BuildRows()
{
    if (!LastMessage.IsEmpty())
        AddLine(FText::FromString(LastMessage), HeadingColor);
    AddBoardRows();
    AddHeading(LOCTEXT("Containers", "Container removal"));
    const UContainerHaulageSubsystem* Haulage = ContractsScreenHaulage(this);
    const TArray<FContainerHaulJob> Jobs = Haulage ? Haulage->GetJobs() : TArray<FContainerHaulJob>();
    if (Jobs.IsEmpty())
    {
        AddLine(LOCTEXT("NoJobs", "No full containers are waiting. A full skip or container adds a job here."),
                MutedColor);
        return;
    }
    for (const FContainerHaulJob& Job : Jobs)
        AddJobRows(Job);
}

void UContractsWidget::AddJobRows(const FContainerHaulJob& Job)
{
    const UContainerHaulageSubsystem* Haulage = ContractsScreenHaulage(this);
    AddHeading(FText::FromString(FString::Printf(TEXT("%s  %.0f kg %s"), *Job.ContainerName, Job.TotalWeightKg,
                                                 *SorvoUI::WasteTypeName(Job.DominantType))));
    const AHaulageDestination* Chosen = Job.Destination.Get();
    AddPair(LOCTEXT("Status", "Status"), FText::FromString(SorvoUI::StatusText(Job.State)), SorvoUI::StatusColor(Job.State));
    if (Chosen)
        AddPair(LOCTEXT("Destination", "Destination"), Chosen->DestinationName, GoodColor);
    // Once the container is on a truck the destination is fixed; a restoration supply goes to the one site
    // that takes it, while goods from a dispatch bay may go to any buyer of them (the depot, or a block
    // being rebuilt that still needs them).
    const bool bGoods = !AProductShipmentBay::ParseShipmentId(Job.SupplyResourceId).IsNone();
    const bool bCanChoose = Haulage && (Job.SupplyResourceId.IsNone() || bGoods) &&
                            (Job.State == EHaulJobState::AwaitingDestination || Job.State == EHaulJobState::Assigned);
    if (!bCanChoose)
        return;
    TArray<FHaulDestinationOffer> Offers;
    Haulage->BuildDestinationOffers(Job.JobId, Offers);
    if (Offers.IsEmpty())
        AddLine(LOCTEXT("NoOffers", "No destination in this region takes this container."), WarnColor);
    for (const FHaulDestinationOffer& Offer : Offers)
    {
        AHaulageDestination* Destination = Offer.Destination.Get();
        const FString Name = Offer.BusinessName.IsEmpty() || Offer.BusinessName.EqualTo(Offer.DestinationName)
                                 ? Offer.DestinationName.ToString()
                                 : FString::Printf(TEXT("%s (%s)"), *Offer.DestinationName.ToString(),
                                                   *Offer.BusinessName.ToString());
        if (!Offer.bEligible)
        {
            AddPair(FText::FromString(Name), FText::FromString(Offer.IneligibleReason), MutedColor);
            continue;
        }
        FString Pay = FormatMoney(Offer.Payout.NetPayout, 0);
        if (Offer.Payout.RentalFee > 0.f)
            Pay += FString::Printf(TEXT("  (truck hire %s)"), *FormatMoney(Offer.Payout.RentalFee, 0));
        AddPair(FText::FromString(Name), FText::FromString(Pay), GoodColor);
        if (!Destination || Destination == Chosen)
            continue;
        const int32 JobId = Job.JobId;
        const TWeakObjectPtr<AHaulageDestination> Target(Destination);
        AddButtonRow(*FString::Printf(TEXT("Send_%d_%s"), Job.JobId, *Destination->GetName()),
                     LOCTEXT("SendHere", "Send it here"), [this, JobId, Target] { ChooseDestination(JobId, Target.Get()); });
    }
}

void UContractsWidget::AddBoardRows()
{
    UFactoryContractSubsystem* Board = ContractsScreenBoard(this);
    if (!Board)
        return;
    AddHeading(LOCTEXT("Running", "Your contracts"));
    const TArray<FFactoryContract> Running = Board->GetActiveContracts();
    if (Running.IsEmpty())
        AddLine(LOCTEXT("NoneRunning", "No contract running. Take one of the offers below, then deliver what it asks for."),
                MutedColor);
    for (const FFactoryContract& Contract : Running)
        AddContractRows(Contract, true, false);

    const bool bCanAccept = Board->CanAcceptMoreContracts();
    AddHeading(FText::FromString(FString::Printf(TEXT("Offers  (%d of %d contracts running)"), Running.Num(),
                                                 Board->GetMaxActiveContracts())));
    const TArray<FFactoryContract> Offers = Board->GetAvailableContracts();
    if (Offers.IsEmpty())
        AddLine(LOCTEXT("NoOffers", "No offers on the board. New ones come in through the day."), MutedColor);
    else if (!bCanAccept)
        AddLine(LOCTEXT("Full", "You run as many contracts as you can: finish or give one up to take another."), WarnColor);
    for (const FFactoryContract& Contract : Offers)
        AddContractRows(Contract, false, bCanAccept);
}

void UContractsWidget::AddContractRows(const FFactoryContract& Contract, bool bRunning, bool bCanAccept)
{
    const UFactoryContractSubsystem* Board = ContractsScreenBoard(this);
    const FString Tier = FName::NameToDisplayString(StaticEnum<EContractTier>()->GetNameStringByValue(int64(Contract.Tier)), false);
    AddPair(FText::FromString(Contract.ContractName), FText::FromString(Tier), bRunning ? GoodColor : HeadingColor);
    for (const FContractObjective& Objective : Contract.Objectives)
    {
        const FString Unit = Contract.ObjectiveUnit.IsEmpty() ? FString(TEXT("t")) : Contract.ObjectiveUnit;
        const FString Amount = bRunning ? FString::Printf(TEXT("%.1f / %.1f %s"), Objective.DeliveredTons,
                                                          Objective.RequiredTons, *Unit)
                                        : FString::Printf(TEXT("%.1f %s"), Objective.RequiredTons, *Unit);
        AddPair(FText::FromString(FString::Printf(TEXT("  %s"), *ContractsScreenCommodityName(Objective.CommodityId))),
                FText::FromString(Amount));
    }
    FString Reward;
    if (Contract.FlatRewardCredits > 0.f)
        Reward = FormatMoney(Contract.FlatRewardCredits, 0);
    else
        Reward = FString::Printf(TEXT("%s a tonne"), *FormatMoney(Contract.RewardCreditsPerTon, 0));
    if (Contract.RewardEXP > 0.f)
        Reward += FString::Printf(TEXT(", %.0f XP"), Contract.RewardEXP);
    AddPair(LOCTEXT("Reward", "  Reward"), FText::FromString(Reward), GoodColor);
    const float Seconds = bRunning && Board ? Board->GetSecondsRemaining(Contract) : Contract.TimeLimitSeconds;
    AddPair(bRunning ? LOCTEXT("Left", "  Time left") : LOCTEXT("Limit", "  Time limit"),
            FText::FromString(ContractsScreenTimeText(Seconds)),
            bRunning && Board && Board->GetTimeRemainingFraction(Contract) < 0.25f ? WarnColor : MutedColor);
    const int32 ContractId = Contract.ContractId;
    if (bRunning)
        AddButtonRow(*FString::Printf(TEXT("Abandon_%d"), ContractId), LOCTEXT("Abandon", "Give it up"),
                     [this, ContractId] { AbandonBoardContract(ContractId); });
    else if (bCanAccept)
        AddButtonRow(*FString::Printf(TEXT("Accept_%d"), ContractId), LOCTEXT("Accept", "Take it on"),
                     [this, ContractId] { AcceptBoardContract(ContractId); });
}

bool UContractsWidget::AcceptBoardContract(int32 ContractId)
{
    UFactoryContractSubsystem* Board = ContractsScreenBoard(this);
    if (!Board)
        return false;
    FString Name;
    for (const FFactoryContract& Offer : Board->GetAvailableContracts())
        if (Offer.ContractId == ContractId)
            Name = Offer.ContractName;
    const bool bDone = Board->AcceptContract(ContractId);
    if (!bDone)
        LastMessage = Board->CanAcceptMoreContracts() ? FString(TEXT("That offer is no longer on the board."))
                                                      : FString(TEXT("You run as many contracts as you can."));
    else
        LastMessage = FString::Printf(TEXT("Contract taken: %s."), *Name);
    Refresh();
    return bDone;
}

bool UContractsWidget::AbandonBoardContract(int32 ContractId)
{
    UFactoryContractSubsystem* Board = ContractsScreenBoard(this);
    if (!Board)
        return false;
    const bool bDone = Board->AbandonContract(ContractId);
    LastMessage = bDone ? FString(TEXT("Contract given up.")) : FString(TEXT("That contract is no longer running."));
    Refresh();
    return bDone;
}

bool UContractsWidget::ChooseDestination(int32 JobId, AHaulageDestination* Destination)
{
    UContainerHaulageSubsystem* Haulage = ContractsScreenHaulage(this);
    if (!Haulage || !Destination)
        return false;
    FString Reason;
    const bool bDone = Haulage->AssignDestination(JobId, Destination, Reason);
    LastMessage = bDone ? FString::Printf(TEXT("Haul it to %s. Hitch the container to a haulage truck (F)."),
                                          *Destination->DestinationName.ToString())
                        : Reason;
    Refresh();
    return bDone;
}

#undef LOCTEXT_NAMESPACE
