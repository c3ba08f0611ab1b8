/*
 * Registers the co-op tunables with the class system and gives them their built-in defaults in the
 * constructor. Configured values take the place of these defaults, so code should read the
 * settings object rather than repeat a number. Several values only work in relation to one
 * another, and those relations are noted beside them.
 */
#include "Kelpmoor/Coop/KPCoopSettings.h"

KP_BEGIN_CLASS(UKPCoopSettings)
KP_PROPERTY(MaxPlayers, Editable)
KP_PROPERTY(EmptyGraceSeconds, Editable)
KP_PROPERTY(ReconnectWindowSeconds, Editable)
KP_PROPERTY(MaxSessionLifetimeSeconds, Editable)
KP_PROPERTY(LifetimeWarningSeconds, Editable)
KP_PROPERTY(NoJoinTimeoutSeconds, Editable)
KP_PROPERTY(OwnerEndCountdownSeconds, Editable)
KP_PROPERTY(DefaultSpendingMode, Editable)
KP_PROPERTY(Areas, Editable)
KP_PROPERTY(AfkLimitSeconds, Editable)
KP_PROPERTY(AfkWarnSeconds, Editable)
KP_PROPERTY(AfkJoinGraceSeconds, Editable)
KP_PROPERTY(SilentGameLimitSeconds, Editable)
KP_PROPERTY(MaxTruckSpeedKmh, Editable)
KP_PROPERTY(MoveToleranceCm, Editable)
KP_PROPERTY(RecoveryTeleportAllowanceCm, Editable)
KP_PROPERTY(RecoveryCooldownSeconds, Editable)
KP_PROPERTY(CollectRangeCm, Editable)
KP_PROPERTY(DeliveryRangeCm, Editable)
KP_PROPERTY(MaxDeliveryValueMultiplier, Editable)
KP_PROPERTY(LocalItemKgPerMinute, Editable)
KP_PROPERTY(MaxRunningCostCredits, Editable)
KP_PROPERTY(bSoftPlayerCollisions, Editable)
KP_PROPERTY(TruckSyncRateHz, Editable)
KP_PROPERTY(RemoteInterpolationDelaySeconds, Editable)
KP_PROPERTY(TruckNetCullDistanceCm, Editable)
KP_PROPERTY(RespawnCooldownSeconds, Editable)
KP_PROPERTY(RespawnCostCredits, Editable)
KP_PROPERTY(SpawnSlotSpacingCm, Editable)
KP_PROPERTY(PingLifetimeSeconds, Editable)
KP_PROPERTY(MaxPingsPerPlayer, Editable)
KP_PROPERTY(IncomeFeedLines, Editable)
KP_PROPERTY(LedgerCapacity, Editable)
KP_PROPERTY(LedgerReplicatedTail, Editable)
KP_PROPERTY(CrewJobTargetKg, Editable)
KP_PROPERTY(CrewJobRewardCredits, Editable)
KP_PROPERTY(ChatMaxChars, Editable)
KP_PROPERTY(ChatRateCount, Editable)
KP_PROPERTY(ChatRateWindowSeconds, Editable)
KP_PROPERTY(ChatHistoryLines, Editable)
KP_PROPERTY(ChatReportLines, Editable)
KP_PROPERTY(bProfanityFilter, Editable)
KP_PROPERTY(BlockedWords, Editable)
KP_PROPERTY(SessionServiceUrl, Editable)
KP_PROPERTY(RegistryGameId, Editable)
KP_PROPERTY(RegistryPollSeconds, Editable)
KP_PROPERTY(RegistryMaxBackoffSeconds, Editable)
KP_PROPERTY(RegistryEntryExpirySeconds, Editable)
KP_PROPERTY(ServerHeartbeatSeconds, Editable)
KP_PROPERTY(DefaultPort, Editable)
KP_PROPERTY(CompatIdOverride, Editable)
KP_PROPERTY(bOverrideNetworkVersion, Editable)
KP_PROPERTY(WatchdogStallSeconds, Editable)
KP_PROPERTY(MonitorLogSeconds, Editable)
KP_PROPERTY(bLogArbitriumVariables, Editable)
KP_PROPERTY(MaxReplicatedProps, Editable)
KP_PROPERTY(BandwidthBudgetKBpsPerClient, Editable)
KP_PROPERTY(ServerTickBudgetMs, Editable)
KP_PROPERTY(DegradedSpawnRateFraction, Editable)
KP_PROPERTY(bHideAmbientAI, Editable)
KP_PROPERTY(bShowCrewOnMinimap, Editable)
KP_PROPERTY(MaxContractTonsPerMinute, Editable)
KP_PROPERTY(MaxCrewVehicles, Editable)
KP_PROPERTY(InviteCodeGuessesPerMinute, Editable)
KP_PROPERTY(InviteCodeWaitSeconds, Editable)
KP_PROPERTY(InviteCodeSessionGuessesPerMinute, Editable)
KP_PROPERTY(InviteCodeGuessWindowSeconds, Editable)
KP_END_CLASS()

