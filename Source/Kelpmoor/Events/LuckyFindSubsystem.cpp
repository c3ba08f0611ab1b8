#include "Kelpmoor/Events/LuckyFindSubsystem.h"

KP_IMPLEMENT_CLASS(ULuckyFindSubsystem)
