#include "Kelpmoor/Types/WasteType.h"

// What the player reads for each waste type (labels, bars, signs), in the enumeration's order.
KP_ENUM_DISPLAY_NAMES(EWasteType, "Mixed Waste", "Glass", "Plastic", "Cardboard", "Metal", "Green Waste",
                      "Construction Waste", "Electronic Waste", "Hazardous Waste", "Recycling", "Food Waste",
                      "Wood Waste", "Chemical Waste", "Toxic Waste", "Radioactive Waste", "Textiles")
