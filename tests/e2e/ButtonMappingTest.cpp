// One press of a button is one click entry, however the buttons are mapped: by the core mapping
// (xmodmap, a desktop's left-handed setting), by a device's own mapping (`xinput set-button-map`
// on one mouse), or by both. The entry names the button as the device hands it to the core
// mapping: the button a press through XTest, whose device has no mapping of its own, replays as.
// The tests press the XTest device's buttons, and give it the device mapping.
#include "Harness.h"

using e2e::Snapshot;

namespace {

struct Mapping {
    const char* name;
    const char* core;    // xmodmap's "pointer = ...", empty: as it is
    const char* device;  // the XTest pointer's own mapping, empty: as it is
    int logicalLeft;     // the XTest button that acts as the left one, to click the program's buttons
    const char* entryOfButton1;
    const char* entryOfButton3;
    // The device's mapping is set once each recording runs and set back after it: the server
    // tells a device's mapping only to those who asked, not with the core MappingNotify.
    bool deviceSetWhileRecording = false;
};

void PrintTo(const Mapping& mapping, std::ostream* out)
{
    *out << mapping.name;
}

const Mapping Mappings[] = {
    {"CoreMapping", "3 2 1", "", 3, "lklik", "rklik"},
    {"DeviceMapping", "", "3 2 1", 3, "rklik", "lklik"},
    {"BothMappings", "3 2 1", "3 2 1", 1, "rklik", "lklik"},
    {"DeviceMappingChangedWhileRecording", "", "3 2 1", 1, "rklik", "lklik", true},
};

// The entries from a few before the first click entry to a few after the last.
std::string AroundClicks(const std::vector<std::string>& entries)
{
    size_t first = entries.size(), last = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].find("klik") != std::string::npos) {
            first = std::min(first, i);
            last = i;
        }
    }
    std::string text;
    for (size_t i = first < 3 ? 0 : first - 3; first < entries.size() && i < entries.size() && i <= last + 3; ++i)
        text += std::to_string(i) + ": " + entries[i] + "\n";
    return text;
}

std::vector<std::string> ClickEntries(const std::vector<std::string>& entries)
{
    std::vector<std::string> clicks;
    for (const std::string& entry : entries) {
        if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, "klik") == 0)
            clicks.push_back(entry);
    }
    return clicks;
}

}  // namespace

class ButtonMapping : public e2e::Session, public testing::WithParamInterface<Mapping> {};

TEST_P(ButtonMapping, OnePressIsOneEntryHeldOrQuick)
{
    const Mapping& mapping = GetParam();
    StartServer();
    if (*mapping.core)
        Run("xmodmap", {"-e", QStringLiteral("pointer = ") + mapping.core});
    const auto setDeviceMapping = [this](const QString& buttons) {
        Run("xinput", QStringList{"set-button-map", "Virtual core XTEST pointer"} + buttons.split(' '));
    };
    if (*mapping.device && !mapping.deviceSetWhileRecording)
        Run("xinput", QStringList{"set-button-map", "Virtual core XTEST pointer"} + QString(mapping.device).split(' '));
    StartProgram();

    struct Press {
        const char* name;
        int button;
        bool held;
    };
    for (const Press& press : {Press{"button 1 held", 1, true}, Press{"button 1 quick", 1, false},
                               Press{"button 3 held", 3, true}, Press{"button 3 quick", 3, false}}) {
        SCOPED_TRACE(press.name);
        QuickClick(ControlCentre("Button1"), mapping.logicalLeft);
        WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 2; },
                "recording runs");
        if (mapping.deviceSetWhileRecording)
            setDeviceMapping(mapping.device);
        Xdotool({"mousemove", "600", "400"});
        WaitFor([](const Snapshot& s) { return !s.entries.empty() && s.entries.back() == "600,400"; },
                "the pointer's place is recorded");
        if (press.held) {
            Xdotool({"mousedown", QString::number(press.button)});
            const size_t down = Read().entries.size();
            WaitFor([down](const Snapshot& s) { return s.entries.size() >= down + 10; }, "ticks while it is held");
            Xdotool({"mouseup", QString::number(press.button)});
        } else {
            XTestTap("button", QString::number(press.button));
        }
        const size_t after = Read().entries.size();
        WaitFor([after](const Snapshot& s) { return s.entries.size() >= after + 10; }, "ticks after the press");
        XTestTap("key", "k");
        WaitFor([](const Snapshot& s) { return s.controls.at("Button1").enabled; }, "K stops the recording");
        const std::string entry = std::string("600,400") + (press.button == 1 ? mapping.entryOfButton1 : mapping.entryOfButton3);
        const std::vector<std::string> entries = Read().entries;
        EXPECT_EQ(ClickEntries(entries), std::vector<std::string>{entry}) << AroundClicks(entries);
        if (mapping.deviceSetWhileRecording)
            setDeviceMapping("1 2 3");
        QuickClick(ControlCentre("Button5"), mapping.logicalLeft);
        WaitFor([](const Snapshot& s) { return s.entries.empty(); }, "Smazat empties the list");
    }
}

INSTANTIATE_TEST_SUITE_P(Mappings, ButtonMapping, testing::ValuesIn(Mappings),
                         [](const auto& info) { return std::string(info.param.name); });
