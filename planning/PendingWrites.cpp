// TPendingWrites: the movement and item rows a step has queued, and what waits on their outcomes.
#include "planning/PendingWrites.h"

TPendingWrites::TPendingWrites(std::unique_ptr<TRowBatch> movements,
                               std::unique_ptr<TRowBatch> items, TRowBatch::TExec exec,
                               TRowBatch::TQueue queue, std::function<void()> readQueued)
    : movements_(std::move(movements)), items_(std::move(items)), exec_(std::move(exec)),
      queue_(std::move(queue)), readQueued_(std::move(readQueued)) {}

bool TPendingWrites::Full() const {
    return movements_->Count() >= movements_->MostRows() || items_->Count() >= items_->MostRows();
}

void TPendingWrites::Then(TAction action) {
    if (!stopped_)
        actions_.push_back(std::move(action));
}

bool TPendingWrites::Flush() {
    if (!stopped_) {
        movements_->Queue(queue_);
        items_->Queue(queue_);
        readQueued_();
        movements_->Finish(exec_);
        items_->Finish(exec_);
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
