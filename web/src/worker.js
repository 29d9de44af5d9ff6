// The worker that holds QUARN's core (WebAssembly). One protocol:
//   in:  {id, action, ...arguments}      out: {id, result} | {id, error} | {id, progress}
//   {id, action: "cancel", target}       stops the long action `target` between two steps.
// Nothing is computed or formatted here: every action hands its arguments to core.
"use strict";
importScripts("quarn-core.js");

const ready = QuarnCore();
const cancelled = new Set();

// The time one step of many chemicals may take before the worker looks for
// a cancel and tells its progress.
const STEP_MS = 50;

// Resolves after the messages waiting for the worker (a cancel) have been
// taken: a message to itself, which, unlike a timer, is not held back by
// the browser's 4 ms minimum for repeated timers.
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(0);
  });
}

// A reader of a Blob's bytes: read() gives the next piece, which goes back
// with release() once it is copied. Where the browser lets a stream fill a
// buffer of the reader's own, every piece comes in the same memory: memory
// is slow to touch the first time, and a piece left behind is work for the
// garbage collector.
function piecesOf(blob) {
  let own = null;
  try {
    own = blob.stream().getReader({ mode: "byob" });
  } catch {
    const reader = blob.stream().getReader();
    return { read: () => reader.read(), release: () => {}, cancel: () => reader.cancel() };
  }
  let buffer = new ArrayBuffer(1 << 20);
  return {
    read: () => own.read(new Uint8Array(buffer)),
    release: (piece) => { buffer = piece.buffer; },
    cancel: () => own.cancel(),
  };
}

// Copies the file (a Blob, or bytes) into core piece by piece as it comes,
// beside the computing, so that no copy of the whole of it is made and the
// rows that have come are computed while the rest is read. `pieces` counts
// the pieces in; `arrived(n)` resolves once more than n have come, the file
// has ended or its reading has failed (`failure`).
function feed(run, file) {
  const input = { pieces: 0, ended: false, failure: null };
  let waiting = [];
  const tell = () => { for (const resolve of waiting.splice(0)) resolve(); };
  const reader = file instanceof Blob ? piecesOf(file) : null;
  input.done = (async () => {
    try {
      if (reader) {
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          if (!run.append(value)) throw new Error("the file changed while it was read");
          reader.release(value);
          input.pieces++;
          tell();
        }
      } else if (!run.append(file)) {
        throw new Error("the file could not be read");
      }
      run.finish();
    } catch (e) {
      input.failure = e;
    } finally {
      input.ended = true;
      tell();
    }
  })();
  input.arrived = (n) => (input.pieces > n || input.ended ? Promise.resolve() : new Promise((resolve) => waiting.push(resolve)));
  input.stop = async () => {
    await reader?.cancel().catch(() => {});
    await input.done;
  };
  return input;
}

const actions = {
  columns: (core) => core.chemicalColumns(),
  readChemicals: (core, msg) => core.readChemicals(msg.text),
  environmentTable: (core) => core.environmentTable(),
  readEnvironment: (core, msg) => core.readEnvironment(msg.text),
  compute: (core, msg) => core.compute(msg.cells, msg.options),
  uncertainty: (core, msg) =>
    core.uncertainty(msg.cells, msg.options, (done, total) => postMessage({ id: msg.id, progress: { done, total } })),
  references: (core, msg) => core.references(msg.rows, msg.options),
  timeCourseCsv: (core, msg) => core.timeCourseCsv(msg.cells, msg.options),
  // msg.text: the file (a Blob, read here, so that the page hands each
  // worker the file without a copy of its bytes), its bytes or its text.
  // Each step's output goes to the page with the step's progress, as
  // `progress.csv`, moved rather than copied.
  batch: async (core, msg) => {
    const file = typeof msg.text === "string" ? new TextEncoder().encode(msg.text) : msg.text;
    const run = new core.Batch(file instanceof Blob ? file.size : file.length, msg.options, msg.share ?? 0, msg.shares ?? 1);
    const input = run.problem() ? null : feed(run, file);
    try {
      let step = { done: false, waiting: false, rows: 0 };
      let rows = 64;
      let seen = 0;
      while (!step.done) {
        if (step.waiting) await input.arrived(seen);
        if (input?.failure) throw input.failure;
        if (cancelled.has(msg.id)) return { cancelled: true, rows: step.rows, owned: step.owned ?? 0 };
        seen = input?.pieces ?? 0;
        const started = performance.now();
        step = run.step(rows);
        const took = performance.now() - started;
        // A step cut short to wait for the file says nothing of the speed.
        if (!step.waiting && took < STEP_MS / 2) rows *= 2;
        else if (took > STEP_MS * 2 && rows > 1) rows = Math.floor(rows / 2);
        const { owned, at, size, csv } = step;
        postMessage({ id: msg.id, progress: { rows: step.rows, owned, at, size, csv } }, [csv.buffer]);
        if (!step.waiting) await nextTask(); // lets a cancel arrive
      }
      return { problem: run.problem(), refused: run.refused(), rows: step.rows, owned: step.owned, computed: step.computed };
    } finally {
      await input?.stop();
      run.delete();
    }
  },
};

onmessage = async (event) => {
  const msg = event.data;
  if (msg.action === "cancel") {
    cancelled.add(msg.target);
    return;
  }
  try {
    const core = await ready;
    const action = actions[msg.action];
    if (!action) throw new Error(`unknown action "${msg.action}"`);
    const result = await action(core, msg);
    // Bytes made here go to the page without a copy.
    const transfer = [result?.resultsFile].filter((b) => ArrayBuffer.isView(b)).map((b) => b.buffer);
    postMessage({ id: msg.id, result }, transfer);
  } catch (e) {
    postMessage({ id: msg.id, error: String(e && e.message ? e.message : e) });
  } finally {
    cancelled.delete(msg.id);
  }
};
