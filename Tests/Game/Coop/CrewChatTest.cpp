// The crew chat's pieces on their own: the emoji table and painter, the host's chat limiter and its
// refusal texts, the word filter, what the chat input reads from a typed line, and the session clock.
#include <gtest/gtest.h>

#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Kelpmoor/Coop/KPChatLimiter.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPEmojiPainter.h"
#include "Kelpmoor/Types/KPSessionClock.h"

#include <cmath>

namespace
{
// Expected strings are built with the same call the game uses, so no private-use character has to
// be typed into the tests.
FString EmojiText(int32 Index)
{
    return KPCoop::MakeEmojiText(Index);
}
} // namespace

TEST(CrewEmoji, TheTableIsLookedUpByNameBeforeAliasInAnyCase)
{
    // The count is asserted, not merely expected, because the lookup of index 17 below is
    // dereferenced without a null check.
    ASSERT_EQ(KPCoop::GetEmojiCount(), 18);
    ASSERT_EQ(KPCoop::GetEmojiTable().Num(), 18);
    EXPECT_EQ(KPCoop::GetEmojiByIndex(17)->DisplayName, FString(TEXT("Stinky bin bag")));
    EXPECT_EQ(KPCoop::GetEmojiByIndex(18), nullptr);
    EXPECT_EQ(KPCoop::GetEmojiByIndex(-1), nullptr);
    const struct
    {
        const TCHAR* Shortcode;
        int32 Index;
    } Cases[] = {{TEXT("THUMBSUP"), 0}, {TEXT("ThumbsUp"), 0}, {TEXT("+1"), 0}, {TEXT("o"), 4}, {TEXT("green"), 16},
                 {TEXT("<3"), 6},       {TEXT("o7"), 11},      {TEXT("phew"), 17}, {TEXT("nope"), -1}, {TEXT(""), -1}};
    for (const auto& Case : Cases)
    {
        const FKPEmoji* Found = KPCoop::FindEmojiByName(Case.Shortcode);
        // A lookup that finds nothing returns null, which is turned into -1 here so that hits and
        // misses fit in one table.
        EXPECT_EQ(Found ? Found->Index : -1, Case.Index) << *FString(Case.Shortcode);
    }
    // U+E011 is the last emoji; U+E012, any other private-use character and plain letters are none.
    EXPECT_EQ(KPCoop::EmojiIndexFromChar(0xE011), 17);
    // The character is U+E000 plus the index, so 17 gives U+E011. U+DFFF sits just below the first
    // emoji and must give -1 like the one just past the last.
    EXPECT_EQ(KPCoop::EmojiIndexFromChar(0xE000), 0);
    for (const uint32 Char : {0xE012u, 0xF8FFu, 0xDFFFu, uint32('a')})
    {
        EXPECT_EQ(KPCoop::EmojiIndexFromChar(Char), -1) << Char;
        EXPECT_FALSE(KPCoop::IsEmojiChar(Char));
    }
    // The report copy writes them back as shortcodes.
    EXPECT_EQ(KPCoop::EmojiToShortcodes(TEXT("hi ") + EmojiText(0) + EmojiText(17)), FString(TEXT("hi :thumbsup::stinky:")));
}

