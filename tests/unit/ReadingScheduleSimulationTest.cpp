// The schedule against a simulated X server, a millisecond at a time: questions take their way
// there, wait in the connection's order behind earlier awaits, and each await holds until the
// server's clock reaches its tick; answers take their way back. The server's clock can run apart
// from the local one, or stop while its machine sleeps. The clock's own bookkeeping
// (input/x11/ServerClock.cpp) is played here as it works: the clock's value with the grid's first
// reading right behind it; then a batch of readings, then the clock's value, in one write; and the
// clock's value asked anew whenever the schedule wants it.
#include "input/ReadingSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

using input::ReadingSchedule;

struct Link {
    const char* name;
    int64_t upMs;
    int64_t downMs;
    double skewPpm;      // how much faster the server's clock runs
    int64_t pauseAtMs;   // local time the server's machine goes to sleep; 0: never
    int64_t pauseMs;     // for how long its clock stands still
    int64_t durationMs;  // of the recording
};

void PrintTo(const Link& link, std::ostream* out)
{
    *out << link.name;
}

class SimulatedServer {
public:
    explicit SimulatedServer(const Link& link)
        : link_(link)
    {
    }

    // The server's clock at local time ms.
    int64_t Clock(int64_t ms) const
    {
        double stood = 0;
        if (link_.pauseMs > 0 && ms > link_.pauseAtMs)
            stood = double(std::min(ms - link_.pauseAtMs, link_.pauseMs));
        return 100000 + int64_t(std::floor((double(ms) - stood) * (1.0 + link_.skewPpm * 1e-6)));
    }

    enum class Kind { Counter, Await, Reading };
    struct Request {
        Kind kind;
        int64_t tick;
        int64_t arrivesMs;
        int tag;
    };
    struct Answer {
        int tag;
        int64_t serverMs;  // Counter: the clock's value; Reading: when it was taken
        int64_t arrivesMs;
    };

    void Send(int64_t now, Kind kind, int64_t tick, int tag) { requests_.push_back({kind, tick, now + link_.upMs, tag}); }

    // What the server does in the millisecond at local time now.
    void Serve(int64_t now)
    {
        while (!requests_.empty() && requests_.front().arrivesMs <= now) {
            const Request& request = requests_.front();
            if (request.kind == Kind::Await && Clock(now) < request.tick)
                return;
            if (request.kind != Kind::Await)
                answers_.push_back({request.tag, Clock(now), now + link_.downMs});
            requests_.pop_front();
        }
    }

    bool Answered(int64_t now, Answer& answer)
    {
        if (answers_.empty() || answers_.front().arrivesMs > now)
            return false;
        answer = answers_.front();
        answers_.pop_front();
        return true;
    }

private:
    Link link_;
    std::deque<Request> requests_;
    std::deque<Answer> answers_;
};

struct Given {
    int64_t tick;
    int64_t takenMs;  // the server's clock when it was taken
    int64_t localMs;  // when the program got it
};

