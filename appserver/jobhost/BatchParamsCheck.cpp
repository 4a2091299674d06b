// BatchParamsProblem: the host's check of a batch parameter array before a job is given it.
#include "appserver/jobhost/BatchParamsCheck.h"

#include <fmt/format.h>

#include <span>
#include <strings.h>

namespace {

struct TElement {
    const char* Name;
    bool Text; // the job reads it as a text, so an array cannot stand there
};

// The batch framework takes elements 0 to 5 apart; element 3 is the job's own array.
constexpr int kJobParamsIndex = 3;
constexpr TElement kBatchElements[] = {
    {"queue", true},
    {"company", true},
    {"user", true},
    {"the job's parameters", false},
    {"company database", true},
    {"log suffix", true},
};

// The planning summary reads elements 1 to 10; the framework reads the last two.
constexpr TElement kPlanningElements[] = {
    {"unused", false},         {"plan number", true},
    {"category kind", true},   {"category selection", false},
    {"item selection", false}, {"date range", false},
    {"month range", false},    {"BOMMF quantity kind", true},
    {"step-1 layout", true},   {"TB025 selection", false},
    {"run mode", true},        {"log switch", true},
    {"trailing text", true},
};

std::string ElementList(std::span<const TElement> elements) {
    std::string list;
    for (size_t i = 0; i < elements.size(); ++i)
        list += fmt::format("{}[{}] {}", i == 0 ? "" : ", ", i, elements[i].Name);
    return list;
}

int ElementCount(const Variant& array) {
    return array.HighBound() - array.LowBound() + 1;
}

// The problem of one array (described as what, its elements at path): its length, then the
// first element that must be a text and is not.
std::string ArrayProblem(const Variant& array, const std::string& what, const std::string& path,
                         std::span<const TElement> elements, const std::string& library) {
    if (ElementCount(array) != static_cast<int>(elements.size()))
        return fmt::format("{} has {} element{}; {} takes {}: {}", what, ElementCount(array),
                           ElementCount(array) == 1 ? "" : "s", library, elements.size(),
                           ElementList(elements));
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].Text && array[array.LowBound() + static_cast<int>(i)].IsArray())
            return fmt::format("element {}[{}] ({}) must be a text, not an array", path, i,
                               elements[i].Name);
    return {};
}

} // namespace

std::string BatchParamsProblem(const std::string& libraryFileName, const Variant& params) {
    if (strcasecmp(libraryFileName.c_str(), "Tolvek47S.DLL") != 0)
        return {};
    std::string problem =
        ArrayProblem(params, "the batch parameter array", "", kBatchElements, libraryFileName);
    if (!problem.empty())
        return problem;
    const Variant& jobParams = params[params.LowBound() + kJobParamsIndex];
    if (!jobParams.IsArray())
        return "element [3] (the job's parameters) must be an array";
    return ArrayProblem(jobParams, "element [3] (the job's parameters)", "[3]", kPlanningElements,
                        libraryFileName);
}