TEST(CrewEmoji, EveryEmojiIsPaintedFadedWithVisibleLinesInItsTwoLayers)
{
    const FGeometry Geometry(FVector2D(200.0, 200.0), 1.f, FSlateRenderTransform());
    // The loop runs one step past the table at both ends, because -1 and 18 must draw a fallback
    // instead of nothing.
    for (int32 Index = -1; Index <= 18; ++Index)
    {
        SCOPED_TRACE(Index);
        FSlateWindowElementList Elements;
        // The emoji starts on layer 7 and may use one more, so 8 comes back as the highest layer,
        // even when only the fallback is drawn.
        EXPECT_EQ(FKPEmojiPainter::PaintEmoji(Elements, 7, Geometry, FVector2D(20.0, 30.0), 10.f, Index, 0.5f), 8);
        ASSERT_GT(Elements.Num(), 0);
        for (const FSlateDrawElement& Element : Elements.GetElements())
        {
            EXPECT_TRUE(Element.Layer == 7 || Element.Layer == 8);
            if (Element.Type == ESlateDrawElementType::Lines)
            {
                // At a size of 10, a stroke given as a small fraction of the emoji would be
                // thinner than one unit, so the thickness has to be held at 1 or more.
                EXPECT_GE(Element.Thickness, 1.f);
                EXPECT_FLOAT_EQ(Element.Tint.A, 0.5f);
                for (const FVector2D& Point : Element.Points)
                {
                    // The emoji starts at X 20 and is 10 wide, so its lines belong between 20 and
                    // 30, with one unit of slack on each side.
                    EXPECT_GE(Point.X, 20.0 - 1.0);
                    EXPECT_LE(Point.X, 30.0 + 1.0);
                }
            }
            else
            {
                EXPECT_EQ(Element.Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
                EXPECT_FLOAT_EQ(Element.Brush.TintColor.GetSpecifiedColor().A, 0.5f);
                EXPECT_FLOAT_EQ(Element.Tint.A, 0.5f) << "a box is drawn in its tint";
                EXPECT_FLOAT_EQ(Element.Brush.OutlineSettings.Color.GetSpecifiedColor().A, 0.5f);
            }
        }
        if (Index < 0 || Index > 17)
        {
            // The dark disc.
            ASSERT_EQ(Elements.Num(), 1);
            const FSlateDrawElement& Disc = Elements.GetElements()[0];
            // The disc is inset by a fifth of the size: 20 + 2 = 22 across and 30 + 2 = 32 down,
            // leaving 6 of the 10 units. A radius of 3, half of that, makes the box a circle.
            EXPECT_NEAR(Disc.GetPosition().X, 22.0, 1e-6);
            EXPECT_NEAR(Disc.GetPosition().Y, 32.0, 1e-6);
            EXPECT_NEAR(Disc.Geometry.LocalSize.X, 6.0, 1e-6);
            EXPECT_NEAR(Disc.Brush.OutlineSettings.CornerRadii.X, 3.0, 1e-6);
            EXPECT_EQ(Disc.Brush.OutlineSettings.Width, 0.f);
        }
    }
}

TEST(CrewEmoji, ARotatedBoxTurnsAboutItsOwnCentreAndKeepsItsCornerOrder)
{
    const FGeometry Geometry(FVector2D(200.0, 200.0), 1.f, FSlateRenderTransform());
    FSlateWindowElementList Elements;
    // A size of 100 at the origin makes every table fraction readable as a position in hundredths,
    // with no offset to subtract.
    FKPEmojiPainter::PaintEmoji(Elements, 0, Geometry, FVector2D(0.0, 0.0), 100.f, 6, 1.f);
    ASSERT_EQ(Elements.Num(), 3);
    const FSlateDrawElement& Tip = Elements.GetElements()[2];
    // Box(0.27, 0.30, 0.46, 0.46) turned by 45 degrees: its centre stays at (50, 53).
    const FVector2D Centre = Tip.GetRenderTransform().TransformPoint(Tip.Geometry.LocalSize * 0.5);
    // Across, 0.27 + 0.46 / 2 = 0.50, and down, 0.30 + 0.46 / 2 = 0.53. Turning the box about its
    // top-left corner would move this point.
    EXPECT_NEAR(Centre.X, 50.0, 1e-6);
    EXPECT_NEAR(Centre.Y, 53.0, 1e-6);
    // The centre stays put whichever way the box turns, so the signs of the two sines are what pin
    // down the direction.
    EXPECT_NEAR(Tip.GetRenderTransform().M10, std::sin(3.14159265358979 / 4), 1e-9);
    EXPECT_NEAR(Tip.GetRenderTransform().M01, -std::sin(3.14159265358979 / 4), 1e-9);
    // Radii 0.02, 0.02, 0.06, 0.02: the bottom-right corner is the round one.
    EXPECT_NEAR(Tip.Brush.OutlineSettings.CornerRadii.Z, 6.0, 1e-9);
    EXPECT_NEAR(Tip.Brush.OutlineSettings.CornerRadii.X, 2.0, 1e-9);
}

TEST(CrewChatLimiter, LengthIsJudgedAfterCleaningToEightCharactersMore)
{
    const FKPChatLimits Limits;
    // Each call gets a fresh limiter, so earlier lines cannot make a length come back as a repeat
    // or as too fast.
    const auto Judge = [&Limits](int32 Length) {
        FKPChatLimiter Limiter;
        FString Typed;
        for (int32 Index = 0; Index < Length; ++Index) Typed.AppendChar(static_cast<char>('a' + Index % 3));
        // Cleaning cuts at 208, not at the limit of 200. Cut at 200, a line of 500 characters
        // would arrive at exactly the allowed length and be accepted in shortened form.
        const FString Clean = KPCoop::SanitizeText(Typed, Limits.MaxChars + 8, 4);
        return std::make_pair(Limiter.Check(Clean, 0.0, Limits), KPCoop::DecodeUtf8(Clean).Num());
    };
    EXPECT_EQ(Judge(200).first, FKPChatLimiter::Accepted);
    EXPECT_EQ(Judge(201).first, FKPChatLimiter::TooLong);
    EXPECT_EQ(Judge(208).first, FKPChatLimiter::TooLong);
    EXPECT_EQ(Judge(500).first, FKPChatLimiter::TooLong);
    EXPECT_EQ(Judge(500).second, 208);
    FKPChatLimiter Limiter;
    EXPECT_EQ(Limiter.Check(FString(), 0.0, Limits), FKPChatLimiter::Empty);
    // An empty line is refused silently: its text is empty, so there is nothing to show the
    // player.
    EXPECT_TRUE(FKPChatLimiter::ChatRejectText(FKPChatLimiter::Empty, 0.0).IsEmpty());
    EXPECT_EQ(FKPChatLimiter::ChatRejectText(FKPChatLimiter::TooLong, 0.0).ToString(), FString(TEXT("That message is too long.")));
}

TEST(CrewChatLimiter, TheSixthLineWaitsAndTheThirdRefusalPausesForAMinute)
{
    const FKPChatLimits Limits;
    FKPChatLimiter Limiter;
    // The five lines go out at 1.0, 1.5, 2.0, 2.5 and 3.0 s, which fills the window. Each has its
    // own text, so none is refused as a repeat.
    for (int32 Line = 0; Line < 5; ++Line)
        EXPECT_EQ(Limiter.Check(FString::Printf(TEXT("line %d"), Line), 1.0 + Line * 0.5, Limits), FKPChatLimiter::Accepted);
    // The first line leaves the window at 11 s: 7.9 s from 3.1 s, rounded up to 8.
    EXPECT_EQ(Limiter.Check(TEXT("line 5"), 3.1, Limits), FKPChatLimiter::TooFast);
    EXPECT_EQ(FKPChatLimiter::ChatRejectText(FKPChatLimiter::TooFast, Limiter.GetWaitSeconds(3.1)).ToString(),
              FString(TEXT("Slow down: you can send again in 8 s.")));
    // A repeat counts as a violation too; the third within 30 s pauses.
    EXPECT_EQ(Limiter.Check(TEXT("LINE 4"), 4.0, Limits), FKPChatLimiter::Duplicate);
    // The refusals at 3.1, 4.0 and 5.0 s make three. The third is itself answered as Flood, and
    // the pause runs to 5 + 60 = 65 s.
    EXPECT_EQ(Limiter.Check(TEXT("line 6"), 5.0, Limits), FKPChatLimiter::Flood);
    EXPECT_EQ(Limiter.PausedUntil, 65.0);
    // Trying again during the pause is refused but does not lengthen it, or the line at 65 s would
    // still be turned away.
    for (const double Now : {20.0, 40.0, 64.9})
        EXPECT_EQ(Limiter.Check(TEXT("anything"), Now, Limits), FKPChatLimiter::Flood) << Now;
    EXPECT_EQ(FKPChatLimiter::ChatRejectText(FKPChatLimiter::Flood, 0.0).ToString(),
              FString(TEXT("Too many messages: chat is paused for you for a minute.")));
    EXPECT_EQ(Limiter.Check(TEXT("back again"), 65.0, Limits), FKPChatLimiter::Accepted);
}

TEST(CrewChatLimiter, ARepeatInAnotherCaseIsRefusedForTenSecondsAndAMuteComesFirst)
{
    const FKPChatLimits Limits;
    FKPChatLimiter Limiter;
    EXPECT_EQ(Limiter.Check(TEXT("Hello crew"), 0.0, Limits), FKPChatLimiter::Accepted);
    // The ten seconds count from the accepted line at 0 s. This refusal does not restart them, so
    // the same text passes at exactly 10.0 s.
    EXPECT_EQ(Limiter.Check(TEXT("hello CREW"), 9.9, Limits), FKPChatLimiter::Duplicate);
    EXPECT_EQ(FKPChatLimiter::ChatRejectText(FKPChatLimiter::Duplicate, 0.0).ToString(), FString(TEXT("You just sent that.")));
    EXPECT_EQ(Limiter.Check(TEXT("hello CREW"), 10.0, Limits), FKPChatLimiter::Accepted);

    // Muted, paused or not, and with an empty line.
    for (const double Paused : {0.0, 1000.0})
    {
        FKPChatLimiter Muted;
        Muted.bMuted = true;
        // At 10 s, a pause until 1000 is in force and one until 0 is over. The mute has to win in
        // both cases, and over the answer for an empty line too.
        Muted.PausedUntil = Paused;
        EXPECT_EQ(Muted.Check(TEXT("hi"), 10.0, Limits), FKPChatLimiter::Muted);
        EXPECT_EQ(Muted.Check(FString(), 10.0, Limits), FKPChatLimiter::Muted);
    }
    EXPECT_EQ(FKPChatLimiter::ChatRejectText(FKPChatLimiter::Muted, 0.0).ToString(), FString(TEXT("The session owner has muted you.")));
}

TEST(CrewChatFilter, BlockedWordsAreMaskedHoweverTheyAreSpelled)
{
    // The blocked word is in capitals while the texts are mostly lower case, so matching has to
    // ignore case on both sides.
    const TArray<FString> Darn = {TEXT(""), TEXT("DARN")};
    const TArray<FString> Abc = {TEXT("abc")};
    // The mask is as long as what it covers, separators included: d.a.r.n! has eight characters
    // and gives eight stars. Digits can stand for letters and stretched letters count once, but
    // d*rn stays because a star is no wildcard for the missing letter.
    const struct
    {
        const TArray<FString>* Blocked;
        const TCHAR* Text;
        const TCHAR* Shown;
    } Cases[] = {
        {&Darn, TEXT("D4RN it"), TEXT("**** it")},
        {&Darn, TEXT("oh d.a.r.n! ok"), TEXT("oh ******** ok")},
        {&Darn, TEXT("daaarn"), TEXT("******")},
        {&Darn, TEXT("darnit, darling"), TEXT("******, darling")},
        {&Darn, TEXT("d*rn"), TEXT("d*rn")},
        {&Darn, TEXT("da*rn."), TEXT("*****.")},
        {&Darn, TEXT("a darn. van"), TEXT("a ****. van")},
        {&Abc, TEXT("abcd a-b-c"), TEXT("abcd *****")},
        {&Abc, TEXT("x_abc"), TEXT("x_abc")},
    };
    // A blocked word of four letters also catches longer words that begin with it, such as darnit,
    // while the three-letter abc must match the whole word, so abcd and x_abc stay.
    for (const auto& Case : Cases)
        EXPECT_EQ(UKPCoopClientSubsystem::FilterBlockedWords(Case.Text, *Case.Blocked), FString(Case.Shown)) << *FString(Case.Text);
    // An emoji ends a word and stays as it is.
    const FString WithEmoji = TEXT("darn") + EmojiText(3) + TEXT("darn");
    EXPECT_EQ(UKPCoopClientSubsystem::FilterBlockedWords(WithEmoji, Darn), TEXT("****") + EmojiText(3) + TEXT("****"));
    EXPECT_EQ(UKPCoopClientSubsystem::FilterBlockedWords(TEXT("darn"), {}), FString(TEXT("darn")));
}

TEST(CrewChatInput, TypedLinesAreReadAsTextOrCommandsWithQuotedArguments)
{
    const struct
    {
        const TCHAR* Typed;
        EKPChatInputKind Kind;
        // For a command this is the word after the slash in lower case; for plain text it holds
        // the whole trimmed line with its case kept.
        const TCHAR* Name;
        // Arguments keep their case and are split at runs of spaces. Quotes hold a name with a
        // space together, and a missing closing quote takes the rest of the line.
        TArray<FString> Args;
    } Cases[] = {
        {TEXT("   "), EKPChatInputKind::Empty, TEXT(""), {}},
        {TEXT("  hello :thumbsup: "), EKPChatInputKind::Text, TEXT("hello :thumbsup:"), {}},
        {TEXT("/MUTE Sam"), EKPChatInputKind::Command, TEXT("mute"), {TEXT("Sam")}},
        {TEXT("/mute"), EKPChatInputKind::Command, TEXT("mute"), {}},
        {TEXT("/report Sam   spamming the chat"), EKPChatInputKind::Command, TEXT("report"),
         {TEXT("Sam"), TEXT("spamming"), TEXT("the"), TEXT("chat")}},
        {TEXT("/kick \"Sam Lee\" now"), EKPChatInputKind::Command, TEXT("kick"), {TEXT("Sam Lee"), TEXT("now")}},
        {TEXT("/kick \"Sam Lee"), EKPChatInputKind::Command, TEXT("kick"), {TEXT("Sam Lee")}},
    };
    for (const auto& Case : Cases)
    {
        // Parsing leaves shortcodes alone: hello :thumbsup: comes back unchanged, and turning it
        // into an emoji is the separate step tested below.
        const FKPChatCommand Command = UKPCoopClientSubsystem::ParseChatCommand(Case.Typed);
        EXPECT_EQ(Command.Kind, Case.Kind) << *FString(Case.Typed);
        EXPECT_EQ(Command.Name, FString(Case.Name)) << *FString(Case.Typed);
        EXPECT_EQ(Command.Args, Case.Args) << *FString(Case.Typed);
    }
    // Shortcodes of the table become emojis; anything else stays as typed.
    EXPECT_EQ(UKPCoopClientSubsystem::ReplaceEmojiShortcodes(TEXT("hello :thumbsup: :+1::o:")),
              TEXT("hello ") + EmojiText(0) + TEXT(" ") + EmojiText(0) + EmojiText(4));
    // Each of these fails differently: names that are not in the table, nothing between the
    // colons, a lone colon, and a code that is never closed.
    for (const TCHAR* Kept : {TEXT(":not an emoji:"), TEXT(":abcdefghijklmnopq:"), TEXT("::"), TEXT("a:b"), TEXT(":fire")})
        EXPECT_EQ(UKPCoopClientSubsystem::ReplaceEmojiShortcodes(Kept), FString(Kept));
    // The pair around 30 is no shortcode, but its second colon must stay available, because it
    // also opens :fire:.
    EXPECT_EQ(UKPCoopClientSubsystem::ReplaceEmojiShortcodes(TEXT("time 10:30:fire:")), TEXT("time 10:30") + EmojiText(7));
}

TEST(CrewSessionClock, WarningsComeOnceBeforeTheLimitAndTheEndsFollowTheirRules)
{
    // The defaults: 30 and 5 minutes before 12 hours.
    FKPSessionClock Clock;
    // With a player present, neither the no-join timeout nor the empty grace can end this session,
    // which leaves the time limit as the only possible reason.
    Clock.SetPlayerCount(1, 0.0);
    Clock.Start(0.0, 60.0, 43200.0, 300.0, {1800.0, 300.0});
    EXPECT_FALSE(Clock.TakeDueWarning(43200.0 - 1801.0).IsSet());
    EXPECT_EQ(Clock.TakeDueWarning(43200.0 - 1800.0).Get(0.0), 1800.0);
    EXPECT_FALSE(Clock.TakeDueWarning(43200.0 - 1000.0).IsSet());
    // With 299.5 s left, the warning gives its configured 300 and not the time remaining, so the
    // announcement shows a round figure.
    EXPECT_EQ(Clock.TakeDueWarning(43200.0 - 299.5).Get(0.0), 300.0);
    EXPECT_FALSE(Clock.GetEndReason(43199.9).IsSet());
    EXPECT_EQ(Clock.GetEndReason(43200.0).Get(FString()), FString(TEXT("The session reached its time limit.")));
    EXPECT_EQ(FKPSessionClock::MakeWarningMessage(KPCoop::FormatDuration(1800.0)),
              FString(TEXT("This session reaches its time limit in 30m. Bank your loads!")));

    // A hitch past both: one announcement, the smaller; a lifetime shorter than a warning never gives it.
    FKPSessionClock Hitch;
    // With a lifetime of 600 s, the 1800 s warning can never fall due. At 590 s both 300 and 120
    // have been passed; only 120 is returned, and 300 is used up with it.
    Hitch.Start(0.0, 60.0, 600.0, 0.0, {1800.0, 300.0, 120.0});
    EXPECT_EQ(Hitch.TakeDueWarning(590.0).Get(0.0), 120.0);
    EXPECT_FALSE(Hitch.TakeDueWarning(599.0).IsSet());
    // A warning list of another length starts afresh.
    Hitch.WarningSeconds = {5.0};
    // At 596 s four seconds remain, so the new 5 s warning is due. Marks kept from the old list of
    // three would have suppressed it.
    EXPECT_EQ(Hitch.TakeDueWarning(596.0).Get(0.0), 5.0);

    // Nobody joined: the no-join timeout; after a departure the empty grace counts from it.
    FKPSessionClock Empty;
    // A lifetime of 0 means no time limit, so every end below comes from the session being empty.
    Empty.Start(0.0, 60.0, 0.0, 300.0, {});
    EXPECT_FALSE(Empty.GetEndReason(299.0).IsSet());
    // Asking for the reason does not end the clock for good, which lets the test step back to 250
    // s and let a player join.
    EXPECT_EQ(Empty.GetEndReason(300.0).Get(FString()), FString(TEXT("Everyone left.")));
    Empty.SetPlayerCount(1, 250.0);
    Empty.SetPlayerCount(0, 400.0);
    // The last player left at 400 s and the grace is 60 s, so the session would end at 460 s.
    EXPECT_FALSE(Empty.GetEndReason(459.0).IsSet());
    // Back within the grace: the session lives on.
    Empty.SetPlayerCount(1, 420.0);
    EXPECT_FALSE(Empty.GetEndReason(900.0).IsSet());
    Empty.SetPlayerCount(0, 1000.0);
    // A second report of zero players must not restart the grace: it still ends at 1000 + 60 =
    // 1060 s, not at 1090 s.
    Empty.SetPlayerCount(0, 1030.0);
    EXPECT_FALSE(Empty.GetEndReason(1059.0).IsSet());
    EXPECT_EQ(Empty.GetEndReason(1060.0).Get(FString()), FString(TEXT("Everyone left.")));
}
