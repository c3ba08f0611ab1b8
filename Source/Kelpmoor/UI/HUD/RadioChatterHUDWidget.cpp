/*
 * Shows a radio line on a card that slides in, types the text out letter by letter, then plays a
 * squelch and slides out again. The chatter subsystem's event reaches HandleRadioLine, which only
 * stores the line and resets the state; NativeTick does the rest, timing the slides from
 * ShownSeconds. The tick also makes the binding to the subsystem, so no line can arrive before the
 * first tick. A line that comes while another is showing replaces it and starts from the
 * beginning.
 */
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
const FLinearColor RadioCardOutline(1.f, 0.78f, 0.15f, 0.35f);
const FLinearColor RadioGold(1.f, 0.78f, 0.15f, 1.f);
const FLinearColor RadioOnAir(0.3f, 1.f, 0.45f, 1.f);
const FLinearColor ChannelGrey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor LineWhite(0.95f, 0.95f, 0.95f, 1.f);

USizeBox* FixedBox(UWidgetTree* Tree, float Width, float Height)
{
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // A size of zero leaves that side to the content: the text column is fixed at 330 wide and
    // grows in height as its line wraps.
    if (Width > 0.f) Box->SetWidthOverride(Width);
    if (Height > 0.f) Box->SetHeightOverride(Height);
    return Box;
}

// The slide's progress: 1 out of sight, 0 in place.
float SlideAmount(float Age, float LineSeconds)
{
    if (Age <= LineSeconds)
    {
        const float In = FMath::Clamp(Age / URadioChatterHUDWidget::SlideSeconds, 0.f, 1.f);
        // A cubic ease that starts fast and settles slowly: halfway through the slide-in only
        // 0.5^3 = 0.125 of the distance is left.
        return FMath::Pow(1.f - In, 3.f);
    }
    // Out isn't clamped; NativeTick hides the card and returns once the slide-out is over. Halfway
    // out the result is 1 - 0.125 = 0.875.
    const float Out = (Age - LineSeconds) / URadioChatterHUDWidget::SlideSeconds;
    return 1.f - FMath::Pow(1.f - Out, 3.f);
}
} // namespace

void URadioChatterHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;

    Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("RadioCard")));
    Card->SetBrush(SorvoUI::MakeRoundedBrush(RadioCardFill, 8.f, RadioCardOutline, 1.f));
    Card->SetPadding(FMargin(8.f));
    UCanvasPanelSlot* CardSlot = Root->AddChildToCanvas(Card);
    CardSlot->SetAnchors(FAnchors(0.f, 0.f));
    CardSlot->SetAlignment(FVector2D(0, 0));
    CardSlot->SetPosition(FVector2D(20, 20));
    CardSlot->SetAutoSize(true);

    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Card->SetContent(Row);
    USizeBox* PortraitBox = FixedBox(WidgetTree, 52.f, 52.f);
    Portrait = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Portrait")));
    PortraitBox->SetContent(Portrait);
    Row->AddChildToHorizontalBox(PortraitBox)->SetVerticalAlignment(VAlign_Top);

    // The fixed width gives the wrapping text an edge to wrap at and keeps the card from widening
    // with each typed letter.
    USizeBox* ColumnBox = FixedBox(WidgetTree, 330.f, 0.f);
    Row->AddChildToHorizontalBox(ColumnBox)->SetPadding(FMargin(10.f, 0.f, 4.f, 0.f));
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    ColumnBox->SetContent(Column);

    UHorizontalBox* Header = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Header);
    USizeBox* LightBox = FixedBox(WidgetTree, 8.f, 8.f);
    OnAirLight = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("OnAirLight")));
    // The brush is white because the brush colour tints it, and a radius of 4 on a box of 8 makes
    // it a round lamp.
    OnAirLight->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 1.f), 4.f));
    OnAirLight->SetBrushColor(RadioOnAir);
    LightBox->SetContent(OnAirLight);
    UHorizontalBoxSlot* LightSlot = Header->AddChildToHorizontalBox(LightBox);
    LightSlot->SetVerticalAlignment(VAlign_Center);
    LightSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
    NameText = MakeHUDTextBlock(this, 11, RadioGold, true);
    Header->AddChildToHorizontalBox(NameText)->SetVerticalAlignment(VAlign_Center);
    UTextBlock* Channel = MakeHUDTextBlock(this, 9, ChannelGrey, false);
    Channel->SetText(FText::AsCultureInvariant(TEXT("   CH 9 - YARD")));
    Header->AddChildToHorizontalBox(Channel)->SetVerticalAlignment(VAlign_Center);

    LineText = MakeHUDTextBlock(this, 13, LineWhite, false);
    LineText->SetAutoWrapText(true);
    Column->AddChildToVerticalBox(LineText)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));

    RegisterHUDPanel(this, Card, 6);
    // Hidden until a line comes; NativeTick switches it on.
    Card->SetVisibility(ESlateVisibility::Collapsed);
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void URadioChatterHUDWidget::NativeDestruct()
{
    // The subsystem is held weakly and may be gone before the widget, in which case there is
    // nothing to unbind.
    if (URadioChatterSubsystem* Chatter = BoundChatter.Get())
        Chatter->OnRadioLine.RemoveDynamic(this, &URadioChatterHUDWidget::HandleRadioLine);
    BoundChatter.Reset();
    Super::NativeDestruct();
}