// Records for the link's duration and gives the readings that became ticks.
std::vector<Given> Record(const Link& link)
{
    SimulatedServer server(link);
    ReadingSchedule schedule;
    struct Asked {
        enum { Anchor, Reading, Clock, Reclock } kind;
        uint32_t generation;
        int64_t tick;
        int64_t sentMs;
    };
    std::vector<Asked> asked;
    std::vector<Given> given;
    auto topUp = [&](int64_t now) {
        if (schedule.WantsClock(now)) {
            asked.push_back({Asked::Reclock, schedule.Generation(), 0, now});
            server.Send(now, SimulatedServer::Kind::Counter, 0, int(asked.size() - 1));
            schedule.AskedClock();
        }
        const std::vector<int64_t> due = schedule.Due(now);
        for (int64_t tick : due) {
            server.Send(now, SimulatedServer::Kind::Await, tick, -1);
            asked.push_back({Asked::Reading, schedule.Generation(), tick, now});
            server.Send(now, SimulatedServer::Kind::Reading, tick, int(asked.size() - 1));
        }
        if (!due.empty()) {
            asked.push_back({Asked::Clock, schedule.Generation(), due.back(), now});
            server.Send(now, SimulatedServer::Kind::Counter, 0, int(asked.size() - 1));
        }
    };
    const uint32_t generation = schedule.Start();
    asked.push_back({Asked::Anchor, generation, 0, 0});
    server.Send(0, SimulatedServer::Kind::Counter, 0, 0);
    asked.push_back({Asked::Reading, generation, 0, 0});
    server.Send(0, SimulatedServer::Kind::Reading, 0, 1);
    for (int64_t now = 0; now < link.durationMs; ++now) {
        server.Serve(now);
        SimulatedServer::Answer answer;
        while (server.Answered(now, answer)) {
            const Asked& question = asked.at(size_t(answer.tag));
            switch (question.kind) {
            case Asked::Anchor:
                schedule.Anchor(question.generation, answer.serverMs, question.sentMs, now);
                asked.at(1).tick = answer.serverMs;
                break;
            case Asked::Reclock: schedule.Reclocked(question.generation, answer.serverMs, question.sentMs, now); break;
            case Asked::Clock:
                schedule.Clocked(question.generation, answer.serverMs, question.tick, now);
                break;
            case Asked::Reading:
                if (schedule.Arrived(question.generation, question.tick))
                    given.push_back({question.tick, answer.serverMs, now});
                break;
            }
            topUp(now);
        }
    }
    return given;
}

class RecordingOverALink : public testing::TestWithParam<Link> {};

TEST_P(RecordingOverALink, GivesAReadingAtEveryTickTakenAtItsTick)
{
    const Link& link = GetParam();
    const std::vector<Given> given = Record(link);
    ASSERT_FALSE(given.empty());
    // From the first reading on, every tick of the grid up to where the server's clock stood when
    // the last answer that could come back in time left it (its clock stands still while its
    // machine sleeps, and so does the grid).
    const int64_t lastTaken = SimulatedServer(link).Clock(link.durationMs - link.downMs - 1);
    const int64_t ticks = (lastTaken - given.front().tick) / ReadingSchedule::Period + 1;
    int64_t late = 0;
    int64_t longestWait = 0;
    for (size_t i = 0; i < given.size(); ++i) {
        if (given[i].takenMs > given[i].tick + 2)
            ++late;
        // The grid's first reading is taken with the clock's first answer, a round trip before the
        // readings asked for once that answer has come.
        if (i > 1)
            longestWait = std::max(longestWait, given[i].localMs - given[i - 1].localMs);
    }
    EXPECT_GE(double(given.size()), 0.98 * double(ticks)) << given.size() << " readings of " << ticks << " ticks";
    EXPECT_LE(double(late), 0.02 * double(given.size())) << late << " of " << given.size() << " taken late";
    // Nothing waits longer than the server's clock stood still, and a few ticks.
    EXPECT_LE(longestWait, link.pauseMs + 100) << "the longest wait between two readings";
}

constexpr int64_t Minute = 60 * 1000;

INSTANTIATE_TEST_SUITE_P(
    Links, RecordingOverALink,
    testing::Values(Link{"Local", 0, 0, 0, 0, 0, Minute}, Link{"TwentyFiveMsEachWay", 25, 25, 0, 0, 0, Minute},
                    Link{"HundredMsEachWay", 100, 100, 0, 0, 0, Minute},
                    Link{"HundredFiftyMsEachWay", 150, 150, 0, 0, 0, Minute},
                    Link{"SlowerUpThanDown", 140, 10, 0, 0, 0, Minute},
                    // 50 ppm for two hours: 360 ms apart at the end.
                    Link{"ServerClockFaster", 50, 50, 50, 0, 0, 120 * Minute},
                    Link{"ServerClockSlower", 50, 50, -50, 0, 0, 120 * Minute},
                    // The server's machine sleeps for 20 s in the middle of the recording.
                    Link{"ServerSleeps", 50, 50, 0, Minute / 2, 20000, Minute}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
