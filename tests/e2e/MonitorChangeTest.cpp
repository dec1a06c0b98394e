// Monitors set or removed while the program runs with `xrandr --setmonitor` / `--delmonitor`:
// the X server tells no client of them, and a recording counts from the corner of the primary
// monitor as it is when the recording starts.
#include "Harness.h"

using e2e::Snapshot;

namespace {

struct MonitorEdit {
    const char* name;
    QStringList before;  // xrandr's arguments before the program starts; empty: none
    QStringList after;   // once it runs
    const char* entry;   // of the pointer at 600,400
};

void PrintTo(const MonitorEdit& change, std::ostream* out)
{
    *out << change.name;
}

}  // namespace

class MonitorChange : public e2e::Session, public testing::WithParamInterface<MonitorEdit> {};

TEST_P(MonitorChange, ARecordingCountsFromThePrimaryMonitorAsItIsWhenItStarts)
{
    const MonitorEdit& change = GetParam();
    StartServer();
    if (!change.before.isEmpty())
        Run("xrandr", change.before);
    StartProgram();
    Run("xrandr", change.after);
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 2; }, "recording runs");
    Xdotool({"mousemove", "600", "400"});
    const std::string entry = change.entry;
    WaitFor([&entry](const Snapshot& s) { return !s.entries.empty() && (s.entries.back() == entry || s.entries.back() == "600,400"); },
            "the pointer's place is recorded");
    XTestTap("key", "k");
    const Snapshot s = WaitFor([](const Snapshot& now) { return now.controls.at("Button1").enabled; }, "K stops the recording");
    EXPECT_EQ(s.entries.back(), entry);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MonitorChange,
    testing::Values(MonitorEdit{"SetMonitorMakesANewPrimary", {}, {"--setmonitor", "*right", "512/135x768/200+512+0", "none"}, "88,400"},
                    MonitorEdit{"DelMonitorRemovesThePrimary",
                           {"--setmonitor", "*right", "512/135x768/200+512+0", "none"},
                           {"--delmonitor", "right"},
                           "600,400"}),
    [](const auto& info) { return std::string(info.param.name); });
