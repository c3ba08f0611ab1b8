#include "Kelpmoor/Types/WasteType.h"

// The names a player reads wherever a waste type is shown (prompts, bars, messages, screens).
KP_ENUM_DISPLAY_NAMES(EWasteType, "Mixed Waste", "Glass", "Plastic", "Cardboard", "Metal", "Green Waste",
                      "Construction Waste", "Electronic Waste", "Hazardous Waste", "Recycling", "Food Waste",
                      "Wood Waste", "Chemical Waste", "Toxic Waste", "Radioactive Waste", "Textiles")
