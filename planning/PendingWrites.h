// TPendingWrites: the movement and item rows a step has queued, and what waits on their outcomes.
#pragma once

#include "planning/RowBatch.h"

#include <functional>
#include <memory>
#include <vector>

// A step writes its MRPXG and MRPXB rows when it next needs an outcome (before a header row, at
// its end, or when a batch is full), and everything that depends on their outcomes (their log
// lines, an item's "Commit !!" or "RollBack !!", the counts) is done then, in the order the step
// asked for it, as if each row had been written when it was queued.
class TPendingWrites {
public:
    // An action returns false to drop every later one: the transaction is lost, and nothing
    // after the unit that found it runs.
    using TAction = std::function<bool()>;

    // readQueued reads the outcomes of what queue queued.
    TPendingWrites(std::unique_ptr<TRowBatch> movements, std::unique_ptr<TRowBatch> items,
                   TRowBatch::TExec exec, TRowBatch::TQueue queue,
                   std::function<void()> readQueued);

    TRowBatch& Movements() { return *movements_; }
    TRowBatch& Items() { return *items_; }
    // True when a batch holds as many rows as its statements take at most, or more.
    bool Full() const;
    void Then(TAction action);
    // Inserts the queued rows (all statements of both batches in one exchange where the engine
    // can) and runs the actions; false when an action dropped the rest, and
    // from then on until Reset nothing is queued.
    bool Flush();
    bool Stopped() const { return stopped_; }
    // Drops whatever is queued, for a new step.
    void Reset();

private:
    std::unique_ptr<TRowBatch> movements_;
    std::unique_ptr<TRowBatch> items_;
    TRowBatch::TExec exec_;
    TRowBatch::TQueue queue_;
    std::function<void()> readQueued_;
    std::vector<TAction> actions_;
    bool stopped_ = false;
};
