// The modals that no key opens, laid out in the town at 1280x720 and checked as the window check checks
// the others: the card choice after a contract, the breakdown prompt and a confirmation each draw a
// dimmer and their own panel, with no text over another or out of its panel.
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/UILayoutCheck.h"
#include "Engine/UI/UIViewport.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRecoveryPromptWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

namespace {
class ModalLayoutTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(UI, nullptr);
        ASSERT_NE(UI->GetRootWidget(), nullptr);
        FViewportState::Get().Size = FIntPoint(1280, 720);
    }
    // What the check finds on the modal on top, a couple of frames after it opened.
    std::string Faults()
    {
        Play.Step(3);
        std::string Out;
        const UWidget* Modal = UI->GetRootWidget()->ModalStack->GetActiveWidget();
        if (!Modal)
            return "no modal open";
        for (const FUILayoutFault& F :
             FUILayoutCheck::Check(Modal, FUIViewport::Get().GetElements(), FVector2D(1280, 720), true))
            Out += F.Describe().Std() + "\n";
        return Out;
    }
};
} // namespace

TEST_F(ModalLayoutTest, TheModalsNoKeyOpensHaveTheirOwnBackingAndKeepTheirTextsApart)
{
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    ASSERT_NE(Cards, nullptr);
    UCardChoiceModalWidget* Choice = UI->PushModal<UCardChoiceModalWidget>();
    ASSERT_NE(Choice, nullptr);
    const TArray<FName> Offered = Cards->RollCardChoices(3, ECardRarity::Common);
    ASSERT_FALSE(Offered.IsEmpty());
    Choice->BuildChoices(Offered);
    EXPECT_EQ(Faults(), "");
    UI->PopScreen();

    UVehicleRecoveryPromptWidget* Prompt = UI->PushModal<UVehicleRecoveryPromptWidget>();
    ASSERT_NE(Prompt, nullptr);
    Prompt->InitPrompt(true);
    EXPECT_EQ(Faults(), "");
    UI->PopScreen();

    UConfirmModalWidget* Confirm = UI->PushModal<UConfirmModalWidget>();
    ASSERT_NE(Confirm, nullptr);
    Confirm->Configure(
        FText::FromString(TEXT("Scrap the old tipper and every upgrade it carries, and hand its route to "
                               "the helper driver who has been waiting at the yard gate all week?")),
        FConfirmModalAction());
    EXPECT_EQ(Faults(), "");
}
