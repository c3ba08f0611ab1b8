/*
 * Builds the tile's widgets once, at initialisation, and turns its two buttons into requests to
 * the workshop. The texts start empty and the image has no brush set; the owner fills them through
 * the public pointers. A click reads Vehicle, Workshop and Category at that moment, so the owner
 * can point the tile at something else without binding the buttons again. The handlers update no
 * text themselves: they raise OnChanged and leave the redraw to its listeners.
 */
#include "Kelpmoor/UI/Screens/WorkshopUpgradeTileWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UWorkshopUpgradeTileWidget)
KP_PROPERTY(IconSwatch, Plain)
KP_PROPERTY(IconImage, Plain)
KP_PROPERTY(NameText, Plain)
KP_PROPERTY(DescriptionText, Plain)
KP_PROPERTY(StatText, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(BuyButton, Plain)
KP_PROPERTY(SellButton, Plain)
KP_PROPERTY(RootBorder, Plain)
KP_END_CLASS()

#define LOCTEXT_NAMESPACE "Workshop"

void UWorkshopUpgradeTileWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // RootBorder doubles as the sign that the tile is built. Running past this twice would replace
    // the tree and leave the owner's texts on widgets no longer shown.
    if (!WidgetTree || RootBorder)
        return;
    UWidgetTree* Tree = WidgetTree;
    RootBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("RootBorder")));
    RootBorder->SetBrushColor(FLinearColor(0.08f, 0.08f, 0.09f, 0.92f));
    RootBorder->SetPadding(FMargin(12.f));
    Tree->RootWidget = RootBorder;
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    RootBorder->SetContent(Row);

    // The box holds the icon at 72 by 72 whatever the size of its texture.
    USizeBox* IconBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    IconBox->SetWidthOverride(72.f);
    IconBox->SetHeightOverride(72.f);
    IconSwatch = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("IconSwatch")));
    IconImage = Tree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("IconImage")));
    // The image is the swatch's content, so the swatch's colour is drawn behind it.
    IconSwatch->SetContent(IconImage);
    IconBox->SetContent(IconSwatch);
    UHorizontalBoxSlot* IconSlot = Row->AddChildToHorizontalBox(IconBox);
    IconSlot->SetVerticalAlignment(VAlign_Top);
    IconSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));

    UVerticalBox* Texts = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    NameText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 15.f, FLinearColor::White);
    Texts->AddChildToVerticalBox(NameText);
    DescriptionText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 12.f, FLinearColor(0.75f, 0.75f, 0.75f, 1.f), true);
    Texts->AddChildToVerticalBox(DescriptionText)->SetPadding(FMargin(0.f, 2.f, 0.f, 4.f));
    StatText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 12.f, FLinearColor(0.6f, 1.f, 0.6f, 1.f), true);
    Texts->AddChildToVerticalBox(StatText);
    StatusText = SorvoUI::MakeText(Tree, FText::GetEmpty(), 11.f, FLinearColor::White, true);
    Texts->AddChildToVerticalBox(StatusText)->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));
    UHorizontalBoxSlot* TextsSlot = Row->AddChildToHorizontalBox(Texts);
    // Fill gives the texts the width left over by the icon and the buttons, which pushes the
    // buttons to the right edge.
    TextsSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    TextsSlot->SetPadding(FMargin(0.f, 0.f, 14.f, 0.f));

    UVerticalBox* Buttons = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    BuyButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("BuyButton")));
    BuyButton->SetLabel(LOCTEXT("BuyButton", "BUY"));
    BuyButton->SetActionStyle();
    // Bound once per build; the handler finds its target through the tile's own fields when
    // clicked.
    BuyButton->OnClicked().AddUObject(this, &UWorkshopUpgradeTileWidget::HandleBuyClicked);
    Buttons->AddChildToVerticalBox(BuyButton)->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
    SellButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("SellButton")));
    SellButton->SetLabel(LOCTEXT("SellButton", "SELL"));
    SellButton->OnClicked().AddUObject(this, &UWorkshopUpgradeTileWidget::HandleSellClicked);
    Buttons->AddChildToVerticalBox(SellButton);
    Row->AddChildToHorizontalBox(Buttons)->SetVerticalAlignment(VAlign_Center);
}

void UWorkshopUpgradeTileWidget::HandleBuyClicked()
{
    // The pointers are weak, so a van or workshop destroyed while the tile is on screen reads as
    // null here. The click then does nothing and OnChanged stays silent.
    ASorvoVanPawn* Van = Vehicle.Get();
    AGarageWorkshopBase* Place = Workshop.Get();
    if (!Van || !Place)
        return;
    FString Reason;
    Place->PurchaseUpgrade(Van, Category, Reason);
    // Raised after the purchase so that listeners read the state it left behind, and last so that
    // nothing here uses the tile once a listener has rebuilt its list.
    OnChanged.Broadcast();
}

void UWorkshopUpgradeTileWidget::HandleSellClicked()
{
    ASorvoVanPawn* Van = Vehicle.Get();
    AGarageWorkshopBase* Place = Workshop.Get();
    if (!Van || !Place)
        return;
    // Refund and Reason are outputs the call asks for; neither is read here, so a screen that
    // shows them needs its own source.
    float Refund = 0.f;
    FString Reason;
    Place->SellUpgrade(Van, Category, Refund, Reason);
    OnChanged.Broadcast();
}

#undef LOCTEXT_NAMESPACE
