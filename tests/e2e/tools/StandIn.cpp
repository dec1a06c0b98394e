// Stands in for the program under test in the harness's own tests: writes the given lines on
// standard error, writes its environment into READY-FILE once it is set up, then waits for SIGTERM
// and does on it what ON-TERM says:
//   exit:N  ends with exit code N        crash  ends by SIGSEGV (no core)        ignore  keeps running
//   stand-in READY-FILE ON-TERM [LINE...]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

extern char** environ;

namespace {

int exitCode = 0;

void ExitOnTerm(int)
{
    ::_exit(exitCode);
}

void CrashOnTerm(int)
{
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: stand-in READY-FILE exit:N|crash|ignore [LINE...]\n");
        return 2;
    }
    const std::string onTerm = argv[2];
    if (onTerm.rfind("exit:", 0) == 0) {
        exitCode = std::atoi(onTerm.c_str() + 5);
        std::signal(SIGTERM, ExitOnTerm);
    } else if (onTerm == "crash") {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGTERM, CrashOnTerm);
    } else if (onTerm == "ignore") {
        std::signal(SIGTERM, SIG_IGN);
    } else {
        std::fprintf(stderr, "stand-in: no way to end %s\n", argv[2]);
        return 2;
    }
    for (int i = 3; i < argc; ++i)
        std::fprintf(stderr, "%s\n", argv[i]);
    std::fflush(stderr);

    // Written aside and renamed: the reader sees all of it or nothing.
    const std::string ready = argv[1];
    const std::string writing = ready + ".writing";
    FILE* file = std::fopen(writing.c_str(), "w");
    if (!file)
        return 2;
    for (char** variable = environ; *variable; ++variable)
        std::fprintf(file, "%s\n", *variable);
    std::fclose(file);
    std::rename(writing.c_str(), ready.c_str());
    for (;;)
        ::pause();
}
