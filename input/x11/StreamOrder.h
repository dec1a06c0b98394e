// The order of one X connection's events against its replies. An event carries the sequence
// number of the last request the server had read when it made the event; a request waiting in an
// await has been read. So an event came before the reply to a request exactly when its number is
// below that request's. The numbers are the connection's 32-bit counts of its requests, compared
// across their wrap.
#pragma once

#include <cstdint>

namespace input {

inline bool EventBeforeReply(uint32_t eventSequence, uint32_t requestSequence)
{
    return int32_t(eventSequence - requestSequence) < 0;
}

}  // namespace input
