// K under keyboard layouts set with setxkbmap, before the program starts and while it records:
// the key that types k stops a recording, in whichever group of the layout k is.
#include "Harness.h"

#include <QRegularExpression>

using e2e::Snapshot;

namespace {

bool LayoutIdle(const Snapshot& s)
{
    return s.Has("Form1") && s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled;
}

bool LayoutRecording(const Snapshot& s)
{
    return s.Has("Form1") && !s.controls.at("Button1").enabled && s.controls.at("Button2").enabled;
}

struct Layout {
    const char* name;
    const char* layouts;
    const char* variant;
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.layouts << (*layout.variant ? " " : "") << layout.variant;
}

}  // namespace

class KeyboardLayout : public e2e::Session {
protected:
    void SetLayout(const QString& layouts, const QString& variant)
    {
        QStringList arguments{"-layout", layouts};
        if (!variant.isEmpty())
            arguments << "-variant" << variant;
        Run("setxkbmap", arguments);
    }

    // The keycode of the key that types `symbol` in some group of the server's layout now, as
    // any client reads the mapping; 0 when none does.
    int KeyTyping(const QString& symbol)
    {
        const QRegularExpression line(QStringLiteral("^keycode +(\\d+) = (.*)$"));
        for (const QString& text : Run("xmodmap", {"-pke"}).split('\n')) {
            const auto match = line.match(text);
            if (match.hasMatch() && match.captured(2).split(' ', Qt::SkipEmptyParts).contains(symbol))
                return match.captured(1).toInt();
        }
        return 0;
    }

    void StartRecording()
    {
        ClickControl("Button1");
        WaitFor([](const Snapshot& s) { return LayoutRecording(s) && s.entries.size() >= 3; }, "recording runs");
    }

    // Taps the key quicker than a tick and tells whether that stopped the recording. A tap that
    // must stop it is waited for until it has (a key can reach the program some ticks after the
    // reading of its tick on a busy machine); one that must not, for thirty ticks.
    bool TapStops(int keycode, bool mustStop)
    {
        const size_t before = Read().entries.size();
        XTestTap("keycode", QString::number(keycode));
        Snapshot s = mustStop ? WaitFor(LayoutIdle, "the tap stops the recording")
                              : WaitFor([before](const Snapshot& now) { return LayoutIdle(now) || now.entries.size() >= before + 30; },
                                        "thirty ticks after the tap");
        return LayoutIdle(s);
    }
};

class LayoutBeforeStart : public KeyboardLayout, public testing::WithParamInterface<Layout> {};

TEST_P(LayoutBeforeStart, TheKeyThatTypesKStopsTheRecording)
{
    const Layout& layout = GetParam();
    StartServer();
    SetLayout(layout.layouts, layout.variant);
    const int k = KeyTyping("k");
    ASSERT_NE(k, 0) << "no key types k under " << layout.layouts;
    StartProgram();
    StartRecording();
    EXPECT_TRUE(TapStops(k, true)) << "keycode " << k;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutBeforeStart,
                         testing::Values(Layout{"Us", "us", ""}, Layout{"Czech", "cz", ""}, Layout{"Dvorak", "us", "dvorak"},
                                         // k only in the second group: the key in the Latin K's place
                                         Layout{"RussianThenUs", "ru,us", ""}, Layout{"GreekThenUs", "gr,us", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardLayout, ChangedWhileRecordingTheNewKKeyStopsItAndTheOldOneNoLonger)
{
    StartServer();
    SetLayout("us", "");
    const int qwertyK = KeyTyping("k");
    ASSERT_NE(qwertyK, 0);
    StartProgram();
    StartRecording();

    SetLayout("us", "dvorak");
    const int dvorakK = KeyTyping("k");
    ASSERT_NE(dvorakK, 0);
    ASSERT_NE(dvorakK, qwertyK) << "Dvorak puts k on another key";
    ASSERT_EQ(KeyTyping("t"), qwertyK) << "the old K key now types t";
    // The program has had time to hear of the change once a few ticks have gone by.
    const size_t changed = Read().entries.size();
    WaitFor([changed](const Snapshot& s) { return s.entries.size() >= changed + 10; }, "ticks after the change");

    EXPECT_FALSE(TapStops(qwertyK, false)) << "the old K key, which now types t";
    ASSERT_TRUE(LayoutRecording(Read()));
    EXPECT_TRUE(TapStops(dvorakK, true)) << "the key that now types k";
}
