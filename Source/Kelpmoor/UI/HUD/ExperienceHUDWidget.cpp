/*
 * Builds the experience panel in code and fills it from the player progression subsystem.
 * NativeConstruct subscribes to the subsystem's events and then refreshes once for the starting
 * values. The events serve only as a signal: both handlers ignore their arguments and call
 * Refresh, which reads the level, EXP and thresholds again. NativeTick deals only with visibility,
 * hiding the inner panel while a screen covers the HUD.
 */
#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "ExperienceHUD"

KP_BEGIN_CLASS(UExperienceHUDWidget)
KP_REFERENCE(LevelText, Editable)
KP_REFERENCE(EXPText, Editable)
KP_REFERENCE(EXPBar, Editable)
KP_PROPERTY(PanelWidth, Editable)
KP_PROPERTY(BarColor, Editable)
KP_END_CLASS()

void UExperienceHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    auto* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    // Shown, but lets the mouse through to whatever lies beneath.
    SetVisibility(ESlateVisibility::HitTestInvisible);

    auto* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    // Kept so NativeTick can hide the panel without hiding the widget itself.
    LevelPanel = Panel;
    Panel->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.55f)));
    Panel->SetPadding(FMargin(12.f, 6.f, 12.f, 6.f));
    UCanvasPanelSlot* PanelSlot = Root->AddChildToCanvas(Panel);
    PanelSlot->SetAnchors(FAnchors(0.5f, 1.f));
    // Puts the panel's own bottom centre on the anchor, so it grows upwards and evenly to both
    // sides; the position then lifts it 14 units off the screen edge.
    PanelSlot->SetAlignment(FVector2D(0.5, 1.0));
    PanelSlot->SetPosition(FVector2D(0.0, -14.0));
    PanelSlot->SetAutoSize(true);

    auto* Width = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // Sets the content width only; the border adds 12 on each side, so the default 340 gives a
    // panel 364 wide.
    Width->SetWidthOverride(PanelWidth);
    Panel->SetContent(Width);
    auto* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Width->SetContent(Column);

    auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0.f, 0.f, 0.f, 4.f));
    LevelText = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("LevelText")));
    FSlateFontInfo LevelFont = LevelText->GetFont();
    LevelFont.Size = 16.f;
    LevelText->SetFont(LevelFont);
    UHorizontalBoxSlot* LevelSlot = Row->AddChildToHorizontalBox(LevelText);
    // The level text takes the row's spare width, which pushes the EXP text to the right edge.
    LevelSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
    LevelSlot->SetVerticalAlignment(VAlign_Bottom);
    EXPText = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("EXPText")));
    EXPText->SetJustification(ETextJustify::Right);
    EXPText->SetColorAndOpacity(FSlateColor(FLinearColor(0.8f, 0.8f, 0.8f, 1.f)));
    FSlateFontInfo EXPFont = EXPText->GetFont();
    EXPFont.Size = 12.f;
    EXPText->SetFont(EXPFont);
    Row->AddChildToHorizontalBox(EXPText)->SetVerticalAlignment(VAlign_Bottom);

    auto* Bar = WidgetTree->ConstructWidget<USorvoProgressBar>(USorvoProgressBar::StaticClass(), FName(TEXT("EXPBar")));
    Bar->SetFillColorAndOpacity(BarColor);
    // Changes only the background tint and leaves the rest of the bar's style as it came.
    Bar->WidgetStyle.BackgroundImage.TintColor = FSlateColor(FLinearColor(0.02f, 0.02f, 0.02f, 0.75f));
    Bar->SetPercent(0.f);
    Column->AddChildToVerticalBox(Bar)->SetPadding(FMargin(0.f));
    EXPBar = Bar;
}

void UExperienceHUDWidget::NativeConstruct()
{
    Super::NativeConstruct();
    UWorld* World = GetWorld();
    if (UPlayerProgressionSubsystem* Progression =
            UGameInstance::GetSubsystem<UPlayerProgressionSubsystem>(World ? World->GetGameInstance() : nullptr))
    {
        // NativeConstruct can run again when the widget is put back on screen; the unique add
        // keeps a handler from being bound twice.
        Progression->OnEXPChanged.AddUniqueDynamic(this, &UExperienceHUDWidget::HandleEXPChanged);
        Progression->OnLevelUp.AddUniqueDynamic(this, &UExperienceHUDWidget::HandleLevelUp);
    }
    // EXP gained before the subscription raised no event here, so the current values are read
    // directly.
    Refresh();
}

void UExperienceHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const ESlateVisibility Wanted =
        USorvoUISubsystem::IsHUDCoveredByScreen(this) ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible;
    // Only the panel is collapsed: a collapsed widget stops ticking, so hiding the whole widget
    // would also stop the check that brings it back. Comparing first avoids setting the same
    // visibility every frame.
    if (LevelPanel && LevelPanel->GetVisibility() != Wanted) LevelPanel->SetVisibility(Wanted);
}

void UExperienceHUDWidget::HandleEXPChanged(float NewTotalEXP, float Delta)
{
    Refresh();
}

void UExperienceHUDWidget::HandleLevelUp(int32 NewLevel)
{
    Refresh();
}

void UExperienceHUDWidget::Refresh()
{
    UWorld* World = GetWorld();
    const UPlayerProgressionSubsystem* Progression =
        UGameInstance::GetSubsystem<UPlayerProgressionSubsystem>(World ? World->GetGameInstance() : nullptr);
    if (!LevelText || !EXPText || !EXPBar || !Progression) return;
    const float EXP = Progression->CurrentEXP;
    const int32 Level = Progression->CurrentLevel;
    // Both thresholds are total EXP, not amounts per level. The text sets the total against High,
    // while the bar measures from Low: at 150 EXP with thresholds 100 and 300 the text reads "150
    // / 300 EXP" and the bar stands at 0.25.
    const float Low = Progression->GetEXPRequiredForLevel(Level);
    const float High = Progression->GetEXPRequiredForLevel(Level + 1);
    LevelText->SetText(FText::Format(LOCTEXT("Level", "LEVEL {0}"), FText::AsNumber(Level)));
    EXPText->SetText(FText::FromString(FormatEXP(EXP, High)));
    EXPBar->SetPercent(LevelFraction(EXP, Low, High));
}

// Rounding the two apart keeps the text from showing a threshold as reached too early: 299.7 of
// 300 reads "299 / 300 EXP".
FString UExperienceHUDWidget::FormatEXP(float EXP, float NextThreshold)
{
    return FText::Format(LOCTEXT("EXP", "{0} / {1} EXP"), FText::AsNumber(int64(std::floor(EXP))),
                         FText::AsNumber(int64(std::ceil(NextThreshold))))
        .ToString();
}

// EXP outside the thresholds is held at an empty or full bar. Thresholds that are equal or out of
// order give a full bar, which also avoids dividing by zero.
float UExperienceHUDWidget::LevelFraction(float EXP, float Low, float High)
{
    return High - Low > 0.0001f ? std::clamp((EXP - Low) / (High - Low), 0.f, 1.f) : 1.f;
}

#undef LOCTEXT_NAMESPACE
