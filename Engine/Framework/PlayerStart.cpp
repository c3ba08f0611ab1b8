/*
 * Gives the start point a bare scene root and reflects its tag.
 */
#include "Engine/Framework/PlayerStart.h"

KP_BEGIN_CLASS(APlayerStart)
KP_PROPERTY(PlayerStartTag, Editable)
KP_END_CLASS()

APlayerStart::APlayerStart()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("SceneComponent"));
}
