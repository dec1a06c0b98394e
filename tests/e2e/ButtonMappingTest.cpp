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
        const std::string entry = std::string("600,400") + (press.button == 1 ? mapping.entryOfButton1 : mapping.entryOfButton3);
        PressButton(press.button, press.held, entry);
        const size_t after = Read().entries.size();
        WaitFor([after](const Snapshot& s) { return s.entries.size() >= after + 10; }, "ticks after the press");
        XTestTap("key", "k");
        WaitFor([](const Snapshot& s) { return s.controls.at("Button1").enabled; }, "K stops the recording");
        const std::vector<std::string> entries = Read().entries;
        EXPECT_EQ(e2e::ClickEntries(entries), std::vector<std::string>{entry})
            << "the click entries, each with the entries around it:" << e2e::ClickEntriesAround(entries);
        if (mapping.deviceSetWhileRecording)
            setDeviceMapping("1 2 3");
        QuickClick(ControlCentre("Button5"), mapping.logicalLeft);
        WaitFor([](const Snapshot& s) { return s.entries.empty(); }, "Smazat empties the list");
    }
}

INSTANTIATE_TEST_SUITE_P(Mappings, ButtonMapping, testing::ValuesIn(Mappings),
                         [](const auto& info) { return std::string(info.param.name); });