UKPCoopSettings::UKPCoopSettings()
{
    // BlockedWords, SessionServiceUrl and CompatIdOverride get no value in this constructor and so
    // start empty.
    MaxPlayers = 6;
    // Much shorter than the reconnect window below: a kept place is of use for the full 600 s only
    // while someone else keeps the session populated.
    EmptyGraceSeconds = 60.f;
    ReconnectWindowSeconds = 600.f;
    MaxSessionLifetimeSeconds = 43200.f;
    // Counted back from the lifetime's end: with 43200 s the warnings fall at 41400 s and 42900 s
    // of running time.
    LifetimeWarningSeconds = {1800.f, 300.f};
    NoJoinTimeoutSeconds = 300.f;
    OwnerEndCountdownSeconds = 15.f;
    DefaultSpendingMode = EKPSpendingMode::AnyoneOwnTruck;
    Areas = {TEXT("L_World"), TEXT("L_UrbanDecayDistrict"), TEXT("L_IndustrialSector"), TEXT("L_PortArea"),
                             TEXT("L_ResearchZone"), TEXT("L_MegaIndustrialRegion")};
    // With the 60 s lead below, the warning comes after 840 s without activity.
    AfkLimitSeconds = 900.f;
    AfkWarnSeconds = 60.f;
    AfkJoinGraceSeconds = 60.f;
    SilentGameLimitSeconds = 60.f;
    // About 5278 cm/s. One step at 20 states a second covers at most 264 cm, so together with the
    // 400 cm tolerance the host accepts roughly 664 cm between two regular states.
    MaxTruckSpeedKmh = 190.f;
    MoveToleranceCm = 400.f;
    // A crew member's own recovery therefore stays below 4500 cm. The host also uses this value to
    // bound the first state it takes for a truck.
    RecoveryTeleportAllowanceCm = 5000.f;
    RecoveryCooldownSeconds = 20.f;
    CollectRangeCm = 1500.f;
    DeliveryRangeCm = 4000.f;
    MaxDeliveryValueMultiplier = 4.0f;
    LocalItemKgPerMinute = 600.f;
    MaxRunningCostCredits = 20000.f;
    bSoftPlayerCollisions = true;
    TruckSyncRateHz = 20.f;
    // Three send intervals at 20 Hz. If the send rate is lowered, raise this too: at 5 Hz the
    // states are 0.2 s apart, and remote trucks would often run past the newest one and be
    // extrapolated.
    RemoteInterpolationDelaySeconds = 0.15f;
    TruckNetCullDistanceCm = 40000.f;
    RespawnCooldownSeconds = 30.f;
    RespawnCostCredits = 250.f;
    SpawnSlotSpacingCm = 900.f;
    PingLifetimeSeconds = 15.f;
    MaxPingsPerPlayer = 3;
    IncomeFeedLines = 6;
    LedgerCapacity = 250;
    LedgerReplicatedTail = 40;
    CrewJobTargetKg = 1500.f;
    CrewJobRewardCredits = 2500.f;
    ChatMaxChars = 200;
    ChatRateCount = 5;
    ChatRateWindowSeconds = 10.f;
    ChatHistoryLines = 100;
    ChatReportLines = 10;
    bProfanityFilter = true;
    RegistryGameId = TEXT("kelpmoor");
    RegistryPollSeconds = 20.f;
    RegistryMaxBackoffSeconds = 160.f;
    // Three heartbeats of 15 s, so a listing outlives a missed heartbeat or two; keep it well
    // above ServerHeartbeatSeconds.
    RegistryEntryExpirySeconds = 45.f;
    ServerHeartbeatSeconds = 15.f;
    DefaultPort = 7777;
    bOverrideNetworkVersion = true;
    WatchdogStallSeconds = 60.f;
    MonitorLogSeconds = 180.f;
    bLogArbitriumVariables = true;
    MaxReplicatedProps = 150;
    BandwidthBudgetKBpsPerClient = 50.f;
    // One frame at about 30 frames per second.
    ServerTickBudgetMs = 33.f;
    DegradedSpawnRateFraction = 0.5f;
    bHideAmbientAI = true;
    bShowCrewOnMinimap = true;
    MaxContractTonsPerMinute = 30.f;
    MaxCrewVehicles = 8;
    InviteCodeGuessesPerMinute = 5;
    InviteCodeWaitSeconds = 60.f;
    // Twelve addresses using up their 5 guesses each reach this shared limit.
    InviteCodeSessionGuessesPerMinute = 60;
    InviteCodeGuessWindowSeconds = 60.f;
}
