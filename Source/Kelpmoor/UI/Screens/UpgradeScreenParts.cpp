/*
 * Supplies the row colours, the pip string and the name line for upgrade categories, with the name
 * line taking its pips from the string function.
 */
#include "Kelpmoor/UI/Screens/UpgradeScreenParts.h"

#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/UI/UIHelpers.h"

namespace UpgradeScreenColours {
const FLinearColor Pips(0.4f, 0.85f, 1.f, 1.f);
const FLinearColor Current(0.85f, 0.85f, 0.85f, 1.f);
const FLinearColor Next(0.6f, 1.f, 0.6f, 1.f);
const FLinearColor Maxed(1.f, 0.8f, 0.2f, 1.f);
const FLinearColor Reason(1.f, 0.5f, 0.35f, 1.f);
const FLinearColor Success(0.5f, 1.f, 0.5f, 1.f);
const FLinearColor Failure(1.f, 0.4f, 0.3f, 1.f);
} // namespace UpgradeScreenColours

FString MakeUpgradePips(int32 CurrentIndex, int32 TierCount)
{
    // The extra pip stands for the base equipment, so even a count of 0 or less gives one pip.
    const int32 Count = FMath::Max(TierCount, 0) + 1;
    // Index -1 fills one pip and index 0 two: with 3 tiers, index 0 gives 2 of 4, "●●○○". The
    // clamp keeps an index outside the tiers from filling fewer than none or more than all.
    const int32 Filled = FMath::Clamp(CurrentIndex + 2, 0, Count);
    FString Pips;
    for (int32 Index = 0; Index < Count; ++Index)
        Pips += Index < Filled ? TEXT("\u25CF") : TEXT("\u25CB");
    return Pips;
}

UHorizontalBox* MakeUpgradeNameLine(UWidgetTree* Tree, EUpgradeCategory Category, int32 CurrentIndex, int32 TierCount)
{
    UHorizontalBox* Line = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UHorizontalBoxSlot* NameSlot = Line->AddChildToHorizontalBox(
        SorvoUI::MakeTextLine(Tree, UTruckUpgradeSettings::GetCategoryDisplayName(Category), 13.f, FLinearColor::White));
    NameSlot->SetPadding(FMargin(0.f, 0.f, 12.f, 0.f));
    // Name and pips differ in text size, so both are centred to sit level.
    NameSlot->SetVerticalAlignment(VAlign_Center);
    Line->AddChildToHorizontalBox(
            SorvoUI::MakeTextLine(Tree, FText::FromString(MakeUpgradePips(CurrentIndex, TierCount)), 11.f, UpgradeScreenColours::Pips))
        ->SetVerticalAlignment(VAlign_Center);
    return Line;
}
