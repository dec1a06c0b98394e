// Another program that watches keys as macro tools, game overlays and remote-control programs do:
// it asks GetAsyncKeyState for each key given (virtual-key codes, decimal or 0x hex) about every
// millisecond, until it is ended. It takes the session's "pressed since" bit of those keys each
// time a press comes, which is what the program under test must not depend on. It says "polling"
// on its standard output once it has asked for every key.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<int> keys;
    for (int i = 1; i < argc; ++i)
        keys.push_back(static_cast<int>(std::strtol(argv[i], nullptr, 0)));
    if (keys.empty()) {
        std::fprintf(stderr, "usage: mivoro-key-poller VIRTUAL-KEY...\n");
        return 2;
    }
    ::timeBeginPeriod(1);
    for (bool told = false;; told = true) {
        for (int key : keys)
            ::GetAsyncKeyState(key);
        if (!told) {
            std::printf("polling\n");
            std::fflush(stdout);
        }
        ::Sleep(1);
    }
}
