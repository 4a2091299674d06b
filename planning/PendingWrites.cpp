// TPendingWrites: the movement and item rows a step has queued, and what waits on their outcomes.
#include "planning/PendingWrites.h"

TPendingWrites::TPendingWrites(std::unique_ptr<TRowBatch> movements,
                               std::unique_ptr<TRowBatch> items, TRowBatch::TExec exec)
    : movements_(std::move(movements)), items_(std::move(items)), exec_(std::move(exec)) {}

bool TPendingWrites::Full() const {
    return movements_->Count() >= movements_->MostRows() || items_->Count() >= items_->MostRows();
}

void TPendingWrites::Then(TAction action) {
    if (!stopped_)
        actions_.push_back(std::move(action));
}

bool TPendingWrites::Flush() {
    if (!stopped_) {
        movements_->Send(exec_);
        items_->Send(exec_);
        // An action may queue nothing: it runs while the batches still hold their outcomes.
        for (const TAction& action : actions_) {
            if (!action()) {
                stopped_ = true;
                break;
            }
        }
    }
    actions_.clear();
    movements_->Clear();
    items_->Clear();
    return !stopped_;
}

void TPendingWrites::Reset() {
    actions_.clear();
    movements_->Clear();
    items_->Clear();
    stopped_ = false;
}
