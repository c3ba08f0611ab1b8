// The radio screen in the town, opened by the player controller's F2: it does not stop the clock, its
// face is the full interactive one with the focus on NEXT, the arrows and the radio keys work the radio
// only while it is open (a held Up raises the volume a tenth with every repeat), and F2 or Esc close it.
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRadioWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Support/PlayTest.h"

namespace
{
bool RadioScreenKey(const FKey& Key, bool bRepeat = false)
{
    return FWidgetInput::Get().ProcessKeyDown(FKeyEvent(Key, FModifierKeysState(), bRepeat));
}

TEST(VehicleRadioScreen, F2OpensItWithoutPausingTheArrowsWorkTheRadioAndF2OrEscCloseIt)
{
    FUIViewport::Get().Reset();
    FWidgetInput::Get().Reset();
    // A career without the mentor's intro, which would pause the town.
    UDialogueSettings* Dialogue = GetMutableDefault<UDialogueSettings>();
    const bool bIntro = Dialogue->bEnableNewGameIntro;
    Dialogue->bEnableNewGameIntro = false;
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    AKelpmoorPlayerController* PC = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(Play.World());
    TArray<AActor*> Clocks;
    UGameplayStatics::GetAllActorsOfClass(Play.World(), ADayNightCycleManager::StaticClass(), Clocks);
    ASSERT_TRUE(PC && UI && Radio && Clocks.Num() == 1);
    const ADayNightCycleManager* Clock = Cast<ADayNightCycleManager>(Clocks[0]);
    ASSERT_TRUE(Radio->IsInVehicle());
    Radio->SetPower(true);
    Radio->SetVolume(0.3f);

    // On the road the arrows are the van's, not the radio's.
    const int32 Station = Radio->GetStationIndex();
    RadioScreenKey(EKeys::Right);
    RadioScreenKey(EKeys::Up);
    EXPECT_EQ(Radio->GetStationIndex(), Station);
    EXPECT_FLOAT_EQ(Radio->GetVolume(), 0.3f);

    PC->OpenRadioScreen();
    Play.Step(2);
    UVehicleRadioWidget* Screen = Cast<UVehicleRadioWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    EXPECT_FALSE(Screen->bPausesGame);
    const UTextBlock* Title = Cast<UTextBlock>(Screen->GetWidgetFromName(FName("Title")));
    const UTextBlock* Subtitle = Cast<UTextBlock>(Screen->GetWidgetFromName(FName("Subtitle")));
    ASSERT_TRUE(Title && Subtitle && Screen->GetWidgetFromName(FName("Dim")) && Screen->GetWidgetFromName(FName("Fit")));
    EXPECT_EQ(Title->GetText().ToString(), FString(TEXT("IN-CAB ENTERTAINMENT SYSTEM")));
    EXPECT_EQ(Subtitle->GetText().ToString(), FString(TEXT("One careful owner. Several careless ones.   F2 or Esc to close.")));
    ASSERT_NE(Screen->Face, nullptr);
    EXPECT_TRUE(Screen->Face->bInteractive);
    EXPECT_FALSE(Screen->Face->bCompact);
    EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), static_cast<UWidget*>(Screen->Face->NextButton));

    // The world runs on behind it.
    const double Hours = Clock->GetTotalGameHours();
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Play.World()->IsPaused());
    EXPECT_GT(Clock->GetTotalGameHours(), Hours);

    RadioScreenKey(EKeys::Right);
    EXPECT_EQ(Radio->GetStationIndex(), (Station + 1) % Radio->GetStationCount());
    RadioScreenKey(EKeys::Left);
    RadioScreenKey(EKeys::Comma);
    EXPECT_EQ(Radio->GetStationIndex(), (Station + Radio->GetStationCount() - 1) % Radio->GetStationCount());
    RadioScreenKey(EKeys::Period);
    EXPECT_EQ(Radio->GetStationIndex(), Station);
    // Up held: the press and each repeat a tenth.
    RadioScreenKey(EKeys::Up);
    RadioScreenKey(EKeys::Up, true);
    RadioScreenKey(EKeys::Up, true);
    EXPECT_NEAR(Radio->GetVolume(), 0.6f, 1e-5f);
    RadioScreenKey(EKeys::Down);
    RadioScreenKey(EKeys::Hyphen);
    RadioScreenKey(EKeys::Equals);
    EXPECT_NEAR(Radio->GetVolume(), 0.5f, 1e-5f);
    RadioScreenKey(EKeys::Slash);
    EXPECT_FALSE(Radio->IsPoweredOn());
    Play.Step(1);
    EXPECT_EQ(Screen->Face->PowerButton->PendingLabel.ToString(), FString(TEXT("SWITCH ON")));
    RadioScreenKey(EKeys::Slash);

    // F2 closes it, and so does Esc.
    EXPECT_TRUE(RadioScreenKey(EKeys::F2));
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    PC->OpenRadioScreen();
    Play.Step(1);
    ASSERT_TRUE(UI->IsMenuScreenActive());
    FWidgetInput::Get().PressKey(EKeys::Escape);
    Play.Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    FUIViewport::Get().Reset();
    Dialogue->bEnableNewGameIntro = bIntro;
}
} // namespace
