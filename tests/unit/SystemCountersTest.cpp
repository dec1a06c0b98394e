#include "input/x11/SystemCounters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Counter {
    uint32_t id;
    std::string name;
};

// A ListSystemCounters reply as the server sends it; keepBytes cuts its list short.
std::vector<uint32_t> Reply(const std::vector<Counter>& counters, size_t keepBytes = SIZE_MAX)
{
    std::vector<uint8_t> list;
    for (const Counter& counter : counters) {
        uint8_t entry[14] = {};
        std::memcpy(entry, &counter.id, 4);
        const uint16_t length = uint16_t(counter.name.size());
        std::memcpy(entry + 12, &length, 2);
        list.insert(list.end(), entry, entry + 14);
        list.insert(list.end(), counter.name.begin(), counter.name.end());
        while (list.size() % 4)
            list.push_back(0xEE);
    }
    list.resize(std::min(list.size(), keepBytes) / 4 * 4);
    std::vector<uint32_t> words(8 + list.size() / 4);
    xcb_sync_list_system_counters_reply_t header{};
    header.response_type = 1;
    header.length = uint32_t(list.size() / 4);
    header.counters_len = uint32_t(counters.size());
    std::memcpy(words.data(), &header, sizeof header);
    if (!list.empty())
        std::memcpy(words.data() + 8, list.data(), list.size());
    return words;
}

struct CounterCase {
    const char* what;
    std::vector<Counter> counters;
    size_t keepBytes;
    xcb_sync_counter_t servertime;
};

}  // namespace

TEST(SystemCounters, FindsTheServersClockWhereverItIsListed)
{
    const std::vector<Counter> xorg = {{0x20, "IDLETIME"}, {0x21, "DEVICEIDLETIME 2"}, {0x22, "DEVICEIDLETIME 3"},
                                       {0x23, "SERVERTIME"}};
    const CounterCase cases[] = {
        {"listed first", {{0x11, "SERVERTIME"}, {0x12, "IDLETIME"}}, SIZE_MAX, 0x11},
        {"after names of every padding", {{1, "A"}, {2, "AB"}, {3, "ABC"}, {4, "ABCD"}, {5, "SERVERTIME"}}, SIZE_MAX, 5},
        {"as Xorg lists it", xorg, SIZE_MAX, 0x23},
        {"not listed", {{0x20, "IDLETIME"}, {0x21, "SERVERTIMEX"}, {0x22, "SERVER"}}, SIZE_MAX, XCB_NONE},
        {"no counters", {}, SIZE_MAX, XCB_NONE},
        {"in a reply cut short", xorg, 60, XCB_NONE},
    };
    for (const CounterCase& c : cases) {
        const std::vector<uint32_t> reply = Reply(c.counters, c.keepBytes);
        EXPECT_EQ(input::FindSystemCounter(*reinterpret_cast<const xcb_sync_list_system_counters_reply_t*>(reply.data()),
                                           "SERVERTIME"),
                  c.servertime)
            << c.what;
    }
}
