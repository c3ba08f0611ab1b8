#include "Kelpmoor/UI/HUD/RadioChatterHUDWidget.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/RadioChatterSettings.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cmath>

KP_IMPLEMENT_CLASS(URadioChatterHUDWidget)

namespace {
const FLinearColor RadioCardFill(0.03f, 0.035f, 0.045f, 0.88f);
const FLinearColor RadioAmber(1.f, 0.72f, 0.2f, 1.f);
const FLinearColor RadioOnAir(1.f, 0.25f, 0.2f, 1.f);

USizeBox* FixedBox(UWidgetTree* Tree, float Width, float Height)
{
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    if (Width > 0.f) Box->SetWidthOverride(Width);
    if (Height > 0.f) Box->SetHeightOverride(Height);
    return Box;
}
} // namespace

void URadioChatterHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;

    Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("RadioCard")));
    Card->SetBrush(SorvoUI::MakeRoundedBrush(RadioCardFill, 6.f));
    Card->SetPadding(FMargin(8.f));
    UCanvasPanelSlot* CardSlot = Root->AddChildToCanvas(Card);
    CardSlot->SetAutoSize(true);
    RegisterHUDPanel(this, Card, 6);

    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Card->SetContent(Row);
    USizeBox* PortraitBox = FixedBox(WidgetTree, 52.f, 52.f);
    Portrait = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Portrait")));
    PortraitBox->SetContent(Portrait);
    UHorizontalBoxSlot* PortraitSlot = Row->AddChildToHorizontalBox(PortraitBox);
    PortraitSlot->SetVerticalAlignment(VAlign_Top);
    PortraitSlot->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));

    USizeBox* ColumnBox = FixedBox(WidgetTree, 330.f, 0.f);
    Row->AddChildToHorizontalBox(ColumnBox);
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    ColumnBox->SetContent(Column);

    UHorizontalBox* Header = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Header)->SetPadding(FMargin(0.f, 0.f, 0.f, 3.f));
    USizeBox* LightBox = FixedBox(WidgetTree, 8.f, 8.f);
    OnAirLight = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("OnAirLight")));
    OnAirLight->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 1.f), 4.f));
    OnAirLight->SetBrushColor(RadioOnAir);
    LightBox->SetContent(OnAirLight);
    UHorizontalBoxSlot* LightSlot = Header->AddChildToHorizontalBox(LightBox);
    LightSlot->SetVerticalAlignment(VAlign_Center);
    LightSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
    NameText = MakeHUDTextBlock(this, 11, RadioAmber, true);
    Header->AddChildToHorizontalBox(NameText)->SetVerticalAlignment(VAlign_Center);
    UTextBlock* Channel = MakeHUDTextBlock(this, 9, FLinearColor(0.7f, 0.7f, 0.7f, 1.f), false);
    Channel->SetText(FText::AsCultureInvariant(TEXT("   CH 9 - YARD")));
    Header->AddChildToHorizontalBox(Channel)->SetVerticalAlignment(VAlign_Center);

    LineText = MakeHUDTextBlock(this, 13, FLinearColor(1.f, 1.f, 1.f, 1.f), false);
    LineText->SetAutoWrapText(true);
    Column->AddChildToVerticalBox(LineText);

    Card->SetVisibility(ESlateVisibility::Collapsed);
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void URadioChatterHUDWidget::NativeDestruct()
{
    if (URadioChatterSubsystem* Chatter = BoundChatter.Get())
        Chatter->OnRadioLine.RemoveDynamic(this, &URadioChatterHUDWidget::HandleRadioLine);
    BoundChatter.Reset();
    Super::NativeDestruct();
}

