/*
 * Writes the texts and builds the small widgets that contract screens are made of. The text
 * functions read a contract, a haul job or a number of seconds and change none of them. The widget
 * functions construct in the caller's tree and return null when the tree, or the parent they add
 * to, is null. A null from MakeColumn can thus be handed on to AddRow or AddWrappedText, which
 * return null in turn. MakeHeaderStat, MakeColumn, AddRow and AddWrappedText also attach what they
 * build; the icon, bar and button are left for the caller to place.
 */
#include "Kelpmoor/UI/Screens/ContractScreenHelpers.h"

#include <algorithm>
#include <cmath>

#include "Engine/Object/Reflection.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/UI/Screens/ContractFitCheck.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

namespace {
// "Waste.GreenWaste" reads Green Waste: what follows the first ".", spaced before each capital that
// follows a letter that is not one.
FString ReadableGoodsName(FName CommodityId)
{
    FString Id = CommodityId.ToString();
    FString Kind, Rest;
    // An id without a "." is kept whole.
    if (Id.Split(TEXT("."), &Kind, &Rest))
        Id = Rest;
    FString Out;
    for (int32 Index = 0; Index < Id.Len(); ++Index)
    {
        const TCHAR C = Id[Index];
        // The Index > 0 test also guards the look back at Index - 1. A run of capitals stays
        // together: "PVCPipe" is unchanged, while "GreenWaste" gets one space.
        if (Index > 0 && FChar::IsUpper(C) && !FChar::IsUpper(Id[Index - 1]))
            Out.AppendChar(TEXT(' '));
        Out.AppendChar(C);
    }
    return Out;
}
} // namespace

FString ObjectiveProgressText(const FFactoryContract& Contract, int32 Index)
{
    if (!Contract.Objectives.IsValidIndex(Index))
        return FString();
    const FContractObjective& Objective = Contract.Objectives[Index];
    // Tested before the cleanup flag, so a contract with both set reads as a service. The tons
    // fields then hold amounts in the contract's own ObjectiveUnit and are printed unconverted.
    if (Contract.bIsServiceContract)
        return FString::Printf(TEXT("%.1f / %.1f %s"), Objective.DeliveredTons, Objective.RequiredTons,
                               *Contract.ObjectiveUnit);
    // Cleanup amounts are stored in tonnes but shown in kilograms: 0.25 of 1.5 reads "250 / 1500
    // kg cleared".
    if (Contract.bIsCleanupContract)
        return FString::Printf(TEXT("%.0f / %.0f kg cleared"), Objective.DeliveredTons * 1000.f,
                               Objective.RequiredTons * 1000.f);
    return FString::Printf(TEXT("%.0f / %.0f t %s"), Objective.DeliveredTons, Objective.RequiredTons,
                           *ReadableGoodsName(Objective.CommodityId));
}

FString ObjectiveSummaryText(const FFactoryContract& Contract)
{
    TArray<FString> Parts;
    for (int32 Index = 0; Index < Contract.Objectives.Num(); ++Index)
        Parts.Add(ObjectiveProgressText(Contract, Index));
    return FString::Join(Parts, TEXT(", "));
}

FString HaulContentsText(const FContainerHaulJob& Job)
{
    // The filter returns a copy, so the sort below leaves the job's own loads in their order.
    // Loads of practically no weight are dropped.
    TArray<FWasteCargoLoad> Loads = Job.Loads.FilterByPredicate([](const FWasteCargoLoad& L) { return L.WeightKg > 1e-4f; });
    // Stable, so loads of equal weight keep the job's order and the text doesn't shuffle between
    // refreshes.
    std::stable_sort(Loads.begin(), Loads.end(),
                     [](const FWasteCargoLoad& A, const FWasteCargoLoad& B) { return A.WeightKg > B.WeightKg; });
    // With no load worth listing, the job's total weight and dominant type stand in for the
    // contents.
    if (Loads.IsEmpty())
        return FString::Printf(TEXT("%.1f t %s"), Job.TotalWeightKg / 1000.f, *SorvoUI::WasteTypeName(Job.DominantType));
    TArray<FString> Parts;
    for (const FWasteCargoLoad& Load : Loads)
        Parts.Add(FString::Printf(TEXT("%.1f t %s"), Load.WeightKg / 1000.f, *SorvoUI::WasteTypeName(Load.WasteType)));
    return FString::Join(Parts, TEXT(", "));
}

