#include "Kelpmoor/UI/Screens/ContractsWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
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
} // namespace

FText UContractsWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "Contracts");
}

void UContractsWidget::NativeOnActivated()
{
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
    AddHeading(LOCTEXT("Containers", "Container removal"));
    const UContainerHaulageSubsystem* Haulage = ContractsScreenHaulage(this);
    const TArray<FContainerHaulJob> Jobs = Haulage ? Haulage->GetJobs() : TArray<FContainerHaulJob>();
    if (!LastMessage.IsEmpty())
        AddLine(FText::FromString(LastMessage), HeadingColor);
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
    // Once the container is on a truck, or it is a supply or goods container, the destination is fixed.
    const bool bCanChoose = Haulage && Job.SupplyResourceId.IsNone() &&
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
