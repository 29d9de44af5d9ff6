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

// Copies the file (a Blob, or bytes) into core as it comes, piece by piece,
// so that no copy of the whole of it is made on the way.
async function readInto(run, file) {
  if (!(file instanceof Blob)) {
    run.fill(0, file);
    return;
  }
  const reader = file.stream().getReader();
  for (let at = 0; ;) {
    const { done, value } = await reader.read();
    if (done) return;
    if (!run.fill(at, value)) throw new Error("the file changed while it was read");
    at += value.length;
  }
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
    try {
      if (!run.problem()) await readInto(run, file);
      run.start();
      let step = { done: false, rows: 0 };
      let rows = 64;
      while (!step.done) {
        if (cancelled.has(msg.id)) return { cancelled: true, rows: step.rows, owned: step.owned ?? 0 };
        const started = performance.now();
        step = run.step(rows);
        const took = performance.now() - started;
        if (took < STEP_MS / 2) rows *= 2;
        else if (took > STEP_MS * 2 && rows > 1) rows = Math.floor(rows / 2);
        const { owned, at, size, csv } = step;
        postMessage({ id: msg.id, progress: { rows: step.rows, owned, at, size, csv } }, [csv.buffer]);
        await nextTask(); // lets a cancel arrive
      }
      return { problem: run.problem(), refused: run.refused(), rows: step.rows, owned: step.owned, computed: step.computed };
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
    const transfer = [result?.resultsFile].filter((b) => ArrayBuffer.isView(b)).map((b) => b.buffer);
    postMessage({ id: msg.id, result }, transfer);
  } catch (e) {
    postMessage({ id: msg.id, error: String(e && e.message ? e.message : e) });
  } finally {
    cancelled.delete(msg.id);
  }
};
