/*
 * Builds the modal in two stages and answers its buttons. Initialising lays out a centred column
 * that holds just the title; BuildChoices then fills the space below the title with a row per
 * defined card, and can be called again for another set. Each button carries its card's id into
 * ChooseCard, which grants the card through the card service and then has the UI service pop the
 * screen. Both stages rely on the title being the column's first child.
 */
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

KP_BEGIN_CLASS(UCardChoiceModalWidget)
KP_PROPERTY(ChoiceColumn, Plain)
KP_END_CLASS()

void UCardChoiceModalWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // A column already in place means the tree is built, so a second call must not add another
    // canvas and title.
    if (!WidgetTree || ChoiceColumn)
        return;

    UCanvasPanel* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;

    USizeBox* CenterBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("CenterBox")));
    CenterBox->SetWidthOverride(560.f);
    SorvoUI::AddModalFrame(WidgetTree, Canvas, 0.75f, CenterBox);

    ChoiceColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("ChoiceColumn")));
    CenterBox->SetContent(ChoiceColumn);

    // The title has to go in first: BuildChoices keeps child 0 and removes the rest.
    UCommonTextBlock* Title = SorvoUI::MakeTextLine(WidgetTree, FText::FromString(TEXT("CONTRACT COMPLETE! Choose 1 Card")), 20.f,
                                                    FLinearColor(1.f, 1.f, 1.f, 1.f));
    Title->Rename(TEXT("TitleText"));
    Title->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* TitleSlot = ChoiceColumn->AddChildToVerticalBox(Title);
    TitleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 20.f));
    TitleSlot->SetHorizontalAlignment(HAlign_Fill);
}

void UCardChoiceModalWidget::BuildChoices(const TArray<FName>& CardIds)
{
    // The ids are stored before any check, so GetOfferedIds answers with the full list, including
    // ids that get no row below.
    OfferedIds = CardIds;
    if (!ChoiceColumn || !WidgetTree)
        return;
    // Rows are taken from the end, so no index shifts under the loop; it stops at one child, the
    // title.
    while (ChoiceColumn->GetChildrenCount() > 1)
        ChoiceColumn->RemoveChildAt(ChoiceColumn->GetChildrenCount() - 1);
    const UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (!Cards)
        return;
    for (const FName& CardId : CardIds)
    {
        FCardDefinition Definition;
        // An id without a definition is passed over, and the next defined card takes its place in
        // the column.
        if (!Cards->GetCardDefinition(CardId, Definition))
            continue;
        UVerticalBox* Row = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        ChoiceColumn->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, 16.f));
        AddToVerticalBox(Row, MakeCardEffectTile(WidgetTree, Definition, 210.f, 72.f), false, FMargin(0.f, 0.f, 0.f, 6.f),
                         HAlign_Center);

        UCommonTextBlock* Description = SorvoUI::MakeText(WidgetTree, Definition.Description, 12.f, FLinearColor(1.f, 1.f, 1.f, 0.7f), true);
        Description->SetJustification(ETextJustify::Center);
        UVerticalBoxSlot* DescriptionSlot = Row->AddChildToVerticalBox(Description);
        DescriptionSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));
        DescriptionSlot->SetHorizontalAlignment(HAlign_Fill);

        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(),
                                                                                  FName(*FString::Printf(TEXT("Choose_%s"), *CardId.ToString())));
        Button->SetLabel(Definition.CardName);
        Row->AddChildToVerticalBox(Button)->SetHorizontalAlignment(HAlign_Center);
        // The handler holds the modal weakly and keeps its own copy of the id, since CardIds
        // belongs to the caller and may be gone by the time of the press.
        const TWeakObjectPtr<UCardChoiceModalWidget> Self(this);
        Button->OnClicked().AddLambda([Self, CardId] {
            if (UCardChoiceModalWidget* Modal = Self.Get())
                Modal->ChooseCard(CardId);
        });
    }
}

void UCardChoiceModalWidget::ChooseCard(FName CardId)
{
    // A second press in the frame the modal closed must not grant again or close what is on top now.
    if (!IsActivated())
        return;
    // The grant comes before the pop, while the modal is still active. Without a card service
    // nothing is granted, but the modal still closes.
    if (UCardSubsystem* Cards = UCardSubsystem::Get(this))
        Cards->GrantCard(CardId);
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}
