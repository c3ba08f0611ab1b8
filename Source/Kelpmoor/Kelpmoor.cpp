/*
 * Provides the one definition of the log category Kelpmoor.h declares.
 */
#include "Kelpmoor/Kelpmoor.h"

DEFINE_LOG_CATEGORY(LogKelpmoor);