void URadioChatterHUDWidget::HandleRadioLine(const FString& Speaker, const FString& Line, float ShowSeconds)
{
    if (NameText) NameText->SetText(FText::AsCultureInvariant(Speaker));
    AfterPortrait = nullptr;
    if (const URadioChatterSubsystem* Chatter = BoundChatter.Get())
    {
        // A portrait that fails to load leaves the last one on the card.
        if (UTexture2D* Face = UDialogueSettings::LoadRayPortrait(Chatter->CurrentMood); Face && Portrait)
            Portrait->SetBrushFromTexture(Face, false);
        if (Chatter->CurrentAfterMood != Chatter->CurrentMood)
            AfterPortrait = UDialogueSettings::LoadRayPortrait(Chatter->CurrentAfterMood);
    }
    FullLine = Line;
    LineShowSeconds = ShowSeconds;
    RevealedChars = 0.f;
    ShownSeconds = 0.f;
    OutSeconds = 0.f;
    bShowing = true;
    bSquelchOutPlayed = false;
    if (LineText) LineText->SetText(FText::GetEmpty());
}

void URadioChatterHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (!BoundChatter.IsValid())
        if (URadioChatterSubsystem* Chatter = URadioChatterSubsystem::Get(this))
        {
            Chatter->OnRadioLine.AddUniqueDynamic(this, &URadioChatterHUDWidget::HandleRadioLine);
            BoundChatter = Chatter;
        }
    if (!Card) return;
    const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!bShowing || (UI && UI->IsMenuScreenActive()))
    {
        Card->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    Card->SetVisibility(ESlateVisibility::HitTestInvisible);
    UpdateHUDPanel(this, InDeltaTime);
    ShownSeconds += InDeltaTime;

    const int32 Total = FullLine.Len();
    if (RevealedChars < float(Total))
    {
        RevealedChars = FMath::Min(float(Total), RevealedChars + TypeCharsPerSecond * InDeltaTime);
        if (LineText) LineText->SetText(FText::AsCultureInvariant(FullLine.Left(int32(RevealedChars))));
        if (RevealedChars >= float(Total) && AfterPortrait && Portrait)
        {
            Portrait->SetBrushFromTexture(AfterPortrait, false);
            AfterPortrait = nullptr;
        }
    }
    const bool bTyping = RevealedChars < float(Total);
    if (OnAirLight)
        OnAirLight->SetRenderOpacity(bTyping ? 0.55f + 0.45f * std::fabs(std::sin(18.f * ShownSeconds)) : 0.9f);

    // Slides toward the nearer side of the screen, as the card settled there: in over the first moments, out
    // once the time is up.
    if (ShownSeconds >= SlideSeconds && OutSeconds <= 0.f)
    {
        const FGeometry& CardGeometry = Card->GetCachedGeometry();
        const double CardCentre = CardGeometry.GetAbsolutePosition().X + CardGeometry.GetAbsoluteSize().X * 0.5;
        SlideSide = CardCentre > MyGeometry.GetAbsolutePosition().X + MyGeometry.GetAbsoluteSize().X * 0.5 ? 1.f : -1.f;
    }
    float Offset = 0.f;
    if (ShownSeconds < SlideSeconds) Offset = SlideDistance * FMath::Pow(1.f - ShownSeconds / SlideSeconds, 3.f);
    if (ShownSeconds >= LineShowSeconds)
    {
        if (!bSquelchOutPlayed)
        {
            bSquelchOutPlayed = true;
            const URadioChatterSettings* Settings = GetDefault<URadioChatterSettings>();
            if (USoundBase* Squelch = Settings->SquelchOutSound.LoadSynchronous())
                UGameplayStatics::PlaySound2D(this, Squelch, Settings->SquelchVolume, 1.f, 0.f);
        }
        OutSeconds += InDeltaTime;
        const float Out = OutSeconds / SlideSeconds;
        if (Out >= 1.f)
        {
            bShowing = false;
            Card->SetVisibility(ESlateVisibility::Collapsed);
            return;
        }
        Offset = SlideDistance * (1.f - FMath::Pow(1.f - Out, 3.f));
    }
    Card->SetRenderTranslation(FVector2D(SlideSide * Offset, 0.0));
}
