// TRunState: the states of a run and their texts, the one form that BATCHRUN, the API and the
// journal hold.
#pragma once

#include <optional>
#include <string_view>

enum class TRunState { Queued, Running, Succeeded, Failed, Cancelled };

// Every state, in the order of a run's life.
inline constexpr TRunState kRunStates[] = {TRunState::Queued, TRunState::Running,
                                           TRunState::Succeeded, TRunState::Failed,
                                           TRunState::Cancelled};

const char* RunStateText(TRunState state);
// nullopt for a text that names no state.
std::optional<TRunState> FindRunState(std::string_view text);
// The state of a stored text; a text that names no state throws, so that a state this server
// does not know is never taken for another.
TRunState ParseRunState(std::string_view text);

// False while the run is queued or running.
bool HasEnded(TRunState state);
