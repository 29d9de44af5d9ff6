// The pipeline every batch front end runs its rows through: batches of rows
// are filled one at a time in input order, computed on every core, and handed
// back in input order, with a bounded number in flight so that memory stays
// flat at any input size.
#pragma once

#include <oneapi/tbb/concurrent_queue.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>

#include <algorithm>
#include <cstddef>

namespace quarn::batch {

// Runs batches of type B (default-constructible; kept and handed out again
// for reuse, so their memory is taken once) through three stages:
//   fill(B&) -> bool: serial, in order; fills the batch and returns false when
//     there is no more input (the batch it filled is still run, unless
//     empty(B) says it holds nothing);
//   work(B&): in parallel, on every core;
//   emit(B&): serial, in input order.
// going() is asked before each fill: false stops the run early.
template <class B, class Fill, class Empty, class Work, class Emit, class Going>
void RunRowPipeline(Fill&& fill, Empty&& empty, Work&& work, Emit&& emit, Going&& going) {
    tbb::concurrent_queue<B*> spare;
    bool more = true;
    const std::size_t tokens = 4 * static_cast<std::size_t>(std::max(1, tbb::info::default_concurrency()));
    tbb::parallel_pipeline(
        tokens, tbb::make_filter<void, B*>(tbb::filter_mode::serial_in_order, [&](tbb::flow_control& fc) -> B* {
                    if (!more || !going()) {
                        fc.stop();
                        return nullptr;
                    }
                    B* batch = nullptr;
                    if (!spare.try_pop(batch)) batch = new B;
                    more = fill(*batch);
                    if (empty(*batch)) {
                        spare.push(batch);
                        fc.stop();
                        return nullptr;
                    }
                    return batch;
                }) & tbb::make_filter<B*, B*>(tbb::filter_mode::parallel, [&](B* batch) {
                    work(*batch);
                    return batch;
                }) & tbb::make_filter<B*, void>(tbb::filter_mode::serial_in_order, [&](B* batch) {
                    emit(*batch);
                    spare.push(batch);
                }));
    for (B* batch = nullptr; spare.try_pop(batch);) delete batch;
}

}  // namespace quarn::batch
