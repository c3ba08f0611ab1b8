#pragma once
// Tunables of co-op play, read from [/Script/Kelpmoor.KPCoopSettings] of the game configuration and never
// written while the game runs: session sizes and lifetimes, inactivity, the host's checks of trucks,
// collections and deliveries, respawns, pings, the ledger, crew jobs, chat, the session service, the
// network compatibility id, the dedicated server and its budgets.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UKPCoopSettings : public UDeveloperSettings
{
    KP_CLASS(UKPCoopSettings, UDeveloperSettings)

public:
    UKPCoopSettings();

    // Most players in a session.
    int32 MaxPlayers;
    // How long a session with nobody in it stays up, s.
    float EmptyGraceSeconds;
    // How long a departed player's place stays kept for a reconnect, s.
    float ReconnectWindowSeconds;
    // Longest running time of a session (12 hours), s.
    float MaxSessionLifetimeSeconds;
    // Warnings this many seconds before the lifetime ends, the larger first.
    TArray<float> LifetimeWarningSeconds;
    // A hosted session nobody joins ends after this, s.
    float NoJoinTimeoutSeconds;
    // Countdown when the owner ends the session, s.
    float OwnerEndCountdownSeconds;
    // Spending mode offered by default.
    EKPSpendingMode DefaultSpendingMode;
    // Maps that may host a session.
    TArray<FString> Areas;
    // Inactivity after which a player is removed, s.
    float AfkLimitSeconds;
    // Warning lead before that removal, s.
    float AfkWarnSeconds;
    // No inactivity check right after joining, s.
    float AfkJoinGraceSeconds;
    // A member whose game sends no status report, truck state or input for this long is logged out (the
    // game's own members report every 2 s, standing or not), s; 0: never.
    float SilentGameLimitSeconds;
    // Highest truck speed the host accepts from a driver, km/h.
    float MaxTruckSpeedKmh;
    // Slack allowed on every truck move the host checks, cm.
    float MoveToleranceCm;
    // Longest jump the host accepts for a vehicle recovery, cm (a crew member's own recovery stays below 0.9 of it and
    // asks the host for a respawn beyond that).
    float RecoveryTeleportAllowanceCm;
    // Least time between two accepted recovery jumps of one truck, s.
    float RecoveryCooldownSeconds;
    // Range between truck and item for a collection claim, cm.
    float CollectRangeCm;
    // Range for a delivery, cm.
    float DeliveryRangeCm;
    // Largest multiplier accepted on a delivery's value.
    float MaxDeliveryValueMultiplier;
    // Kilograms per minute a player may claim for items the host cannot check itself.
    float LocalItemKgPerMinute;
    // Cap on one running-cost charge.
    float MaxRunningCostCredits;
    // Players' trucks pass through each other (the session's own setting starts from this).
    bool bSoftPlayerCollisions;
    // Truck states a driver's machine sends per second.
    float TruckSyncRateHz;
    // How far behind the newest state other players' trucks are shown, s.
    float RemoteInterpolationDelaySeconds;
    // Distance within which trucks replicate to a player, cm.
    float TruckNetCullDistanceCm;
    // Least time between two respawns of a player's truck, s.
    float RespawnCooldownSeconds;
    // What a respawn costs the crew pool.
    float RespawnCostCredits;
    // Spacing of the players' spawn slots, cm.
    float SpawnSlotSpacingCm;
    // Life of a map ping, s.
    float PingLifetimeSeconds;
    // Pings a player may have at once.
    int32 MaxPingsPerPlayer;
    // Lines of the replicated income feed.
    int32 IncomeFeedLines;
    // Ledger entries the host keeps.
    int32 LedgerCapacity;
    // Newest ledger entries replicated.
    int32 LedgerReplicatedTail;
    // Kilograms of a crew job.
    float CrewJobTargetKg;
    // Reward of a crew job.
    float CrewJobRewardCredits;
    // Longest chat line.
    int32 ChatMaxChars;
    // Chat lines allowed per window.
    int32 ChatRateCount;
    // The chat rate window, s.
    float ChatRateWindowSeconds;
    // Chat lines kept on a client (at least 10 are kept whatever this says).
    int32 ChatHistoryLines;
    // Recent lines attached to a player report.
    int32 ChatReportLines;
    // Filter chat against BlockedWords.
    bool bProfanityFilter;
    // Words the chat filter masks, compared without case as whole words (the game's list is in its configuration).
    TArray<FString> BlockedWords;
    // Base address of the session service (none by default).
    FString SessionServiceUrl;
    // Game id sent to and matched at the session service.
    FString RegistryGameId;
    // Polling period of the session list, s.
    float RegistryPollSeconds;
    // Longest back-off after failures, s.
    float RegistryMaxBackoffSeconds;
    // Age (whole seconds) after which a listed session counts as gone; 0: listings never age.
    float RegistryEntryExpirySeconds;
    // Period of a server's heartbeat, s.
    float ServerHeartbeatSeconds;
    // Default game port.
    int32 DefaultPort;
    // Fixed network compatibility id (empty: the project version and the build tag).
    FString CompatIdOverride;
    // Derive the engine's network version from the compatibility id.
    bool bOverrideNetworkVersion;
    // Default watchdog stall limit of a dedicated server, s.
    float WatchdogStallSeconds;
    // Period of the server's monitoring log line, s.
    float MonitorLogSeconds;
    // Log the hosting platform's variables at server start.
    bool bLogArbitriumVariables;
    // Budget of replicated properties.
    int32 MaxReplicatedProps;
    // Bandwidth budget per client, KB/s.
    float BandwidthBudgetKBpsPerClient;
    // Server frame-time budget, ms.
    float ServerTickBudgetMs;
    // Spawn rate kept when the server is over budget.
    float DegradedSpawnRateFraction;
    // Traffic, pedestrians, wildlife and the AI helpers stand down in a session.
    bool bHideAmbientAI;
    // Draw crew members on the minimap.
    bool bShowCrewOnMinimap;
    // Rate limit of contract deliveries, tonnes per minute.
    float MaxContractTonsPerMinute;
    // Size limit of the crew fleet.
    int32 MaxCrewVehicles;
    // Wrong invite codes one address may try within a minute; past them its log-ins wait this long, s.
    int32 InviteCodeGuessesPerMinute;
    float InviteCodeWaitSeconds;
    // Wrong invite codes the session answers within a minute from every address together; past them every
    // new wrong guess is told to wait (a right code from an address that is not waiting still gets in).
    int32 InviteCodeSessionGuessesPerMinute;
    // The "minute" of both limits: how long a wrong code counts, s.
    float InviteCodeGuessWindowSeconds;
};
