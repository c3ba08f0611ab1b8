/*
 * Builds a chord's label by putting its modifiers in a fixed order before the key's display name.
 */
#include "Engine/Input/InputChord.h"

FText FInputChord::GetInputText(bool bLongDisplayName) const
{
    FString Out;
    if (bCtrl) Out += TEXT("Ctrl+");
    if (bAlt) Out += TEXT("Alt+");
    if (bShift) Out += TEXT("Shift+");
    if (bCmd) Out += TEXT("Cmd+");
    Out += Key.GetDisplayName(bLongDisplayName).ToString();
    return FText::AsCultureInvariant(Out);
}
