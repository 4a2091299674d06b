// Exit statuses of the vantrel command.
#pragma once

inline constexpr int kExitSuccess = 0;   // the job ran; its result says how it went
inline constexpr int kExitJobFailed = 1; // the job raised an exception
inline constexpr int kExitUsage = 2;     // the command line or its files cannot be used