FText FormatCountdown(float Seconds)
{
    // 59.5 becomes 60 and reads "01:00"; 6000 reads "100:00".
    int32 S = static_cast<int32>(std::floor(Seconds + 0.5f));
    // Without this a passed deadline would show its sign: -5 would read "00:-5".
    if (S < 1)
        S = 0;
    return FText::FromString(FString::Printf(TEXT("%02d:%02d"), S / 60, S % 60));
}

// Entries with no known types add nothing, so the result can be empty. The order matters if it
// goes to MakeContractIcon, which pictures only the first type.
TArray<EWasteType> UnionWasteTypes(const TArray<FObjectiveFitEntry>& Entries)
{
    TArray<EWasteType> Types;
    for (const FObjectiveFitEntry& Entry : Entries)
        for (EWasteType Type : Entry.WasteTypes)
            Types.AddUnique(Type);
    return Types;
}

FLinearColor GetContractTierColor(EContractTier Tier)
{
    switch (Tier)
    {
    case EContractTier::Small: return FLinearColor(0.65f, 0.8f, 1.f, 1.f);
    case EContractTier::Medium: return FLinearColor(0.6f, 1.f, 0.7f, 1.f);
    case EContractTier::Large: return FLinearColor(1.f, 0.8f, 0.3f, 1.f);
    default: return FLinearColor(1.f, 0.55f, 0.85f, 1.f);
    }
}

FText GetContractTierText(EContractTier Tier)
{
    // The text is the enumerator's own name, so renaming a tier in the enum changes what the
    // screen shows.
    return FText::FromString(StaticEnum<EContractTier>()->GetNameStringByValue(int64(Tier)).ToUpper());
}

FLinearColor GetCountdownColor(float Seconds)
{
    // The limits are tested from the lowest up, on the unrounded seconds: 59.6 is red although
    // FormatCountdown writes it as "01:00". Exactly 60 is amber and exactly 300 is green.
    if (Seconds < 60.f)
        return FLinearColor(1.f, 0.2f, 0.2f, 1.f);
    if (Seconds < 300.f)
        return FLinearColor(1.f, 0.75f, 0.1f, 1.f);
    return FLinearColor(0.6f, 1.f, 0.6f, 1.f);
}

// Shows the icon of the first waste type, in a box that fixes both sides to Size. With no types,
// or no icon for the first, it makes a "?" picture in the tier's colour, so a valid tree still
// gets a widget.
UWidget* MakeContractIcon(UWidgetTree* Tree, const TArray<EWasteType>& WasteTypes, EContractTier Tier, float Size)
{
    if (!Tree)
        return nullptr;
    if (UTexture2D* Icon = WasteTypes.IsEmpty() ? nullptr : GetIconForWasteType(WasteTypes[0]))
    {
        USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(Size);
        Box->SetHeightOverride(Size);
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        // The false leaves the brush size unmatched to the texture; the size box decides it.
        Image->SetBrushFromTexture(Icon, false);
        Box->SetContent(Image);
        return Box;
    }
    return SorvoUI::MakePicture(Tree, nullptr, Size, Size, GetContractTierColor(Tier), FText::FromString(TEXT("?")), nullptr);
}

