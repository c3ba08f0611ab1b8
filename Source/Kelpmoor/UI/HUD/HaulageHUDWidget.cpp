/*
 * Shows one container haul job as a card with title, route and payout. NativeOnInitialized builds
 * the card collapsed; Refresh then does all the rest, picking a job, working out its texts and
 * icon and showing or collapsing the panel. It runs on a short timer and whenever the haulage
 * subsystem reports a job change. Only the icon's waste type is remembered between refreshes; the
 * other contents are worked out again each time.
 */
#include "Kelpmoor/UI/HUD/HaulageHUDWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UHaulageHUDWidget)
KP_REFERENCE(Panel, Editable)
KP_REFERENCE(TitleText, Editable)
KP_REFERENCE(IconBox, Editable)
KP_REFERENCE(TypeIcon, Editable)
KP_REFERENCE(RouteText, Editable)
KP_REFERENCE(PayoutText, Editable)
KP_PROPERTY(RefreshInterval, Editable)
KP_END_CLASS()

using namespace SorvoUI;

namespace
{
// A missing actor or one without a root component counts as standing at the world origin.
FVector RootLocation(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}
} // namespace

void UHaulageHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    auto* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    SetVisibility(ESlateVisibility::HitTestInvisible);
    Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    FSlateBrush Brush = MakeColorBrush(FLinearColor(0.02f, 0.02f, 0.03f, 0.72f), ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(6, 6, 6, 6));
    Panel->SetBrush(Brush);
    Panel->SetPadding(FMargin(10.f, 6.f, 12.f, 6.f));
    // Hidden until Refresh finds a job; otherwise an empty card would be on screen before the
    // first refresh.
    Panel->SetVisibility(ESlateVisibility::Collapsed);
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Panel);
    Slot->SetAnchors(FAnchors(0.5f, 0.f));
    // Puts the middle of the panel's top edge on the anchor, so the card stays centred while its
    // width changes with the text.
    Slot->SetAlignment(FVector2D(0.5, 0.0));
    Slot->SetPosition(FVector2D(0.0, 70.0));
    Slot->SetAutoSize(true);

    auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Panel->SetContent(Row);
    IconBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("IconBox")));
    IconBox->SetWidthOverride(30.f);
    IconBox->SetHeightOverride(30.f);
    TypeIcon = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("TypeIcon")));
    IconBox->SetContent(TypeIcon);
    UHorizontalBoxSlot* IconSlot = Row->AddChildToHorizontalBox(IconBox);
    IconSlot->SetVerticalAlignment(VAlign_Center);
    IconSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
    auto* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Row->AddChildToHorizontalBox(Column)->SetVerticalAlignment(VAlign_Center);
    // Appends each text to the column, so the order of the calls below is the order on the card
    // from top to bottom.
    const auto MakeText = [this, Column](const TCHAR* Name, int32 Size, bool bBold) {
        auto* Text = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(Name));
        StyleHUDText(Text, Size, bBold);
        Column->AddChildToVerticalBox(Text);
        return Text;
    };
    TitleText = MakeText(TEXT("TitleText"), 13, true);
    RouteText = MakeText(TEXT("RouteText"), 11, false);
    RouteText->SetColorAndOpacity(FSlateColor(FLinearColor(0.85f, 0.85f, 0.85f, 1.f)));
    PayoutText = MakeText(TEXT("PayoutText"), 11, true);
    PayoutText->SetColorAndOpacity(FSlateColor(FLinearColor(0.6f, 1.f, 0.6f, 1.f)));

    RegisterHUDPanel(this, Panel, 0);
    UWorld* World = GetWorld();
    // Job changes reach the card at once; the timer in NativeTick covers what changes without an
    // event, such as distance and direction while driving.
    if (UContainerHaulageSubsystem* Haulage = UGameInstance::GetSubsystem<UContainerHaulageSubsystem>(World ? World->GetGameInstance() : nullptr))
        Haulage->OnHaulJobsChanged.AddUObject(this, &UHaulageHUDWidget::Refresh);
}

void UHaulageHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UpdateHUDPanel(this, InDeltaTime);
    RefreshTimer += InDeltaTime;
    if (RefreshTimer < RefreshInterval) return;
    RefreshTimer = 0.f;
    Refresh();
}

