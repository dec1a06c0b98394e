// Which pointer readings to ask a display server for, ahead of time, when its own clock paces the
// recording: readings at the ticks of a 10 ms grid that starts where the server's clock stood when
// recording started. Knows nothing of the connection; the caller sends what it is told to and
// reports what comes back, with the times of a local monotonic clock in milliseconds.
#pragma once

#include <cstdint>
#include <vector>

namespace input {

class ReadingSchedule {
public:
    static constexpr int64_t Period = 10;
    // Readings kept asked for ahead: at least InFlight - Batch of them, and more on a display
    // whose round trip takes longer than that many periods, up to MaxInFlight; topped up a batch
    // at a time, in one write, so that the program writes to the server (and wakes it) once every
    // Batch ticks. What is in flight when a recording stops is taken back by the clock at once.
    static constexpr int InFlight = 22;
    static constexpr int Batch = 10;
    static constexpr int MaxInFlight = 200;
    // Batches whose readings were all taken in time, one after another, before the lead that late
    // batches added shrinks by a batch again: the link got faster, or the load went.
    static constexpr int OnTimeBatchesToShrink = 10;
    // Batches a recording on a far display (a round trip of FarRoundTripMs or more) starts with
    // beyond what its round trip needs, shrunk again by batches in time: as the click on "Jdi" is
    // handled the toolkit makes round trips of its own on the window's thread, which hold the
    // first top-ups back (150 ms away each way, a lead of the round trip alone lost a quarter of a
    // second early in every recording). Near, those round trips cost next to nothing.
    static constexpr int StartBatches = 3;
    static constexpr int64_t FarRoundTripMs = 100;
    // Without a look at the clock's connection for longer than this, the program was held up
    // (stopped, swapped out, starved): the server's clock is asked anew before any reading.
    static constexpr int64_t HeldUpMs = Batch * Period;

    // A new recording. Readings still in flight from an earlier one will be dropped. The caller
    // then asks the server's clock and reports it with Anchor.
    uint32_t Start();
    // The end of a recording: what is still in flight will be dropped.
    void Stop();
    bool Running() const { return running_; }
    uint32_t Generation() const { return generation_; }

    // The server's clock read serverMs in answer to a question sent at local time sentMs, which
    // came back at receivedMs (the display's round trip): the grid starts there, and its first
    // reading, asked right behind the question, is the grid's first tick. Ignored unless it
    // answers the current recording's question.
    void Anchor(uint32_t generation, int64_t serverMs, int64_t sentMs, int64_t receivedMs);
    // The server's clock read serverMs right after taking the reading of lastTick; the answer
    // was read at local time receivedMs. An answer read late (the program was busy) makes the
    // server's clock seem behind, and a grid that followed it would ask for ticks already past:
    // so an answer that puts the server ahead of the reckoning is followed at once (its machine
    // slept and its clock jumped), and one that puts it behind asks the clock anew (WantsClock).
    // A reading taken a period or more after its tick asks for a batch more ahead from then on;
    // OnTimeBatchesToShrink batches in time, one after another, for a batch less.
    void Clocked(uint32_t generation, int64_t serverMs, int64_t lastTick, int64_t receivedMs);
    // Whether to ask the server's clock anew at local time nowMs, before more readings: it has not
    // been heard from lately, the program was held up, or it seemed behind the reckoning.
    bool WantsClock(int64_t nowMs) const;
    // The question WantsClock asked for is on its way.
    void AskedClock() { clockAsked_ = true; }
    // Its answer: the server's clock read serverMs for a question sent at sentMs, read at
    // receivedMs. Believed unless it took longer than the readings in flight and a round trip
    // could hold it (then read late itself, or held by a server that stood still: asked again,
    // with no reading meanwhile, and the next answer believed).
    void Reclocked(uint32_t generation, int64_t serverMs, int64_t sentMs, int64_t receivedMs);
    // The program was held up (or its thread busy): the server's clock is asked anew.
    void HeldUp();
    // How many readings are kept asked for ahead now.
    int AskedAhead() const;

    // The tick times (the server's clock) to ask for at local time nowMs, in order: none before
    // the anchor, and none while fewer than a batch are missing. A tick whose time will have
    // passed by more than a period when its question reaches the server is not asked for: the
    // grid goes on from the first tick ahead of the server, rather than make up past ticks with
    // readings all taken at the same moment; but only while the server's clock was heard from
    // lately. Unheard for longer, its clock may have stood still meanwhile (its machine slept),
    // and a question asked that far ahead would hold the connection until the server got there.
    std::vector<int64_t> Due(int64_t nowMs);

    // Whether the reading asked for at tickMs in that generation can have come back by local time
    // nowMs: the server takes it at its tick, no sooner than a question sent at nowMs would reach
    // the server. (Readings of an earlier recording, or asked before the grid was known, may have
    // come at any time.) A reading that cannot have come is not looked for on the connection.
    bool MayHaveCome(uint32_t generation, int64_t tickMs, int64_t nowMs) const;

    // A reading asked for at tickMs in that generation came back: true when it is a tick of the
    // current recording, false when it is to be dropped (an earlier recording's, or not after
    // the last tick given).
    bool Arrived(uint32_t generation, int64_t tickMs);

private:
    // Where the server's clock will stand when a question sent at local time nowMs reaches it,
    // taking the way there and back to be equally long: the server's clock stood at the last
    // reading of it when the answer left, half a round trip before it came back.
    int64_t ServerAtArrival(int64_t nowMs) const { return nowMs - answerAfter_ + roundTrip_; }
    bool HeardLately(int64_t nowMs) const;
    void CountLateness(bool late);

    uint32_t generation_ = 0;
    bool running_ = false;
    bool anchored_ = false;
    int64_t gridStart_ = 0;
    // Local time of an answer minus the server's time when it left: the clocks' difference and
    // the way back.
    int64_t answerAfter_ = 0;
    int64_t roundTrip_ = 0;
    int64_t clockedAt_ = 0;  // local time of the last answer that told the server's clock
    int lateBatches_ = 0;
    int onTimeBatches_ = 0;
    bool clockWanted_ = false;  // the server's clock seemed behind, or the program was held up
    bool heldUp_ = false;       // no readings until the clock is heard anew (its answer came late)
    bool clockAsked_ = false;
    int64_t next_ = 0;  // the next tick to ask for
    int64_t lastGiven_ = 0;
    int inFlight_ = 0;
};

}  // namespace input