UProgressBar* MakeProgressBar(UWidgetTree* Tree, float Fraction, const FLinearColor& FillColor, float Thickness)
{
    if (!Tree)
        return nullptr;
    UProgressBar* Bar = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass());
    FProgressBarStyle Style;
    // A radius of half the thickness makes the ends half circles: 8 thick gives a radius of 4.
    Style.BackgroundImage = SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 0.12f), Thickness / 2.f);
    Style.BackgroundImage.ImageSize = FVector2D(Thickness, Thickness);
    // The fill brush is plain white so that FillColor, which tints it, comes out unaltered.
    Style.FillImage = SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 1.f), Thickness / 2.f);
    Style.FillImage.ImageSize = FVector2D(Thickness, Thickness);
    Bar->SetWidgetStyle(Style);
    Bar->SetFillColorAndOpacity(FillColor);
    // Over-delivery, such as 12 of 10 (1.2), shows as a full bar.
    Bar->SetPercent(std::clamp(Fraction, 0.f, 1.f));
    return Bar;
}

USorvoMenuButton* MakeActionButton(UWidgetTree* Tree, const FText& Label)
{
    if (!Tree)
        return nullptr;
    USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Button->SetLabel(Label);
    Button->SetActionStyle();
    Button->SetFontSize(13.f);
    return Button;
}

// Returns the value text rather than the box around it, so the caller can keep it and set the
// figure later. The left padding of 28 separates each stat from what stands before it in the
// header.
UCommonTextBlock* MakeHeaderStat(UWidgetTree* Tree, UHorizontalBox* Header, const FText& Caption)
{
    if (!Tree || !Header)
        return nullptr;
    UVerticalBox* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Box->AddChildToVerticalBox(SorvoUI::MakeText(Tree, Caption, 11.f, FLinearColor(0.6f, 0.6f, 0.6f, 1.f), false));
    UCommonTextBlock* Value = SorvoUI::MakeText(Tree, FText::GetEmpty(), 14.f, FLinearColor(1.f, 1.f, 1.f, 1.f), false);
    Box->AddChildToVerticalBox(Value);
    UHorizontalBoxSlot* Slot = Header->AddChildToHorizontalBox(Box);
    Slot->SetVerticalAlignment(VAlign_Center);
    Slot->SetPadding(FMargin(28.f, 0.f, 0.f, 0.f));
    return Value;
}

UVerticalBox* MakeColumn(UWidgetTree* Tree, UCanvasPanel* Canvas, float Left, float Right, FName Name)
{
    if (!Tree || !Canvas)
        return nullptr;
    // The scroll box takes Name with "Scroll" added, so the column's two widgets don't share a
    // name: "Offers" gives "OffersScroll" around "Offers".
    UScrollBox* Scroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(*(Name.ToString() + TEXT("Scroll"))));
    Scroll->SetScrollbarThickness(FVector2D(8.f, 8.f));
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Scroll);
    Slot->SetAnchors(FAnchors(Left, 0.13f, Right, 0.90f));
    // With stretched anchors these offsets are margins, so columns meeting at the same fraction
    // stand 20 apart.
    Slot->SetOffsets(FMargin(10.f, 0.f, 10.f, 0.f));
    UVerticalBox* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
    Scroll->AddChildToScrollBox(Box);
    // Callers get the inner box, so what they add scrolls with the column.
    return Box;
}

UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Box, float TopPadding)
{
    if (!Tree || !Box)
        return nullptr;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    // The padding belongs to the slot that adding the row returns, not to the row, which comes
    // back empty for the caller to fill.
    Box->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, TopPadding, 0.f, 0.f));
    return Row;
}

UCommonTextBlock* AddWrappedText(UWidgetTree* Tree, UVerticalBox* Box, const FText& Text, float FontSize,
                                 const FLinearColor& Color, float TopPadding)
{
    if (!Tree || !Box)
        return nullptr;
    UCommonTextBlock* Block = SorvoUI::MakeText(Tree, Text, FontSize, Color, true);
    Box->AddChildToVerticalBox(Block)->SetPadding(FMargin(0.f, TopPadding, 0.f, 0.f));
    return Block;
}
