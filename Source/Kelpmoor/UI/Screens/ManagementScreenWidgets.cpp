#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "ManagementScreens"

UWidget* MakeIconTile(UWidgetTree* Tree, UTexture2D* Icon, float Width, float Height, const FLinearColor& Color,
                      const FString& FallbackLetter)
{
    if (!Tree)
    {
        return nullptr;
    }
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(Width);
    Box->SetHeightOverride(Height);
    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Frame->SetBrushColor(Color);
    Box->SetContent(Frame);
    if (Icon)
    {
        USizeBox* IconBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        IconBox->SetWidthOverride(Width * 0.92f);
        IconBox->SetHeightOverride(Height * 0.84f);
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Image->SetBrushFromTexture(Icon, false);
        IconBox->SetContent(Image);
        Frame->SetContent(IconBox);
    }
    else
    {
        // The letter stands in the middle of the tile, sized to it.
        Frame->SetHorizontalAlignment(HAlign_Center);
        Frame->SetVerticalAlignment(VAlign_Center);
        const float Size = FMath::Clamp(0.4f * FMath::Min(Width, Height), 12.f, 48.f);
        Frame->SetContent(
            SorvoUI::MakeTextLine(Tree, FText::FromString(FallbackLetter), Size, FLinearColor(1.f, 1.f, 1.f, 0.85f)));
    }
    return Box;
}

UHorizontalBox* MakeWasteTypeIconRow(UWidgetTree* Tree, const TArray<EWasteType>& WasteTypes, float IconSize,
                                     int32 MaxIcons)
{
    if (!Tree)
    {
        return nullptr;
    }
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    const int32 Shown = FMath::Min(WasteTypes.Num(), FMath::Max(MaxIcons, 0));
    for (int32 Index = 0; Index < Shown; ++Index)
    {
        const EWasteType Type = WasteTypes[Index];
        USizeBox* IconBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        IconBox->SetWidthOverride(IconSize);
        IconBox->SetHeightOverride(IconSize);
        IconBox->SetToolTipText(StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(Type)));
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        if (UTexture2D* Icon = GetIconForWasteType(Type))
        {
            Image->SetBrushFromTexture(Icon, false);
        }
        else
        {
            Image->SetColorAndOpacity(GetColorForWasteType(Type));
        }
        IconBox->SetContent(Image);
        Row->AddChildToHorizontalBox(IconBox);
    }
    const int32 Rest = WasteTypes.Num() - Shown;
    if (Rest > 0)
    {
        UTextBlock* More = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
        More->SetText(FText::Format(LOCTEXT("MoreTypes", "+{0}"), FText::AsNumber(Rest)));
        Row->AddChildToHorizontalBox(More);
    }
    return Row;
}

UBorder* MakePill(UWidgetTree* Tree, const FText& Text, const FLinearColor& Color, float FontSize)
{
    if (!Tree)
    {
        return nullptr;
    }
    UBorder* Pill = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Pill->SetBrush(SorvoUI::MakeRoundedBrush(Color, 4.f));
    Pill->SetPadding(FMargin(7.f, 1.f, 7.f, 1.f));
    Pill->SetHorizontalAlignment(HAlign_Center);
    Pill->SetVerticalAlignment(VAlign_Center);
    Pill->SetContent(SorvoUI::MakeTextLine(Tree, Text, FontSize, FLinearColor(0.03f, 0.03f, 0.04f, 1.f)));
    return Pill;
}

#undef LOCTEXT_NAMESPACE
