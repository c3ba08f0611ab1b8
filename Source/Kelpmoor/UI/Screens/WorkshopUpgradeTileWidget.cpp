#include "Kelpmoor/UI/Screens/WorkshopUpgradeTileWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UWorkshopUpgradeTileWidget)
KP_PROPERTY(IconSwatch, Plain)
KP_PROPERTY(IconImage, Plain)
KP_PROPERTY(NameText, Plain)
KP_PROPERTY(DescriptionText, Plain)
KP_PROPERTY(StatText, Plain)
KP_PROPERTY(StatusText, Plain)
KP_PROPERTY(BuyButton, Plain)
KP_PROPERTY(SellButton, Plain)
KP_PROPERTY(RootBorder, Plain)
KP_END_CLASS()
