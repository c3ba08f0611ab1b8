#include "Kelpmoor/Collection/BinCollectionSettings.h"

KP_BEGIN_CLASS(UBinCollectionSettings)
KP_PROPERTY(KerbEdgeFromRoadCentreCm, Editable)
KP_END_CLASS()
