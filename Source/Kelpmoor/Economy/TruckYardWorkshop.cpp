#include "Kelpmoor/Economy/TruckYardWorkshop.h"

KP_IMPLEMENT_CLASS(ATruckYardWorkshop)

ATruckYardWorkshop::ATruckYardWorkshop()
{
    GarageName = TEXT("Truck Yard Workshop");
}
