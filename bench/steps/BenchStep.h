// The benchmark's steps that drive the program, on the end-to-end tests' harness: each step has a
// private Xvfb, starts what it measures there and waits for what it shows, so a wait that runs
// out fails the step (with what it saw) and no figure comes from a run that did not happen as
// described. A step writes its figures as "name value" lines to the file named by out=.
//   bench-steps STEP [NAME=VALUE...]
#pragma once

#include "Harness.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace bench {

// The NAME=VALUE options given after the step's name.
QString Option(const char* name, const QString& fallback = {});
int NumberOption(const char* name, int fallback);
void SetOptions(const std::vector<std::string>& pairs);

// CPU time of all threads of some processes, in nanoseconds (utime and stime in /proc/PID/stat
// count in steps of 10 ms, too coarse for an idle program).
long long CpuNanoseconds(const std::vector<pid_t>& pids);
// The processes whose parent is pid, and theirs.
std::vector<pid_t> DescendantsOf(pid_t pid);
// Milliseconds of CPU a second of wall time that the processes spend while `during` runs.
double CpuDuring(const std::vector<pid_t>& pids, const std::function<void()>& during);
// What a measurement is taken of, run by it: a measurement calls `during` once, and measures
// meanwhile.
using Measurement = std::function<void(const std::function<void()>& during)>;
// Of a list of numbers, the middle one (the mean of the two middle ones).
double Median(std::vector<double> values);

class BenchStep : public e2e::Session {
protected:
    // The row the CPU comparison and the pace step drive the pointer along.
    static constexpr int PathX = 12, PathY = 600;

    // The program measured: program= or the one built here.
    QString ProgramBinary() const;
    // Starts it with the probe and waits (at most timeoutMs) until its main window shows. The probe
    // lists the entries only once ListEntries() was called: listing them at every change would
    // load the program while it records and plays.
    void StartSubject(const QStringList& extraEnvironment = {}, int timeoutMs = 30000);
    pid_t SubjectPid() { return static_cast<pid_t>(Program().processId()); }
    // Starts one of the benchmark's own programs (bench/NAME) and waits until its window,
    // titled title, shows.
    QProcess& StartWindowOf(const QString& name, const QStringList& arguments, const QString& title);

    // While the quiet file exists, the probe in the program looks at nothing: the figures are the
    // program's own. What it last wrote stays as it was meanwhile.
    void SetQuiet(bool quiet);
    void ListEntries();


    // Moves the pointer along the row from x, y through XTest, one pixel every periodMs.
    void RunPath(int x, int y, int positions, int periodMs);

    // Recording started from the keyboard, so that no click of the pointer is part of what is
    // measured or recorded: the window takes the focus, Tab brings it to "Jdi", the space bar
    // presses it.
    void StartRecordingFromKeyboard();
    // K ends the recording: "Pusť to" is enabled again.
    void StopRecording(int timeoutMs = 30000);
    // Ticks "Pouštět dokola" and clicks "Pusť to": playback runs in a loop.
    void StartLoopingPlayback();
    // The player is at work: the pointer moves along the row, and stays on it.
    void ExpectPointerMovingAlongRow(int y);

    // The CPU comparison's input: positions= positions along the row from PathX, PathY, and
    // play-seconds= of playback.
    static int PathPositions();
    static int PlaySeconds();
    // Lets what the start left to do pass, with the pointer where the path starts.
    void Settle();
    // The program, started, records the path from the keyboard, measured, the probe quiet
    // meanwhile; K stops it.
    void RecordPath(const bench::Measurement& measure);
    // ... then plays the recording back in a loop, measured for play-seconds=, and shows that the
    // player was at work meanwhile.
    void PlayInLoop(const bench::Measurement& measure);

    // Appends "name value" to the step's figures.
    void Figure(const std::string& name, const std::string& value);
    void Figure(const std::string& name, double value);

private:
    QStringList ProbeEnvironment();
    QString ListingPath() const;
};

}  // namespace bench
