/*
 * Registers photo mode's tunables as editable properties and gives defaults to the two texts and
 * the shutter sound, which have none in the class. The texts are culture invariant, so the mark
 * reads the same in every language, and the sound is a soft path, so creating the settings doesn't
 * load it.
 */
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"

// Each entry names a field of the class; renaming a field means changing its entry too.
KP_BEGIN_CLASS(UPhotoModeSettings)
KP_PROPERTY(bEnablePhotoMode, Editable)
KP_PROPERTY(bPauseInPhotoMode, Editable)
KP_PROPERTY(OrbitSensitivity, Editable)
KP_PROPERTY(ZoomStepFraction, Editable)
KP_PROPERTY(MoveSpeed, Editable)
KP_PROPERTY(MinDistance, Editable)
KP_PROPERTY(MaxDistance, Editable)
KP_PROPERTY(MaxFocusRangeFromVehicle, Editable)
KP_PROPERTY(MinFOV, Editable)
KP_PROPERTY(MaxFOV, Editable)
KP_PROPERTY(MaxRollDegrees, Editable)
KP_PROPERTY(MinHeightAboveGround, Editable)
KP_PROPERTY(bBrandMarkByDefault, Editable)
KP_PROPERTY(BrandText, Editable)
KP_PROPERTY(HighlightTitleText, Editable)
KP_PROPERTY(CaptureSettleFrames, Editable)
KP_PROPERTY(FilenamePrefix, Editable)
KP_PROPERTY(ShutterSound, Editable)
KP_PROPERTY(bOfferOnMilestones, Editable)
KP_PROPERTY(bOfferOnFullLoad, Editable)
KP_PROPERTY(bOfferOnUnload, Editable)
KP_PROPERTY(OfferSeconds, Editable)
KP_PROPERTY(MilestoneOfferDelaySeconds, Editable)
KP_PROPERTY(OfferCooldownSeconds, Editable)
KP_END_CLASS()

UPhotoModeSettings::UPhotoModeSettings()
    : BrandText(FText::AsCultureInvariant(TEXT("KELPMOOR"))),
      HighlightTitleText(FText::AsCultureInvariant(TEXT("SHIFT HIGHLIGHT"))),
      ShutterSound(FSoftObjectPath(TEXT("/Game/SFX/Generated/Photo_Shutter.Photo_Shutter")))
{
}