void UHaulageHUDWidget::Refresh()
{
    if (!Panel) return;
    UWorld* World = GetWorld();
    const UContainerHaulageSubsystem* Haulage =
        UGameInstance::GetSubsystem<UContainerHaulageSubsystem>(World ? World->GetGameInstance() : nullptr);
    APawn* Pawn = GetOwningPlayerPawn();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    // Any pawn is enough to show a job. The van is needed only for the lookup by truck and the
    // hitch test, so a player controlling another pawn still sees the next job to hitch.
    if (!Haulage || !Pawn)
    {
        Panel->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    const FContainerHaulJob* Job = Van ? Haulage->FindJobByTruck(Van) : nullptr;
    // A job tied to this van counts only while in transit; in any other state the search below
    // decides.
    if (Job && Job->State != EHaulJobState::InTransit) Job = nullptr;
    // Takes the first assigned job in list order that has no supply resource. A supply job can
    // therefore appear only through the van lookup above, once it is in transit.
    if (!Job)
        for (const FContainerHaulJob& Candidate : Haulage->Jobs)
            if (Candidate.State == EHaulJobState::Assigned && Candidate.SupplyResourceId.IsNone())
            {
                Job = &Candidate;
                break;
            }
    if (!Job)
    {
        Panel->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    // The selection leaves just two states, so false means Assigned from here on. Job can point
    // into the subsystem's list and must not be kept beyond this call.
    const bool bInTransit = Job->State == EHaulJobState::InTransit;
    const AHaulageDestination* Destination = Job->Destination.Get();
    // In transit the player is led to the destination, before that to the bay where the container
    // stands. Without a target the route line stays blank.
    const AActor* Target = bInTransit ? static_cast<const AActor*>(Destination) : static_cast<const AActor*>(Job->SourceBay.Get());

    FString Route;
    if (Target)
    {
        const FVector At = RootLocation(Target);
        // Straight-line distance between the two roots, height included, not the length of the
        // road.
        const FString Distance = FormatDistance(float(FVector::Dist(At, RootLocation(Pawn))));
        const FString Direction = DescribeDirection(Pawn, At);
        const FString DestinationName = Destination ? Destination->DestinationName.ToString() : FString(TEXT("?"));
        Route = bInTransit ? FString::Printf(TEXT("Deliver to %s - %s %s"), *DestinationName, *Distance, *Direction)
                           : FString::Printf(TEXT("Hitch %s - %s %s   (then to %s)"), *Job->ContainerName, *Distance, *Direction,
                                             *DestinationName);
    }
    FString Payout;
    if (Destination)
    {
        FHaulTruckInfo Truck;
        // In transit the figures come from the truck recorded on the job. Before hitching, the
        // payout is an estimate with the best owned truck, so it can change once another truck
        // takes the job.
        if (bInTransit)
        {
            Truck.bBorrowed = Job->bBorrowedTruck;
            Truck.Tier = Job->TruckTier;
            Truck.TowedMassFactor = Job->TruckTowedMassFactor;
            Truck.PayoutMultiplier = Job->TruckPayoutMultiplier;
        }
        else
        {
            Truck = Haulage->GetBestOwnedHaulTruck();
        }
        FHaulPayoutBreakdown Breakdown;
        Haulage->ComputeHaulPayout(*Job, Destination, Truck, Breakdown);
        Payout = FString::Printf(TEXT("Payout %s"), *FormatMoneyWhole(Breakdown.NetPayout));
        if (Breakdown.RentalFee > 0.f) Payout += FString::Printf(TEXT(" (after %s truck rental)"), *FormatMoneyWhole(Breakdown.RentalFee));
    }

    const UContainerHaulageComponent* Hitch = Van ? Van->GetHaulageComponent() : nullptr;
    UTexture2D* Icon = GetContainerIconForWasteType(Job->DominantType, true);
    // No icon for supply jobs, when the waste type has no texture, or when a haulage truck already
    // has this job's container hitched.
    const bool bHideIcon = !Job->SupplyResourceId.IsNone() ||
                           (Hitch && Hitch->GetHitchedJobId() == Job->JobId && Hitch->IsHaulageTruck()) || !Icon;
    if (IconBox)
    {
        if (bHideIcon)
        {
            IconBox->SetVisibility(ESlateVisibility::Collapsed);
            // Forces the texture and width to be set again the next time an icon is shown.
            bHasIconWasteType = false;
        }
        else
        {
            // Sets the texture only when the waste type changes, not on every refresh. The flag is
            // needed because IconWasteType starts as MixedWaste: without it a first job of that
            // type would look unchanged and get no icon.
            if (!bHasIconWasteType || IconWasteType != Job->DominantType)
            {
                if (TypeIcon) TypeIcon->SetBrushFromTexture(Icon, false);
                // The height stays 30 and the width follows the texture's proportions: 128 by 64
                // gives 60. A texture without height falls back to a square, which avoids dividing
                // by zero.
                IconBox->SetWidthOverride(Icon->GetSizeY() < 1 ? 30.f : 30.f * float(Icon->GetSizeX()) / float(Icon->GetSizeY()));
                IconWasteType = Job->DominantType;
                bHasIconWasteType = true;
            }
            IconBox->SetVisibility(ESlateVisibility::HitTestInvisible);
        }
    }
    if (TitleText)
    {
        TitleText->SetText(FText::FromString(FString::Printf(TEXT("CONTAINER HAUL: %s  [%s]"), *Job->ContainerName, *StatusText(Job->State))));
        TitleText->SetColorAndOpacity(FSlateColor(StatusColor(Job->State)));
    }
    if (RouteText) RouteText->SetText(FText::FromString(Route));
    if (PayoutText) PayoutText->SetText(FText::FromString(Payout));
    // Comes last, so the card appears with its new contents already in place.
    Panel->SetVisibility(ESlateVisibility::HitTestInvisible);
}
