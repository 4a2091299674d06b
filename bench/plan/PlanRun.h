// The planning summary run that the benchmarks time: its plan, selection and batch parameters.
#pragma once

// The generated plan (examples/PlanGenerator.h) runs from 20040101 over 91 days; the run covers
// it whole, so that every plan row is summarised.
inline constexpr char kBenchPlanNo[] = "MRP0401";
inline constexpr char kBenchDateFrom[] = "20040101";
inline constexpr char kBenchDateTo[] = "20040331";
inline constexpr char kBenchMonthFrom[] = "200401";
inline constexpr char kBenchMonthTo[] = "200403";
inline constexpr char kBenchCompany[] = "COMP01";
inline constexpr char kBenchQueue[] = "Q0001";
inline constexpr char kBenchLogSuffix[] = "_plan";
