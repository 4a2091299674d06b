// TRunState: the states of a run and their texts, the one form that BATCHRUN, the API and the
// journal hold.
#include "appserver/server/RunState.h"

#include <stdexcept>
#include <string>

// Gives each run state one fixed text and finds the state again by comparing a text with what this
// same function returns for each entry of kRunStates. A new state therefore needs both a case here
// and an entry in that array, or its stored text is not found.
const char* RunStateText(TRunState state) {
    switch (state) {
    case TRunState::Queued:
        return "queued";
    case TRunState::Running:
        return "running";
    case TRunState::Succeeded:
        return "succeeded";
    case TRunState::Failed:
        return "failed";
    case TRunState::Cancelled:
        // A value without a case of its own would also come out as "cancelled".
        break;
    }
    return "cancelled";
}

std::optional<TRunState> FindRunState(std::string_view text) {
    for (TRunState state : kRunStates)
        if (text == RunStateText(state))
            return state;
    return std::nullopt;
}

TRunState ParseRunState(std::string_view text) {
    const std::optional<TRunState> state = FindRunState(text);
    if (!state)
        throw std::runtime_error("a run state that this server does not know: \"" +
                                 std::string(text) + "\"");
    return *state;
}

// Names the states that have not ended, so a state added later counts as ended unless it is listed
// here.
bool HasEnded(TRunState state) {
    return state != TRunState::Queued && state != TRunState::Running;
}
