#include "input/scripted/ScriptedDesktop.h"
#include "replay/CursorEntry.h"
#include "vcl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>

using replay::EntryCoordinate;

namespace {

struct Written {
    int32_t x, y;
    const char* text;
};

class EntryText : public testing::TestWithParam<Written> {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<input::ScriptedDesktop>();
        desktop = scripted.get();
        input::InstallDesktop(std::move(scripted));
    }
    void TearDown() override { input::InstallDesktop(nullptr); }
    input::ScriptedDesktop* desktop = nullptr;
};

TEST_P(EntryText, PointerIsWrittenAndReadBackUnchanged)
{
    const Written& row = GetParam();
    desktop->PlaceCursor(row.x, row.y);
    std::string entry = replay::PositionText();
    EXPECT_EQ(entry, row.text);
    EXPECT_EQ(EntryCoordinate('x', entry), row.x);
    EXPECT_EQ(EntryCoordinate('y', entry), row.y);
    for (const char* suffix : {replay::LeftClickSuffix, replay::RightClickSuffix}) {
        EXPECT_EQ(EntryCoordinate('x', entry + suffix), row.x) << suffix;
        EXPECT_EQ(EntryCoordinate('y', entry + suffix), row.y) << suffix;
    }
    EXPECT_TRUE(desktop->Log().empty()) << "reading an entry sends no event";
}

INSTANTIATE_TEST_SUITE_P(Coordinates, EntryText,
                         testing::Values(Written{0, 0, "0,0"}, Written{640, -12, "640,-12"}, Written{25, 7, "25,7"},
                                         Written{-1600, -20, "-1600,-20"}, Written{-3, -4, "-3,-4"},
                                         Written{INT32_MIN, INT32_MAX, "-2147483648,2147483647"},
                                         Written{INT32_MAX, INT32_MIN, "2147483647,-2147483648"}));

TEST(EntryCoordinate, AnyOtherKindGivesZeroWithoutReading)
{
    for (const char* entry : {"25,7", "25,7lklik", "-3,-4rklik", "not a number"}) {
        EXPECT_EQ(EntryCoordinate('z', entry), 0) << entry;
        EXPECT_EQ(EntryCoordinate('X', entry), 0) << entry;
    }
}

TEST(EntryCoordinate, WithoutCommaYIsTheWholeEntry)
{
    EXPECT_EQ(EntryCoordinate('y', "25"), 25);
    EXPECT_EQ(EntryCoordinate('y', "-25rklik"), -25);
    EXPECT_EQ(EntryCoordinate('y', "7,89Qklik"), 89) << "the character before \"klik\" belongs to the suffix";
}

TEST(EntryCoordinate, CallersTextIsLeftAlone)
{
    std::string entry = "25,7lklik";
    EntryCoordinate('x', entry);
    EXPECT_EQ(entry, "25,7lklik");
}

struct Unreadable {
    char kind;
    const char* entry;
    const char* message;
};

class UnreadableEntry : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableEntry, RaisesConversionErrorQuotingTheText)
{
    const Unreadable& row = GetParam();
    try {
        EntryCoordinate(row.kind, row.entry);
        FAIL() << "no error for " << row.entry;
    } catch (const vcl::EConvertError& error) {
        EXPECT_STREQ(error.what(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableEntry,
    testing::Values(Unreadable{'x', "25", "'' is not a valid integer value"},
                    Unreadable{'y', "25,", "'' is not a valid integer value"},
                    Unreadable{'y', "2a", "'2a' is not a valid integer value"} /* no comma: y is the whole entry */,
                    Unreadable{'x', "2a5,7", "'2a5' is not a valid integer value"},
                    Unreadable{'y', "25,7 ", "'7 ' is not a valid integer value"},
                    Unreadable{'x', "+25,7", "'+25' is not a valid integer value"},
                    Unreadable{'x', "-,7", "'-' is not a valid integer value"},
                    Unreadable{'x', "2147483648,0", "'2147483648' is not a valid integer value"},
                    Unreadable{'y', "0,-2147483649", "'-2147483649' is not a valid integer value"},
                    Unreadable{'y', "1,2,3", "'2,3' is not a valid integer value"},
                    Unreadable{'x', "x5,7lklik", "'x5' is not a valid integer value"},
                    Unreadable{'y', "klik", "'' is not a valid integer value"}));

TEST(ClickButton, SuffixDecidesTheButton)
{
    using replay::EntryButton;
    const std::pair<const char*, EntryButton> rows[] = {
        {"25,7", EntryButton::None},        {"25,7lklik", EntryButton::Left},  {"25,7rklik", EntryButton::Right},
        {"-3,-4rklik", EntryButton::Right}, {"-3,-4lklik", EntryButton::Left}, {"25,7LKLIK", EntryButton::None},
    };
    for (const auto& [entry, button] : rows)
        EXPECT_EQ(replay::ClickButton(entry), button) << entry;
}

}  // namespace
