// Start-up as a person sees it: from exec to the X server mapping the main window
// (bench/StartupTime.cpp), runs= times in turn for the program, the peer= program when given, and
// a Qt Widgets program that shows one empty window, built alike (the floor). Figures: the median
// and each run, in milliseconds.
#include "BenchStep.h"

#include <string>
#include <vector>

using bench::BenchStep;

namespace {

std::string EachRun(const std::vector<double>& runs)
{
    std::string text;
    for (double ms : runs)
        text += (text.empty() ? "" : "/") + QString::number(ms, 'f', 1).toStdString();
    return text;
}

}  // namespace

class StartupStep : public BenchStep {
protected:
    // Milliseconds from exec to the window titled title mapped; the run fails the step when the
    // window does not show within 30 s.
    double TimeStart(const QString& title, const QString& executable)
    {
        return Run(BuildDir() + "/bench/startup-time", {title, executable}, 30000).trimmed().toDouble();
    }
    void Report(const std::string& name, const std::vector<double>& runs)
    {
        Figure(name + "_ms", bench::Median(runs));
        Figure(name + "_runs", EachRun(runs));
    }
};

TEST_F(StartupStep, Startup)
{
    StartServer();
    const QString peer = bench::Option("peer");
    std::vector<double> program, peers, minimal;
    for (int run = 0; run < bench::NumberOption("runs", 7) && !HasFailure(); ++run) {
        program.push_back(TimeStart("Mivoro toy", ProgramBinary()));
        if (!peer.isEmpty())
            peers.push_back(TimeStart("Mivoro toy", peer));
        minimal.push_back(TimeStart("Minimal window", BuildDir() + "/bench/minimal-window"));
    }
    ASSERT_FALSE(HasFailure());
    Report("program", program);
    if (!peer.isEmpty())
        Report("peer", peers);
    Report("minimal", minimal);
}
