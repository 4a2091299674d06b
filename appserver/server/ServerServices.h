// TServerServices: what the batch server's HTTP routes work with.
#pragma once

#include "appserver/server/RunQueue.h"
#include "appserver/server/RunRepository.h"
#include "appserver/server/ScheduleStore.h"
#include "appserver/server/Scheduler.h"
#include "appserver/server/ServerConfig.h"
#include "appserver/token/ServerToken.h"

class TConsole;

struct TServerServices {
    const TServerConfig& Config;
    TRunRepository& Repository;
    TRunQueue& Queue;
    TTokenCheck& Tokens;
    TScheduleStore& Schedules;
    TScheduler& Scheduler;
    TConsole* Console = nullptr; // the web console, when the server has one
};
