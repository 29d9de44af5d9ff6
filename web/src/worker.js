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
  batch: async (core, msg) => {
    const run = new core.Batch(msg.text, msg.options, msg.share ?? 0, msg.shares ?? 1);
    try {
      let step = { done: false, rows: 0 };
      let rows = 64;
      while (!step.done) {
        if (cancelled.has(msg.id)) return { cancelled: true, rows: step.rows, owned: step.owned ?? 0 };
        const started = performance.now();
        step = run.step(rows);
        const took = performance.now() - started;
        if (took < STEP_MS / 2) rows *= 2;
        else if (took > STEP_MS * 2 && rows > 1) rows = Math.floor(rows / 2);
        postMessage({ id: msg.id, progress: { rows: step.rows, owned: step.owned, line: step.line, lines: step.lines } });
        await nextTask(); // lets a cancel arrive
      }
      const problem = run.problem();
      return {
        problem, csv: run.csv(), ends: run.ends(), refused: run.refused(), refusedRows: run.refusedRows(),
        rows: step.rows, owned: step.owned, computed: step.computed,
      };
    } finally {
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
    const transfer = [result?.resultsFile, result?.csv, result?.ends].filter((b) => ArrayBuffer.isView(b)).map((b) => b.buffer);
    postMessage({ id: msg.id, result }, transfer);
  } catch (e) {
    postMessage({ id: msg.id, error: String(e && e.message ? e.message : e) });
  } finally {
    cancelled.delete(msg.id);
  }
};
