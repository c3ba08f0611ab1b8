// The game's play tests start new careers; the mentor's intro would pause each of them and take its keys.
// They run with the intro switched off in its settings; the intro's own tests switch it on.
#include <gtest/gtest.h>

#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Audio/DialogueSettings.h"

namespace {
class FIntroOffEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { GetMutableDefault<UDialogueSettings>()->bEnableNewGameIntro = false; }
};
const ::testing::Environment* const GIntroOff = ::testing::AddGlobalTestEnvironment(new FIntroOffEnvironment);
} // namespace
