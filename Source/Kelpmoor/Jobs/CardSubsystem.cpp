#include "Kelpmoor/Jobs/CardSubsystem.h"

KP_IMPLEMENT_CLASS(UCardSubsystem)
