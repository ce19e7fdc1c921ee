/*
 * Requests SCHED_FIFO one step below its maximum for a running thread. The result is whether
 * pthread_setschedparam accepted it; other platforms get false.
 */
#include "platform/threadpriority.h"

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <sched.h>
#endif

bool AskRealTimePriority(std::thread& thread)
{
#if defined(__unix__) || defined(__APPLE__)
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO) - 1;
    return pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param) == 0;
#else
    (void)thread;
    return false;
#endif
}
