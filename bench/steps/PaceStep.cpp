// Playback's pace: the program records while a steady hand takes the pointer along a row of 480
// distinct positions, one every 20 ms, then plays the recording back once; the pointer observer
// times the moves of both. Recording's length: between the hand's moves to the first and the last
// of those positions that the list holds; playback's: between the player's moves to the same two.
// The list is read through the probe once playback is over.
#include "BenchStep.h"

#include <QFile>

#include <map>
#include <string>
#include <vector>

using bench::BenchStep;
using e2e::PointerEvent;
using e2e::Snapshot;

namespace {

constexpr int PaceRowY = 600;

// The positions the list holds, each run of equal entries once.
std::vector<std::string> DistinctRuns(const std::vector<std::string>& entries)
{
    std::vector<std::string> runs;
    for (const std::string& entry : entries) {
        if (runs.empty() || runs.back() != entry)
            runs.push_back(entry);
    }
    return runs;
}

std::string PositionOf(const PointerEvent& event)
{
    return std::to_string(event.x) + "," + std::to_string(event.y);
}

bool OnPaceRow(const std::string& entry)
{
    const std::string suffix = "," + std::to_string(PaceRowY);
    return entry.size() > suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TEST_F(BenchStep, Pace)
{
    StartServer();
    StartObserver();
    StartSubject();
    ASSERT_FALSE(HasFailure());
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "the recording starts (Jdi disabled)");
    ASSERT_FALSE(HasFailure());
    RunPath(100, PaceRowY, 480, 20);
    StopRecording();
    ASSERT_FALSE(HasFailure());
    const QPoint pustTo = ControlCentre("Button3");
    Xdotool({"mousemove", QString::number(pustTo.x()), QString::number(pustTo.y())});
    Sleep(500);
    // What the observer saw before the click on "Pusť to" is the recording's.
    const size_t boundary = Observed().size();
    Xdotool({"click", "1"});
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button3").enabled; }, "the playback starts (Pusť to disabled)", 10000);
    WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled; }, "the playback ends (Pusť to enabled)", 60000);
    ASSERT_FALSE(HasFailure());
    ListEntries();
    const Snapshot listed = WaitFor(
        [](const Snapshot& s) { return !s.entries.empty() && static_cast<int>(s.entries.size()) == s.accessibleList.count; },
        "the probe lists every entry", 10000);
    ASSERT_FALSE(HasFailure());
    const std::vector<PointerEvent> seen = Observed();

    std::map<std::string, long long> recorded, replayed;
    std::vector<std::string> played;
    bool playing = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        const PointerEvent& event = seen[i];
        if (i < boundary) {
            if (event.kind == PointerEvent::Move)
                recorded.emplace(PositionOf(event), event.ms);
            continue;
        }
        // The observer tells a move before the press it saw the pointer moved at: the click itself.
        playing = playing || event.kind == PointerEvent::Press;
        if (playing && event.kind == PointerEvent::Move) {
            played.push_back(PositionOf(event));
            replayed.emplace(PositionOf(event), event.ms);
        }
    }
    const std::vector<std::string> wanted = DistinctRuns(listed.entries);
    size_t same = 0;
    while (same < wanted.size() && same < played.size() && wanted[same] == played[same])
        ++same;
    std::string first, last;
    for (const std::string& entry : wanted) {
        if (OnPaceRow(entry) && recorded.count(entry)) {
            first = first.empty() ? entry : first;
            last = entry;
        }
    }
    ASSERT_FALSE(first.empty()) << "the list holds none of the positions the hand took the pointer to";
    const long long recording = recorded[last] - recorded[first];
    const long long playback = replayed.count(first) && replayed.count(last) ? replayed[last] - replayed[first] : 0;
    ASSERT_GT(recording, 0) << "the list holds one position of the row only";
    Figure("entries", std::to_string(listed.entries.size()));
    Figure("distinct", std::to_string(wanted.size()));
    Figure("played", std::to_string(played.size()));
    Figure("same", std::to_string(same));
    Figure("recording_ms", std::to_string(recording));
    Figure("playback_ms", std::to_string(playback));
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.4f", static_cast<double>(playback) / static_cast<double>(recording));
    Figure("ratio", ratio);
}