void URadioChatterHUDWidget::HandleRadioLine(const FString& Speaker, const FString& Line, float InShowSeconds)
{
    if (NameText) NameText->SetText(FText::AsCultureInvariant(Speaker));
    // Cleared first, so that a face still waiting from the last line can't appear at the end of
    // this one.
    AfterPortrait = nullptr;
    if (const URadioChatterSubsystem* Chatter = BoundChatter.Get())
    {
        // A portrait that fails to load leaves the last one on the card.
        if (UTexture2D* Face = UDialogueSettings::LoadRayPortrait(Chatter->CurrentMood); Face && Portrait)
            Portrait->SetBrushFromTexture(Face, false);
        // The second face is fetched now and kept until the typing ends; when both moods are the
        // same it stays null and no swap happens.
        if (Chatter->CurrentAfterMood != Chatter->CurrentMood)
            AfterPortrait = UDialogueSettings::LoadRayPortrait(Chatter->CurrentAfterMood);
    }
    FullLine = Line;
    LineShowSeconds = InShowSeconds;
    RevealedChars = 0.f;
    ShownSeconds = 0.f;
    bShowing = true;
    bSquelchOutPlayed = false;
    // The count and the text are reset together: NativeTick rewrites the text only when the count
    // changes.
    ShownChars = 0;
    if (LineText) LineText->SetText(FText::GetEmpty());
}

void URadioChatterHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UpdateHUDPanel(this, InDeltaTime);
    // Tried each tick until the subsystem exists, and again if it goes away. AddUniqueDynamic
    // keeps a repeated binding from delivering a line twice.
    if (!BoundChatter.IsValid())
        if (URadioChatterSubsystem* Chatter = URadioChatterSubsystem::Get(this))
        {
            Chatter->OnRadioLine.AddUniqueDynamic(this, &URadioChatterHUDWidget::HandleRadioLine);
            BoundChatter = Chatter;
        }
    if (!Card) return;
    const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // Returning before ShownSeconds advances freezes the line while a menu is open; it goes on
    // from the same letter and the same point of its slide afterwards.
    if (!bShowing || (UI && UI->IsMenuScreenActive()))
    {
        if (Card->GetVisibility() != ESlateVisibility::Collapsed) Card->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    if (Card->GetVisibility() != ESlateVisibility::HitTestInvisible) Card->SetVisibility(ESlateVisibility::HitTestInvisible);
    ShownSeconds += InDeltaTime;

    // Typing, 70 letters a second.
    const int32 Total = FullLine.Len();
    // The count keeps its fraction: at 60 frames a second each frame adds about 1.17 letters, and
    // rounding here would slow the typing. Capping it at Total lets the test below recognise a
    // finished line; an empty line is finished at once.
    RevealedChars = FMath::Min(RevealedChars + TypeCharsPerSecond * InDeltaTime, float(Total));
    const int32 Typed = FMath::Clamp(int32(std::floor(RevealedChars)), 0, Total);
    if (Typed != ShownChars && LineText)
    {
        ShownChars = Typed;
        LineText->SetText(FText::AsCultureInvariant(FullLine.Left(Typed)));
    }
    if (RevealedChars < float(Total))
    {
        // Flickers between 0.55 and 1 while the line is being typed, nearly six times a second,
        // since the absolute sine repeats every pi / 18 = 0.17 s.
        if (OnAirLight) OnAirLight->SetRenderOpacity(0.55f + 0.45f * std::fabs(std::sin(18.f * ShownSeconds)));
    }
    else
    {
        if (OnAirLight) OnAirLight->SetRenderOpacity(0.9f);
        // The swap happens once, in the first frame with the whole line typed; clearing the
        // pointer below stops it from repeating.
        if (AfterPortrait && Portrait) Portrait->SetBrushFromTexture(AfterPortrait, false);
        AfterPortrait = nullptr;
    }

    // In over the first 0.2 s; once the line's time is up, the squelch and out over 0.2 s.
    if (ShownSeconds > LineShowSeconds)
    {
        // This branch runs in every frame of the slide-out, so the flag keeps the squelch to one
        // play per line.
        if (!bSquelchOutPlayed)
        {
            bSquelchOutPlayed = true;
            const URadioChatterSettings* Settings = GetDefault<URadioChatterSettings>();
            if (USoundBase* Squelch = Settings->SquelchOutSound.IsNull() ? nullptr : Settings->SquelchOutSound.LoadSynchronous())
                UGameplayStatics::PlaySound2D(this, Squelch, Settings->SquelchVolume, 1.f, 0.f, nullptr, nullptr, true);
        }
        // The 5 is 1 / 0.2 s and has to stay in step with SlideSeconds: a longer slide would be
        // cut off before the card is out of sight.
        if (5.f * (ShownSeconds - LineShowSeconds) >= 1.f)
        {
            bShowing = false;
            Card->SetVisibility(ESlateVisibility::Collapsed);
            return;
        }
    }
    // Toward the left edge, or the right one when the layout put the card in the right half.
    float Offset = -SlideDistance * SlideAmount(ShownSeconds, LineShowSeconds);
    // The position is read each frame because the layout may have moved the card from its first
    // place. On a width of 1920 a card at X 20 leaves to the left, one at 1200 is past 960 and
    // leaves to the right.
    if (const UCanvasPanelSlot* CardSlot = Cast<UCanvasPanelSlot>(Card->Slot))
        if (CardSlot->GetPosition().X > MyGeometry.GetLocalSize().X * 0.5) Offset = -Offset;
    // A render translation moves only the drawing; the slot's position, tested above, stays as the
    // layout set it.
    Card->SetRenderTranslation(FVector2D(Offset, 0.0));
}
