/*
 * Maps each failure code of two enums to a fixed text that spells its enumerator; the result
 * points at a string literal, so callers need not free it.
 */
#include "Engine/Net/NetTypes.h"

const TCHAR* ENetworkFailure::ToString(Type FailureType)
{
    // No default label, so a compiler that checks switches over enums can report an enumerator
    // added without its text here.
    switch (FailureType)
    {
    case NetDriverAlreadyExists: return TEXT("NetDriverAlreadyExists");
    case NetDriverCreateFailure: return TEXT("NetDriverCreateFailure");
    case NetDriverListenFailure: return TEXT("NetDriverListenFailure");
    case ConnectionLost: return TEXT("ConnectionLost");
    case ConnectionTimeout: return TEXT("ConnectionTimeout");
    case FailureReceived: return TEXT("FailureReceived");
    case OutdatedClient: return TEXT("OutdatedClient");
    case OutdatedServer: return TEXT("OutdatedServer");
    case PendingConnectionFailure: return TEXT("PendingConnectionFailure");
    case NetGuidMismatch: return TEXT("NetGuidMismatch");
    case NetChecksumMismatch: return TEXT("NetChecksumMismatch");
    }
    // Reached by a value with no enumerator, such as 11 cast to Type, so the result is never null.
    return TEXT("Unknown ENetworkFailure error occurred.");
}

const TCHAR* ETravelFailure::ToString(Type FailureType)
{
    switch (FailureType)
    {
    case NoLevel: return TEXT("NoLevel");
    case LoadMapFailure: return TEXT("LoadMapFailure");
    case InvalidURL: return TEXT("InvalidURL");
    case PackageMissing: return TEXT("PackageMissing");
    case PackageVersion: return TEXT("PackageVersion");
    case NoDownload: return TEXT("NoDownload");
    case TravelFailure: return TEXT("TravelFailure");
    case CheatCommands: return TEXT("CheatCommands");
    case PendingNetGameCreateFailure: return TEXT("PendingNetGameCreateFailure");
    case CloudSaveFailure: return TEXT("CloudSaveFailure");
    case ServerTravelFailure: return TEXT("ServerTravelFailure");
    case ClientTravelFailure: return TEXT("ClientTravelFailure");
    }
    // Here 12 is the first value without a case. The text names this enum, which tells it apart
    // from the fallback above.
    return TEXT("Unknown ETravelFailure error occurred.");
}
